// The sidecar's text checks: the core's UTF-8 helpers under the names the sidecar code uses, and
// the token rule for manifest names and key ids, which only the sidecar has.
#pragma once

#include <string_view>

#include "kovra/text.hpp"

namespace kovra::sidecar {

using compute::ascii_lower;
using compute::is_valid_utf8;
using compute::utf8_prefix;

// Removes leading and trailing Unicode White_Space characters.
inline std::string_view trim_ws(std::string_view text) {
  return compute::trim_unicode_whitespace(text);
}

// True when every byte is an ASCII letter, digit, '.', '_' or '-'.
bool is_token_text(std::string_view text);

}  // namespace kovra::sidecar
