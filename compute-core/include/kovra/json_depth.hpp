// Nesting-depth bounds on JSON from outside: one rule for the back end and the engine, on the
// text before it is parsed and on a value already parsed.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace kovra::compute {

// True when arrays and objects in the JSON text nest deeper than `limit` levels (brackets inside
// strings do not count). Runs before parsing, in constant stack space, and stops at the first
// bracket past the limit.
bool json_text_nests_deeper_than(std::string_view text, std::size_t limit);

// The same bound on a parsed value; looks no deeper than `limit + 1` levels.
bool json_nests_deeper_than(const nlohmann::json& value, std::size_t limit);

}  // namespace kovra::compute
