// Letter-case mapping of UTF-8 text beyond ASCII: the one-to-one mappings of the Latin, Greek,
// Cyrillic and fullwidth Latin letters, which cover the instrument names and trade sides that
// reach the core. Characters without a mapping, and bytes that do not decode, stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace kovra::compute {

std::string unicode_lower(std::string_view text);
std::string unicode_upper(std::string_view text);

}  // namespace kovra::compute
