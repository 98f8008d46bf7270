// Nesting-depth bounds on JSON from outside: one rule for the back end and the engine, on the
// text before it is parsed and on a value already parsed, and the one reader every JSON text
// from outside goes through.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "kovra/expected.hpp"

namespace kovra::compute {

// The nesting bound of every JSON document read from outside (the IPC bridge's argument
// bodies, web-service replies, view packs, datasets, files and records of the workspace): no
// reply or record the application reads nests anywhere near this deep, and a value within it
// is safe to copy, compare, dump and destroy, which nlohmann does recursively.
inline constexpr std::size_t kMaxJsonNesting = 128;
// A JSON-RPC line between the back end and the engine carries such documents inside its own
// envelope (the line, its params or result, the lists a method answers): twice the bound.
inline constexpr std::size_t kMaxRpcLineNesting = 2 * kMaxJsonNesting;

// True when arrays and objects in the JSON text nest deeper than `limit` levels (brackets inside
// strings do not count). Runs before parsing, in constant stack space, and stops at the first
// bracket past the limit. On any text nlohmann would read, no value it builds nests deeper than
// this count: its strings start and end where this scan's do.
bool json_text_nests_deeper_than(std::string_view text, std::size_t limit);

// The same bound on a parsed value; looks no deeper than `limit + 1` levels.
bool json_nests_deeper_than(const nlohmann::json& value, std::size_t limit);

// Why a text was not read: nlohmann's parse error text, or the nesting refusal.
struct JsonTextError {
  std::string message;
  bool too_deep = false;
};

// "JSON nests deeper than 128 levels": the refusal of a text over the bound.
std::string json_nesting_refusal(std::size_t limit);

// Reads a JSON text from outside: refused when it nests deeper than `limit` (found by the scan
// above before nlohmann builds anything), else parsed by nlohmann with `callback` (may be empty;
// it may discard values, as nlohmann's own parse lets it). Never throws; a text that is not JSON
// gives nlohmann's error text.
template <class BasicJson = nlohmann::json>
Expected<BasicJson, JsonTextError> parse_bounded_json(
    std::string_view text, typename BasicJson::parser_callback_t callback = nullptr,
    std::size_t limit = kMaxJsonNesting) {
  if (json_text_nests_deeper_than(text, limit))
    return JsonTextError{json_nesting_refusal(limit), true};
  try {
    return BasicJson::parse(text.begin(), text.end(), std::move(callback));
  } catch (const typename BasicJson::exception& e) {
    return JsonTextError{e.what(), false};
  }
}

// The same, for callers that only tell JSON from not JSON: the value, or a discarded value for
// a text that is not JSON or nests too deeply (as nlohmann::json::parse(text, nullptr, false)).
template <class BasicJson = nlohmann::json>
BasicJson parse_bounded_json_or_discarded(std::string_view text,
                                          std::size_t limit = kMaxJsonNesting) {
  auto v = parse_bounded_json<BasicJson>(text, nullptr, limit);
  if (!v) return BasicJson(BasicJson::value_t::discarded);
  return std::move(*v);
}

}  // namespace kovra::compute
