#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kovra::sidecar {

// Removes leading and trailing Unicode White_Space characters.
std::string_view trim_ws(std::string_view text);

// ASCII-only lower-casing; other bytes stay as they are.
std::string ascii_lower(std::string_view text);

// True when every byte is an ASCII letter, digit, '.', '_' or '-'.
bool is_token_text(std::string_view text);

// The first `count` Unicode scalar values of valid UTF-8 text (all of it when shorter).
std::string_view utf8_prefix(std::string_view text, std::size_t count);

bool is_valid_utf8(std::string_view text);

// Invalid sequences replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace kovra::sidecar
