// Tests of the process-wide log sink: the program's log targets, installation, and the line format.
#include "app/logging.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace kovra {
namespace {

// One question to a filter: with this environment value, does a record of this target and level
// get through?
struct FilterCase {
  const char* label;
  const char* env;  // nullptr: unset
  const char* target;
  LogLevel level;
  bool passes;
};

// Unset and empty differ: unset means the default, info for all and debug for the program's own
// targets, while empty silences everything. One ill-formed piece discards the whole value in
// favour of that default, so "warn,kovra=verbose" still lets hyper log at info. Otherwise the
// longest matching prefix decides and a bare level ranks below any target: in "kovra=off,info" the
// program's own targets stay silent although info comes last.
TEST(LogFilter, DirectivesDecidePerTarget) {
  const FilterCase cases[] = {
      {"unset: info everywhere", nullptr, "hyper", LogLevel::Info, true},
      {"unset: no debug for others", nullptr, "hyper", LogLevel::Debug, false},
      {"unset: debug for own targets", nullptr, "kovra_shell_lib::startup_log", LogLevel::Debug,
       true},
      {"unset: no trace for own targets", nullptr, "kovra_shell_lib", LogLevel::Trace, false},
      {"empty: nothing at all", "", "kovra_shell_lib", LogLevel::Error, false},
      {"debug: every target", "debug", "hyper", LogLevel::Debug, true},
      {"debug: default plays no part", "debug", "kovra_shell_lib", LogLevel::Trace, false},
      {"kovra=trace: own trace", "kovra=trace", "kovra_shell_lib", LogLevel::Trace, true},
      {"kovra=trace: others silent", "kovra=trace", "ui", LogLevel::Error, false},
      {"bad level: whole value ignored", "kovra=loud", "kovra_shell_lib", LogLevel::Debug, true},
      {"bad level: default, not trace", "kovra=loud", "kovra_shell_lib", LogLevel::Trace, false},
      {"one bad piece spoils all", "warn,kovra=verbose", "hyper", LogLevel::Info, true},
      {"empty pieces skipped", ",,warn,,", "hyper", LogLevel::Info, false},
      {"empty pieces skipped (warn)", ",,warn,,", "hyper", LogLevel::Warn, true},
      {"longest prefix wins", "kovra=error,kovra_shell_lib::ui=trace", "kovra_shell_lib::ui",
       LogLevel::Trace, true},
      {"shorter prefix for siblings", "kovra=error,kovra_shell_lib::ui=trace", "kovra_shell_lib",
       LogLevel::Warn, false},
      {"level alone is the shortest", "kovra=off,info", "kovra_shell_lib", LogLevel::Error, false},
      {"level names in any case", "WARN", "x", LogLevel::Warn, true},
      {"bare target is ill-formed", "kovra", "x", LogLevel::Info, true},
      {"empty target is ill-formed", "=debug", "x", LogLevel::Debug, false},
      {"not UTF-8: default", "\xff\xfe", "kovra", LogLevel::Debug, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const LogFilter f = LogFilter::from_env_value(c.env);
    EXPECT_EQ(f.enabled(c.target, c.level), c.passes);
  }
}

// The loosest level of any directive, whatever its target: "warn,a=trace" gives Trace although
// only `a` asks for it. With no directives the answer is Off.
TEST(LogFilter, MostVerboseLevel) {
  EXPECT_EQ(LogFilter::defaults().most_verbose(), LogLevel::Debug);
  EXPECT_EQ(LogFilter::from_env_value("").most_verbose(), LogLevel::Off);
  EXPECT_EQ(LogFilter::from_env_value("warn,a=trace").most_verbose(), LogLevel::Trace);
}

// The last six digits of the microsecond count become the fraction, .123456. Level names are
// right-aligned to five characters, hence two spaces before INFO and one before ERROR.
TEST(LogLine, FormatWithAndWithoutColour) {
  const auto when =
      std::chrono::system_clock::time_point(std::chrono::microseconds(1740809109123456));
  EXPECT_EQ(format_log_line(when, LogLevel::Info, "kovra_shell_lib", "[KOVRA] hi", false),
            "2025-03-01T06:05:09.123456Z  INFO kovra_shell_lib: [KOVRA] hi\n");
  EXPECT_EQ(format_log_line(when, LogLevel::Error, "ui", "x", false),
            "2025-03-01T06:05:09.123456Z ERROR ui: x\n");
  const std::string coloured = format_log_line(when, LogLevel::Warn, "ui", "x", true);
  // Checks only that an escape character and the level name are there, so the colours themselves
  // may change.
  EXPECT_NE(coloured.find('\x1b'), std::string::npos);
  EXPECT_NE(coloured.find("WARN"), std::string::npos);
}

TEST(LogSink, FiltersByLoggerNameAndWritesWholeLines) {
  std::vector<std::string> lines;
  auto sink = make_line_sink(*LogFilter::parse("info,kovra=debug"), false,
                             [&](std::string_view l) { lines.emplace_back(l); });
  spdlog::logger own("kovra_shell_lib::test", sink);
  spdlog::logger other("hyper", sink);
  // spdlog loggers start at info and would drop the debug line themselves; opening them to trace
  // leaves the decision to the sink's filter.
  own.set_level(spdlog::level::trace);
  other.set_level(spdlog::level::trace);
  own.debug("own {}", 1);
  own.trace("hidden");
  other.debug("hidden");
  other.warn("other {}", 2);
  // Must stop the test on a wrong count, because the elements are indexed below.
  ASSERT_EQ(lines.size(), 2u);
  // regex_match has to cover the whole string, so each callback must deliver exactly one line,
  // newline included.
  EXPECT_TRUE(
      std::regex_match(lines[0], std::regex(R"(\S+Z DEBUG kovra_shell_lib::test: own 1\n)")));
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\S+Z  WARN hyper: other 2\n)")));
}

}  // namespace
}  // namespace kovra
