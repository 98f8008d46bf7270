// The value a command answers with: plain JSON, or JSON whose object members keep the order
// they were built in (records whose member order is fixed for the page).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "app/result.hpp"

namespace kovra {

class CommandValue {
 public:
  CommandValue() = default;  // null
  CommandValue(nlohmann::json v) : v_(std::move(v)) {}
  CommandValue(nlohmann::ordered_json v) : v_(std::move(v)) {}
  CommandValue(std::string text) : v_(nlohmann::json(std::move(text))) {}
  CommandValue(const char* text) : v_(nlohmann::json(text)) {}

  // The answer's JSON text, members in the value's own order. Text that is not UTF-8 is written
  // with replacement characters: an answer must never turn into the writer's error text.
  std::string dump() const;

  // A plain copy, for callers that inspect the value rather than send it.
  nlohmann::json to_json() const;

 private:
  std::variant<nlohmann::json, nlohmann::ordered_json> v_;
};

// A body's result as a command value; the JSON is moved, never copied.
template <class J>
Result<CommandValue> command_value(Result<J> r) {
  if (!r) return std::move(r).take_error();
  return CommandValue(std::move(*r));
}

}  // namespace kovra
