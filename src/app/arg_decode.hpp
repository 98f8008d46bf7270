// Turning a call's HTTP body into the typed arguments a command row declares, with the failure
// texts the page expects.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "app/command_row.hpp"

namespace kovra {

// The argument body of a call: a JSON value (absent for an empty body) or raw bytes.
struct CallBody {
  std::optional<nlohmann::json> json;
  bool raw = false;

  // An empty body is no argument object; a body that is not JSON text is raw bytes.
  static CallBody from_http(const std::string& body);
};

// Decodes one value to a type; the failure text in the JSON mapping's wording
// ("invalid type: string \"x\", expected struct LogPayload").
std::variant<nlohmann::json, std::string> decode_value(const nlohmann::json& v, ArgType type,
                                                       const RecordSpec* record);

// Takes every argument of the command in order; the first failure gives the shell's
// invalid-arguments text naming the key and the command.
std::variant<CommandArgs, std::string> decode_args(const CommandRow& row, const CallBody& body);

}  // namespace kovra
