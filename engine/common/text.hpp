// Trimming and length bounds for the free texts users and reports give the engine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kovra::engine {

// Longest texts stored: names (accounts, brokers, projects), one tag, notes.
inline constexpr std::size_t kMaxNameBytes = 512;
inline constexpr std::size_t kMaxTagBytes = 256;
inline constexpr std::size_t kMaxTagCount = 100;
inline constexpr std::size_t kMaxNoteBytes = 1024 * 1024;

// Length in bytes of the Unicode white space (UTF-8) at the front of `s`, 0 when none.
inline std::size_t leading_space_bytes(std::string_view s) {
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (b(0) == ' ' || (b(0) >= '\t' && b(0) <= '\r')) return 1;
  if (s.size() >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
  if (s.size() < 3) return 0;
  if (b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
  if (b(0) == 0xE2 && b(1) == 0x80 &&
      (b(2) <= 0x8A || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
    return 3;                                                  // U+2000..U+200A, U+2028/9, U+202F
  if (b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
  if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000 ideographic space
  return 0;
}

// Without the Unicode white space at both ends, so a name of only ideographic spaces is empty.
inline std::string trimmed(std::string_view s) {
  while (std::size_t n = leading_space_bytes(s)) s.remove_prefix(n);
  for (bool more = true; more && !s.empty();) {
    more = false;
    for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
      if (leading_space_bytes(s.substr(s.size() - n)) == n) {
        s.remove_suffix(n);
        more = true;
        break;
      }
    }
  }
  return std::string(s);
}

}  // namespace kovra::engine
