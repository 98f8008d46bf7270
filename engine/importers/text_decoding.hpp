// Turning report bytes of any encoding MetaTrader writes into UTF-8 text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kovra::engine::importers {

struct DecodedText {
  std::string utf8;
  std::string encoding;  // iconv name of what the bytes were read as
};

// Picks the encoding: byte-order mark, then the NUL pattern of BOM-less UTF-16, then a declared
// charset, then UTF-8 validity, then uchardet; Windows-1252 when nothing else fits.
std::string sniff_encoding(std::span<const std::byte> bytes);

// Converts with iconv; bytes invalid in the chosen encoding become U+FFFD instead of failing.
DecodedText decode_to_utf8(std::span<const std::byte> bytes);
DecodedText decode_to_utf8(std::span<const std::byte> bytes, const std::string& encoding);

// The text of bytes that decode_to_utf8 would return unchanged (UTF-8 already, byte-order mark
// dropped), read in place; nullopt when they need converting.
std::optional<std::string_view> utf8_in_place(std::span<const std::byte> bytes);

}  // namespace kovra::engine::importers
