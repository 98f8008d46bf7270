// The system command group: the front end's log lines written into the back end's log, cut to
// a bounded length.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kovra::commands {

// The text unchanged when it has at most `limit` Unicode scalar values, else its first `limit`
// of them followed by "...(truncated)".
std::string truncate_chars(std::string_view text, std::size_t limit);

// The line `kovra_log` writes: "{msg} ctx={compact ctx}", both cut, control characters escaped.
std::string front_end_log_line(std::string_view msg, const nlohmann::json& ctx);

}  // namespace kovra::commands
