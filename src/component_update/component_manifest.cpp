// The engine component manifest: its fields, limits, and the checks a manifest must pass before
// anything it names is downloaded.
#include "component_update/component_manifest.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "backend_support/json_fields.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/release_manifest.hpp"
#include "net/service_settings.hpp"

namespace kovra::sidecar {
namespace {

// Turns a JSON manifest into a typed record and checks it before its address is used. Validation
// goes from the cheap field checks to the release check: application and platform, version, digest
// text, size, download address, and finally the key id, signing time and signature together with
// the fields they cover. The address is parsed and its path normalised first, so host and folder
// are judged on resolved parts and not on the raw text. Nothing here reaches the network or the
// disk; failures come back as error text.
bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Encodes controls, the space, bytes from 0x7f up and a few delimiters: a space becomes %20, and
// the two UTF-8 bytes C3 A9 become %C3%A9. A percent sign passes unchanged, so text that is
// already encoded is not encoded twice.
void percent_encode_path_byte(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool encode = c <= 0x20 || c >= 0x7f || c == '"' || c == '#' || c == '<' || c == '>' ||
                      c == '?' || c == '`' || c == '{' || c == '}';
  if (!encode) {
    out.push_back(static_cast<char>(c));
    return;
  }
  out.push_back('%');
  out.push_back(kHex[c >> 4]);
  out.push_back(kHex[c & 0xf]);
}

// Resolves dot segments, including those spelled with %2e, and treats a backslash as a slash. For
// example, /a/./b/../c becomes /a/c. A double dot at the root has nothing to remove and is
// dropped.
std::string normalise_path(std::string_view raw) {
  std::vector<std::string> segments;
  std::size_t i = 0;
  if (!raw.empty() && raw[0] == '/') i = 1;
  std::string current;
  auto flush = [&](bool last) {
    const std::string lower = ascii_lower(current);
    if (lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e") {
      if (!segments.empty()) segments.pop_back();
      // A dot segment at the very end stands for a folder, so an empty segment keeps the trailing
      // slash: /a/b/.. becomes /a/ and not /a.
      if (last) segments.emplace_back();
    } else if (lower == "." || lower == "%2e") {
      if (last) segments.emplace_back();
    } else {
      segments.push_back(current);
    }
    current.clear();
  };
  for (; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '/' || c == '\\') {
      flush(false);
    } else {
      percent_encode_path_byte(current, static_cast<unsigned char>(c));
    }
  }
  // The text after the last slash is added even when it is empty, so /a/ keeps its slash and an
  // empty path becomes a single slash.
  flush(true);
  std::string out;
  for (const auto& s : segments) out += "/" + s;
  if (out.empty()) out = "/";
  return out;
}

}  // namespace

// Fields that validation insists on, such as the size, may still be absent here;
// validate_component_manifest refuses them later with its own message.
std::optional<SidecarManifest> manifest_from_json(const nlohmann::json& value, std::string& error) {
  if (!value.is_object()) {
    error =
        std::string("invalid type: ") + json_type_name(value) + ", expected struct SidecarManifest";
    return std::nullopt;
  }
  SidecarManifest m;
  FieldReader r{value, error};
  // The chain stops at the first field that fails, so later fields are not read after an error.
  if (!r.opt_string("appId", "app_id", m.app_id) ||
      !r.opt_string("platform", nullptr, m.platform) || !r.string("version", false, m.version) ||
      !r.string("url", true, m.url) || !r.string("sha256", true, m.sha256) ||
      !r.opt_u64("sizeBytes", "size_bytes", m.size_bytes) ||
      !r.opt_string("keyId", "key_id", m.key_id) ||
      !r.opt_string("signedAt", "signed_at", m.signed_at) ||
      !r.opt_string("signature", nullptr, m.signature))
    return std::nullopt;
  return m;
}

// Turns 1.0.130 into the numbers 1, 0 and 130. Leading zeros are accepted, so 01.0.0 equals 1.0.0.
Result<ReleaseVersion> parse_release_version(std::string_view text, const VersionTexts& texts) {
  if (trim_ws(text) != text || text.empty() || text.size() > 32)
    return internal_error(texts.malformed);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Empty parts are kept: 1..2 gives three parts, and the empty middle one is refused below.
  // Skipping it would hide the double dot.
  while (true) {
    auto dot = text.find('.', start);
    parts.push_back(
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  const auto bad_form = internal_error(texts.not_three_numbers);
  if (parts.size() != 3) return bad_form;
  ReleaseVersion v{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i].empty()) return bad_form;
    for (char c : parts[i])
      if (!is_ascii_digit(c)) return bad_form;
    // The part is known to be all digits, so a failure here can only be overflow.
    // 18446744073709551616, one above the 64-bit maximum, gives the out-of-range message.
    auto [p, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), v[i]);
    if (ec != std::errc() || p != parts[i].data() + parts[i].size())
      return internal_error(texts.out_of_range);
  }
  return v;
}

// The label opens each message, so the same parser can say which version text was wrong.
Result<ComponentVersion> parse_component_version(std::string_view text, std::string_view label) {
  const std::string l(label);
  return parse_release_version(
      text, {l + "格式无效", l + "必须使用 MAJOR.MINOR.PATCH 数字格式", l + "数值超出范围"});
}

Result<ComponentVersion> check_minimum_version(std::string_view version) {
  auto v = parse_component_version(version, kVersionLabel);
  if (!v) return v;
  auto min_text = trim_ws(kMinimumComponentVersion);
  if (!min_text.empty()) {
    auto min = parse_component_version(min_text, "内置 sidecar 最低版本");
    if (!min) return min;
    // The arrays compare number by number from the left, not as text: against 1.0.130, version
    // 1.0.99 is too low because 99 is below 130, while 1.1.0 passes.
    if (*v < *min)
      return internal_error("分析器组件版本低于当前客户端最低要求: " + std::string(version) +
                            " < " + std::string(min_text));
  }
  return v;
}

Result<std::uint64_t> require_size_bytes(const SidecarManifest& m) {
  if (!m.size_bytes) return internal_error("分析器组件清单缺少 sizeBytes");
  return *m.size_bytes;
}

// Cuts the text from the outside in: scheme, fragment, query, credentials, host and port, then the
// path. On failure it returns nothing and sets the error text.
std::optional<ParsedUrl> parse_absolute_url(std::string_view input, std::string& error) {
  // Leading and trailing C0 controls and spaces are stripped, tabs and newlines removed.
  std::size_t a = 0, b = input.size();
  while (a < b && static_cast<unsigned char>(input[a]) <= 0x20) ++a;
  while (b > a && static_cast<unsigned char>(input[b - 1]) <= 0x20) --b;
  std::string s;
  for (char c : input.substr(a, b - a))
    if (c != '\t' && c != '\n' && c != '\r') s.push_back(c);

  ParsedUrl u;
  std::size_t colon = s.find(':');
  // A scheme must start with a letter and end at a colon; without one the text could only be
  // relative, and there is no base to resolve it against.
  if (colon == std::string::npos || colon == 0 || !is_ascii_alpha(s[0])) {
    error = "relative URL without a base";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < colon; ++i) {
    char c = s[i];
    if (!(is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.')) {
      error = "relative URL without a base";
      return std::nullopt;
    }
  }
  u.scheme = ascii_lower(s.substr(0, colon));
  std::string_view rest = std::string_view(s).substr(colon + 1);
  static const std::vector<std::string> kSpecial = {"http", "https", "ws", "wss", "ftp", "file"};
  const bool special = std::find(kSpecial.begin(), kSpecial.end(), u.scheme) != kSpecial.end();
  // Fragment and query first, so the authority and the path are what remains.
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    // The fragment is cut first, because a question mark after the hash belongs to the fragment
    // and not to a query. The flags are set even when nothing follows the mark, so a bare trailing
    // question mark still counts as a query.
    u.has_fragment = true;
    rest = rest.substr(0, hash);
  }
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    u.has_query = true;
    rest = rest.substr(0, q);
  }
  // Other schemes keep the rest as an unparsed path with an empty host. That is enough for the
  // download policy, which refuses anything but https.
  if (!special) {
    u.path = std::string(rest);
    return u;
  }
  std::size_t i = 0;
  while (i < rest.size() && (rest[i] == '/' || rest[i] == '\\')) ++i;
  rest = rest.substr(i);
  std::size_t end = rest.find_first_of("/\\");
  std::string_view authority = rest.substr(0, end);
  std::string_view path = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  // The last at sign ends the credentials, so the host is what follows it, however many at signs
  // come before.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    auto info = authority.substr(0, at);
    authority = authority.substr(at + 1);
    if (auto c = info.find(':'); c != std::string_view::npos) {
      u.username = std::string(info.substr(0, c));
      u.password = std::string(info.substr(c + 1));
      // A colon with nothing after it means the same as no password.
      if (u.password->empty()) u.password.reset();
    } else {
      u.username = std::string(info);
    }
  }
  std::string_view host = authority;
  std::string_view port;
  // Colons inside the brackets belong to the IPv6 address, so a port is looked for only after the
  // closing bracket.
  if (!host.empty() && host[0] == '[') {
    auto close = host.find(']');
    if (close == std::string_view::npos) {
      error = "invalid IPv6 address";
      return std::nullopt;
    }
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') {
        error = "invalid IPv6 address";
        return std::nullopt;
      }
      port = host.substr(close + 2);
    }
    host = host.substr(0, close + 1);
  } else if (auto c = host.rfind(':'); c != std::string_view::npos) {
    port = host.substr(c + 1);
    host = host.substr(0, c);
  }
  if (host.empty()) {
    error = "empty host";
    return std::nullopt;
  }
  for (char c : host) {
    const auto uc = static_cast<unsigned char>(c);
    if (uc <= 0x20 || uc == 0x7f || c == '#' || c == '%' || c == '/' || c == ':' || c == '<' ||
        c == '>' || c == '?' || c == '@' || c == '\\' || c == '^' || c == '|') {
      // A bracketed address contains colons by nature, so the forbidden characters apply only to
      // ordinary host names.
      if (host[0] != '[') {
        error = "invalid domain character";
        return std::nullopt;
      }
    }
  }
  u.host = ascii_lower(host);
  if (!port.empty()) {
    std::uint32_t n = 0;
    for (char c : port) {
      if (!is_ascii_digit(c)) {
        error = "invalid port number";
        return std::nullopt;
      }
      n = n * 10 + static_cast<std::uint32_t>(c - '0');
      // Testing after each digit keeps the number small: before the test it is at most 655,359, so
      // a long run of digits cannot overflow 32 bits.
      if (n > 65535) {
        error = "invalid port number";
        return std::nullopt;
      }
    }
    const std::uint32_t def = u.scheme == "https" || u.scheme == "wss" ? 443
                              : u.scheme == "ftp"                      ? 21
                              : u.scheme == "file"                     ? 0
                                                                       : 80;
    // The scheme's default port is stored as none, so the policy can refuse any port that is set:
    // 443 on https disappears, while 8443 stays, as does 443 on http.
    if (n != def) u.port = static_cast<std::uint16_t>(n);
  }
  u.path = normalise_path(path);
  return u;
}

// Each rule has its own message, and the first one broken decides which is returned. The length
// limit comes before parsing, so an over-long text is not parsed.
Result<std::string> check_download_url(std::string_view url, std::string_view folder,
                                       const DownloadUrlTexts& texts) {
  if (trim_ws(url) != url || url.size() > kMaxComponentUrlBytes)
    return internal_error(texts.malformed);
  std::string err;
  auto u = parse_absolute_url(url, err);
  if (!u) return internal_error(texts.unparsable + err);
  if (u->scheme != "https") return internal_error(texts.not_https);
  if (!u->username.empty() || u->password || u->port || u->has_query || u->has_fragment)
    return internal_error(texts.extras);
  if (u->host != ascii_lower(net::service_settings().download_host))
    return internal_error(texts.foreign_host);
  // Searching at position 0 only makes this a starts-with test. The path is already normalised, so
  // one that enters the folder and leaves it by a double dot fails here. The slash that ends the
  // folder keeps out names that merely begin alike.
  if (ascii_lower(u->path).rfind(folder, 0) != 0) return internal_error(texts.foreign_folder);
  // Lower-casing changes no lengths, so the folder's length also fits the original path, and the
  // file name keeps its letter case.
  std::string name = u->path.substr(folder.size());
  // A slash would mean a subfolder, and a percent sign an encoded byte; the name must be plain
  // text directly inside the folder.
  if (name.empty() || name.find_first_of("/\\%") != std::string::npos || !is_token_text(name))
    return internal_error(texts.bad_file_name);
  return name;
}

Result<void> validate_component_url(std::string_view url) {
  // The messages fill the struct by position, so their order must follow its fields.
  static const DownloadUrlTexts kTexts{
      "分析器组件 URL 格式无效",
      "分析器组件 URL 无效: ",
      "分析器组件必须使用 HTTPS 下载地址",
      "分析器组件 URL 不能包含凭据、非标准端口、查询参数或片段",
      "分析器组件必须使用官方云储存域名",
      "分析器组件必须位于官方云储存目录",
      "分析器组件 URL 必须直接指向官方目录下的 ASCII 文件名",
  };
  KOVRA_TRY(const std::string name, check_download_url(url, kComponentUrlFolder, kTexts));
  // Linux executables carry no extension, so only the length rule of the file name remains.
  if (name.size() <= 3) return internal_error("分析器组件 URL 必须指向 exe 文件");
  return {};
}

Result<void> validate_component_manifest(const SidecarManifest& m, bool enforce_minimum) {
  if (!m.app_id || *m.app_id != kComponentAppId) return internal_error("分析器组件清单 appId 无效");
  if (!m.platform || *m.platform != kComponentPlatform)
    return internal_error("分析器组件清单 platform 无效");
  // Without the minimum only the form of the version is checked, so an older but well-formed
  // version passes.
  auto v = enforce_minimum ? check_minimum_version(m.version)
                           : parse_component_version(m.version, kVersionLabel);
  if (!v) return v.error();
  auto sha = trim_ws(m.sha256);
  bool hex = sha.size() == 64;
  for (char c : sha)
    hex = hex && (is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
  if (!hex) return internal_error("分析器组件清单缺少有效 SHA256");
  // The digest is judged trimmed first, so padding around a valid one gets its own message. What
  // passes is exactly 64 hex digits, in either letter case.
  if (sha != m.sha256) return internal_error("分析器组件 SHA256 含多余空白");
  auto size = require_size_bytes(m);
  if (!size) return size.error();
  // Both limits are allowed: 1 byte passes and so does 262,144,000.
  if (*size < 1 || *size > kMaxComponentBytes)
    return internal_error("分析器组件清单大小异常: " + std::to_string(*size) + " bytes");
  KOVRA_TRY_VOID(validate_component_url(m.url));
  // The application and platform constants equal the manifest's own values by now. The size goes
  // in as decimal text, for example 1048576.
  ManifestFields fields = {{"appId", std::string(kComponentAppId)},
                           {"platform", std::string(kComponentPlatform)},
                           {"version", m.version},
                           {"url", m.url},
                           {"sha256", m.sha256},
                           {"sizeBytes", std::to_string(*size)}};
  return verify_release_manifest("sidecar", fields, {m.key_id, m.signed_at, m.signature}, true);
}

// Blank text is replaced by a visible marker, so a message built with the excerpt does not end in
// nothing.
std::string manifest_excerpt(std::string_view text) {
  auto t = trim_ws(text);
  if (t.empty()) return "<empty>";
  return std::string(utf8_prefix(t, 180));
}

}  // namespace kovra::sidecar
