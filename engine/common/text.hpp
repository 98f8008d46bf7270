#pragma once

#include <string>
#include <string_view>

namespace kovra::engine {

// Without the ASCII blanks (space, tab, CR, LF) at both ends.
inline std::string trimmed(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

}  // namespace kovra::engine
