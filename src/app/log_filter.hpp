// Log levels and the target-prefix filter read from SPDLOG_LEVEL; kept apart from the sink so it
// can be parsed and tested without installing any logger.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

// From the most to the least verbose; Off lets nothing pass.
enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Off = 5 };

std::string_view log_level_name(LogLevel level);  // "TRACE" … "ERROR", "OFF"

// One directive: a level for every target whose name begins with `target` (empty: all targets).
struct LogDirective {
  std::string target;
  LogLevel level = LogLevel::Info;
};

// The level filter: the matching directive with the longest target prefix decides; a target
// that no directive matches is not written.
class LogFilter {
 public:
  explicit LogFilter(std::vector<LogDirective> directives = {});

  // Directives separated by commas ("info,kovra=trace"); empty pieces are skipped. Nothing
  // when any piece is ill-formed.
  static std::optional<LogFilter> parse(std::string_view text);
  // info for everything, debug for the program's own targets.
  static LogFilter defaults();
  // The filter for the environment variable's value: unset, not UTF-8 or ill-formed give the
  // defaults; an empty text gives a filter that lets nothing pass.
  static LogFilter from_env_value(const char* value);

  // The most verbose level that passes for the target (Off when none does).
  LogLevel threshold(std::string_view target) const;
  bool enabled(std::string_view target, LogLevel level) const;
  // The most verbose level that passes for any target.
  LogLevel most_verbose() const;

  const std::vector<LogDirective>& directives() const { return directives_; }

 private:
  std::vector<LogDirective> directives_;
};

}  // namespace kovra
