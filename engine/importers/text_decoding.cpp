// Turning report bytes of any encoding MetaTrader writes into UTF-8 text.
#include "text_decoding.hpp"

#include <iconv.h>
#include <uchardet.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "kovra/text.hpp"

namespace kovra::engine::importers {
namespace {

std::string_view as_chars(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// compute::is_valid_utf8 with runs of ASCII skipped eight bytes at a time: exports are mostly
// ASCII, and a large file is checked before it is read.
bool valid_utf8(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + 8 <= s.size()) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if ((word & kHighBits) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t n = compute::decode_at(s, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// `charset=xxx` in a meta tag or an XML declaration's `encoding="xxx"`.
std::string declared_charset(std::string_view head) {
  const std::string low = compute::ascii_lower(head);
  for (std::string_view key : {std::string_view("charset="), std::string_view("encoding=")}) {
    std::size_t pos = low.find(key);
    if (pos == std::string::npos) continue;
    pos += key.size();
    while (pos < low.size() && (low[pos] == '"' || low[pos] == '\'' || low[pos] == ' ')) ++pos;
    std::size_t end = pos;
    while (end < low.size() && (std::isalnum(static_cast<unsigned char>(low[end])) ||
                                low[end] == '-' || low[end] == '_'))
      ++end;
    if (end > pos) return low.substr(pos, end - pos);
  }
  return {};
}

std::string normalise_charset(std::string name) {
  if (name == "utf8") return "utf-8";
  if (name == "gb2312" || name == "gbk" || name == "cp936" || name == "x-gbk") return "gb18030";
  if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii")
    return "windows-1252";  // browsers read these labels as 1252 too
  if (name == "utf-16") return "utf-16le";
  return name;
}

bool iconv_knows(const std::string& name) {
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::string uchardet_guess(std::span<const std::byte> bytes) {
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> det(
      uchardet_new(), &uchardet_delete);
  if (!det) return {};
  const std::size_t n = std::min<std::size_t>(bytes.size(), 1 << 20);
  if (uchardet_handle_data(det.get(), reinterpret_cast<const char*>(bytes.data()), n) != 0)
    return {};
  uchardet_data_end(det.get());
  const char* name = uchardet_get_charset(det.get());
  return name ? compute::ascii_lower(name) : std::string();
}

}  // namespace

std::string sniff_encoding(std::span<const std::byte> bytes) {
  const std::string_view s = as_chars(bytes);
  if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF") return "utf-8";
  if (s.size() >= 2 && s.substr(0, 2) == "\xFF\xFE") return "utf-16le";
  if (s.size() >= 2 && s.substr(0, 2) == "\xFE\xFF") return "utf-16be";

  // BOM-less UTF-16: ASCII markup leaves a NUL in every other byte.
  const std::size_t probe = std::min<std::size_t>(s.size() & ~std::size_t{1}, 4096);
  std::size_t even_nul = 0, odd_nul = 0;
  for (std::size_t i = 0; i < probe; ++i)
    if (s[i] == '\0') (i % 2 == 0 ? even_nul : odd_nul)++;
  if (probe >= 16) {
    if (odd_nul * 3 > probe && even_nul * 20 < probe) return "utf-16le";
    if (even_nul * 3 > probe && odd_nul * 20 < probe) return "utf-16be";
  }

  const std::string declared = normalise_charset(declared_charset(s.substr(0, 4096)));
  if (!declared.empty() && declared != "utf-16le" && declared != "utf-16be" &&
      iconv_knows(declared)) {
    // A UTF-8 label on bytes that are not UTF-8 is a lie some exporters tell; check it.
    if (declared != "utf-8" || valid_utf8(s)) return declared;
  }
  if (valid_utf8(s)) return "utf-8";

  std::string guess = normalise_charset(uchardet_guess(bytes));
  if (!guess.empty() && guess != "ascii" && guess != "utf-8" && iconv_knows(guess)) return guess;
  return "windows-1252";
}

DecodedText decode_to_utf8(std::span<const std::byte> bytes, const std::string& encoding) {
  DecodedText out;
  out.encoding = encoding;
  std::string_view in = as_chars(bytes);
  // Drop the byte-order mark; iconv would keep it as U+FEFF.
  if (encoding == "utf-8" && in.substr(0, 3) == "\xEF\xBB\xBF") in.remove_prefix(3);
  if (encoding == "utf-16le" && in.substr(0, 2) == "\xFF\xFE") in.remove_prefix(2);
  if (encoding == "utf-16be" && in.substr(0, 2) == "\xFE\xFF") in.remove_prefix(2);

  if (encoding == "utf-8" && valid_utf8(in)) {
    out.utf8.assign(in);
    return out;
  }
  const std::string from = encoding == "utf-8" ? "UTF-8" : encoding;
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    cd = iconv_open("UTF-8", "WINDOWS-1252");
    out.encoding = "windows-1252";
  }
  const std::size_t unit = (encoding.rfind("utf-16", 0) == 0) ? 2 : 1;
  out.utf8.reserve(in.size() * (unit == 2 ? 1 : 2) + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char buf[16384];
  while (src_left > 0) {
    char* dst = buf;
    std::size_t dst_left = sizeof buf;
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.utf8.append(buf, static_cast<std::size_t>(dst - buf));
    if (rc != static_cast<std::size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // Invalid or truncated sequence: mark it and step over one code unit.
    out.utf8.append("\xEF\xBF\xBD");
    const std::size_t skip = std::min(unit, src_left);
    src += skip;
    src_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

std::optional<std::string_view> utf8_in_place(std::span<const std::byte> bytes) {
  if (sniff_encoding(bytes) != "utf-8") return std::nullopt;
  std::string_view in = as_chars(bytes);
  // Without a byte-order mark the sniff said UTF-8 only after checking every byte.
  if (in.substr(0, 3) != "\xEF\xBB\xBF") return in;
  in.remove_prefix(3);
  if (!valid_utf8(in)) return std::nullopt;
  return in;
}

DecodedText decode_to_utf8(std::span<const std::byte> bytes) {
  return decode_to_utf8(bytes, sniff_encoding(bytes));
}

}  // namespace kovra::engine::importers
