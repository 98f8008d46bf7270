// Nesting-depth bounds on JSON from outside.
#include "kovra/json_depth.hpp"

namespace kovra::compute {

// One pass without parsing: brackets inside strings do not count, and "[[1]]" with limit 1 stops
// at the second bracket.
bool json_text_nests_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Bracket kinds are not matched, and a stray closer at depth 0 is ignored.
      --depth;
    }
  }
  return false;
}

std::string json_nesting_refusal(std::size_t limit) {
  return "JSON nests deeper than " + std::to_string(limit) + " levels";
}

// The limit shrinks by one per level, so the recursion stops there however deep the value goes. An
// empty array already counts as one level.
bool json_nests_deeper_than(const nlohmann::json& value, std::size_t limit) {
  if (!value.is_structured()) return false;
  if (limit == 0) return true;
  for (const auto& child : value)
    if (json_nests_deeper_than(child, limit - 1)) return true;
  return false;
}

}  // namespace kovra::compute
