// The forwarding command body: one data-driven body for every command that turns its
// arguments into the parameters of one engine method and returns the engine's answer.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "app/command_row.hpp"

namespace kovra::commands {

// How one engine parameter is filled from the decoded arguments.
struct ForwardParam {
  enum class Fill {
    Value,         // the argument as decoded; absent gives null
    Float,         // a number sent as a float; absent gives `number`
    Integer,       // an integer; absent gives `number` (as an integer)
    Text,          // a text; absent gives `text`
    Boolean,       // a boolean; absent gives `flag`
    JsonText,      // a JSON value or list; absent gives the JSON written in `text`
    OnlyWhenTrue,  // the key is sent, as true, only when the boolean argument is true
  };
  std::string_view key;  // snake_case parameter key
  std::size_t arg;       // index of the argument in the row's parameter list
  Fill fill = Fill::Value;
  double number = 0.0;
  std::string_view text = {};
  bool flag = false;
};

enum class ParamsShape {
  Object,    // an object of the row's parameters
  Argument,  // the first argument's value itself is the parameters value
  Null,      // no parameters (the engine receives only the request token)
};

// The check of a user-picked file before the engine sees it; the canonical path replaces the
// argument.
struct InputFileRule {
  std::size_t arg;
  std::uint64_t max_bytes;
  std::span<const std::string_view> extensions;
};

struct ForwardRow {
  std::string_view method;
  std::span<const ForwardParam> params;
  ParamsShape shape = ParamsShape::Object;
  const InputFileRule* file_rule = nullptr;
};

// Builds the parameters of `row` from decoded arguments (no engine call); the file check runs
// here and its failure is the command's failure.
Result<nlohmann::json> forward_params(const ForwardRow& row, const CommandArgs& args);

// The body: parameters, then the common engine call.
Result<nlohmann::json> forward(const ForwardRow& row, const CommandContext& ctx);

template <const ForwardRow& Row>
Result<CommandValue> forward_body(const CommandContext& ctx) {
  return command_value(forward(Row, ctx));
}

}  // namespace kovra::commands
