// Reading the bounded texts of the small user records (aliases, marks, tags, presets) from a
// method's parameters: each fails as RPC.INVALID_PARAMS naming its key.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "common/text.hpp"

namespace kovra::engine::store {

enum class Blank { Allowed, Refused };
enum class Trim { Yes, No };

// The text under `key` (at most `limit` bytes), `fallback` when it is missing or null.
inline Result<std::string> record_text(const nlohmann::json& p, const char* key, std::size_t limit,
                                       std::string_view fallback, Trim trim = Trim::Yes,
                                       Blank blank = Blank::Allowed) {
  auto it = p.find(key);
  std::string t;
  if (it == p.end() || it->is_null()) {
    t = std::string(fallback);
  } else if (!it->is_string()) {
    return invalid_params(std::string(key) + " must be a string");
  } else {
    t = trim == Trim::Yes ? trimmed(it->get_ref<const std::string&>()) : it->get<std::string>();
  }
  if (t.size() > limit) {
    return invalid_params(std::string(key) + " must be at most " + std::to_string(limit) +
                          " bytes");
  }
  if (blank == Blank::Refused && trimmed(t).empty()) {
    return invalid_params(std::string(key) + " must not be blank");
  }
  return t;
}

}  // namespace kovra::engine::store
