// Small text helpers on UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kovra::compute {

// Removes leading and trailing Unicode White_Space characters. Invalid UTF-8 is left in place.
std::string_view trim_unicode_whitespace(std::string_view text);
// ASCII A-Z to a-z; every other byte unchanged.
std::string ascii_lower(std::string_view text);

}  // namespace kovra::compute
