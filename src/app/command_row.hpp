// How a command is declared: its name, argument kinds and types, record shapes and body. Each
// command group fills rows of this form and the dispatcher reads nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_value.hpp"
#include "app/result.hpp"

namespace kovra {

class AppState;

enum class ArgKind { Required, Optional };

// The decoded type of an argument or of a record field.
enum class ArgType {
  Text,
  Number,  // 64-bit floating point; integers are accepted
  Int32,
  Int64,
  UInt32,
  UInt64,
  Bool,
  Json,  // any JSON value, handed on untouched
  TextList,
  NumberList,
  Int64List,
  JsonList,
  Record,
};

struct FieldSpec {
  std::string_view key;
  ArgType type;
  bool required;
};

// A named record argument; accepted as an object and, when `array_form`, as an array of its
// field values in field order. A record taken `whole` is any object, every member kept.
struct RecordSpec {
  std::string_view name;  // "LogPayload": decoding failures name it "struct LogPayload"
  std::span<const FieldSpec> fields;
  bool array_form = true;
  bool whole = false;
};

struct ParamSpec {
  std::string_view key;  // camelCase, matched exactly
  ArgKind kind;
  ArgType type;
  const RecordSpec* record = nullptr;  // for ArgType::Record
};

// The decoded arguments of one call, in the body's parameter order. A record argument is held
// as an object with its fields (array form converted); an absent optional argument is null.
class CommandArgs {
 public:
  explicit CommandArgs(std::vector<nlohmann::json> values = {}) : values_(std::move(values)) {}

  bool has(std::size_t i) const { return i < values_.size() && !values_[i].is_null(); }
  const nlohmann::json& json(std::size_t i) const;
  std::string text(std::size_t i) const;
  std::optional<std::string> opt_text(std::size_t i) const;
  double number(std::size_t i) const;
  std::optional<double> opt_number(std::size_t i) const;
  std::int64_t integer(std::size_t i) const;
  std::optional<std::int64_t> opt_integer(std::size_t i) const;
  bool boolean(std::size_t i) const;
  std::optional<bool> opt_boolean(std::size_t i) const;

 private:
  std::vector<nlohmann::json> values_;
};

struct CommandContext {
  std::shared_ptr<const AppState> state;  // set for every body that takes the state
  CommandArgs args;
};

using CommandBody = Result<CommandValue> (*)(const CommandContext& ctx);

// One row of the command table.
struct CommandRow {
  std::string_view name;
  bool takes_state;
  std::span<const ParamSpec> params;
  CommandBody body;
  // Changes stored data: answers shared or kept in the back end are dropped around it.
  bool writes = false;
};

}  // namespace kovra
