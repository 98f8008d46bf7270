// Turning a call's HTTP body into the typed arguments a command row declares, with the failure
// texts the page expects.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_row.hpp"
#include "kovra/json_depth.hpp"

namespace kovra {

// The deepest nesting of arrays and objects a call body may have: the bound of every JSON text
// from outside (kovra/json_depth.hpp). The engine refuses lines deeper than twice that and the
// back end wraps arguments in a few levels of its own; values are also copied and written
// recursively, so an unchecked depth could exhaust the stack.
inline constexpr std::size_t kMaxBodyDepth = compute::kMaxJsonNesting;

// The argument body of a call: a JSON value (absent for an empty body) or raw bytes.
struct CallBody {
  std::optional<nlohmann::json> json;
  bool raw = false;

  // An empty body is no argument object; a body that is not JSON text, or nests deeper than
  // kMaxBodyDepth, is raw bytes.
  static CallBody from_http(const std::string& body);
  // The body of a page's call (raw bytes when it is not JSON text), or why it is refused before
  // the command is looked up: nested too deep to parse safely.
  static std::variant<CallBody, std::string> parse(std::string_view body);
};

// Decodes one value to a type; the failure text in the JSON mapping's wording
// ("invalid type: string \"x\", expected struct LogPayload").
std::variant<nlohmann::json, std::string> decode_value(const nlohmann::json& v, ArgType type,
                                                       const RecordSpec* record);

// Takes every argument of the command in order; the first failure gives the shell's
// invalid-arguments text naming the key and the command.
std::variant<CommandArgs, std::string> decode_args(const CommandRow& row, const CallBody& body);

}  // namespace kovra
