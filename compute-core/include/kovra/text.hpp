// Small text helpers on UTF-8, shared by the compute core, the engine and the back end so that
// every layer validates, trims and lower-cases text by the same rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kovra::compute {

// True for the characters with the Unicode White_Space property.
bool is_white_space(char32_t c);
// Decodes the scalar value starting at byte `i` of `text` into `out`; returns its length in
// bytes, 0 when the bytes there are not well-formed UTF-8 (truncated, overlong, a surrogate or
// beyond U+10FFFF).
std::size_t decode_at(std::string_view text, std::size_t i, char32_t& out);
bool is_valid_utf8(std::string_view text);
// The first `count` scalar values of the text (all of it when shorter); a byte that does not
// decode counts as one.
std::string_view utf8_prefix(std::string_view text, std::size_t count);

// Removes leading and trailing Unicode White_Space characters. Invalid UTF-8 is left in place.
std::string_view trim_unicode_whitespace(std::string_view text);
// ASCII A-Z to a-z; every other byte unchanged.
std::string ascii_lower(std::string_view text);
// Equality ignoring ASCII letter case.
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

}  // namespace kovra::compute
