// The process-wide log sink: the program's log targets, installation, and the line format.
#include "app/logging.hpp"

#include <spdlog/sinks/base_sink.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "kovra/text.hpp"

namespace kovra {
namespace {

// Carries log events from spdlog loggers to one writer as formatted lines. install_logging creates
// the sink, stores it in the shared Installed record and makes it the default logger's sink;
// log_target then builds further loggers on that stored sink. A logger's level is a cheap first
// check, and LineSink asks the filter again, by logger name, before format_log_line builds the
// text. Loggers fetched before installation are silent, so installation has to come first.
LogLevel from_spdlog(spdlog::level::level_enum l) {
  switch (l) {
    case spdlog::level::trace:
      return LogLevel::Trace;
    case spdlog::level::debug:
      return LogLevel::Debug;
    case spdlog::level::info:
      return LogLevel::Info;
    case spdlog::level::warn:
      return LogLevel::Warn;
    case spdlog::level::err:
    // LogLevel has nothing above Error, so critical events are filtered and printed as ERROR.
    case spdlog::level::critical:
      return LogLevel::Error;
    default:
      return LogLevel::Off;
  }
}

spdlog::level::level_enum to_spdlog(LogLevel l) {
  switch (l) {
    case LogLevel::Trace:
      return spdlog::level::trace;
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      return spdlog::level::off;
  }
  return spdlog::level::off;
}

std::string_view level_colour(LogLevel l) {
  switch (l) {
    case LogLevel::Trace:
      return "\x1b[35m";
    case LogLevel::Debug:
      return "\x1b[34m";
    case LogLevel::Info:
      return "\x1b[32m";
    case LogLevel::Warn:
      return "\x1b[33m";
    case LogLevel::Error:
      return "\x1b[31m";
    case LogLevel::Off:
      return "";
  }
  return "";
}

// base_sink holds its mutex while sink_it_ runs, so lines reach the writer one at a time. The
// writer must not log through this sink itself, since that mutex is not recursive. filter() needs
// no lock because the filter is not changed after construction.
class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  LineSink(LogFilter filter, bool colour, LineWriter writer)
      : filter_(std::move(filter)), colour_(colour), writer_(std::move(writer)) {}

  const LogFilter& filter() const { return filter_; }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    const LogLevel level = from_spdlog(msg.level);
    // The logger's name serves as the target. Name and payload are views without a promised
    // terminating zero, so both are taken with their sizes.
    const std::string_view target(msg.logger_name.data(), msg.logger_name.size());
    if (!filter_.enabled(target, level)) return;
    const std::string line = format_log_line(
        msg.time, level, target, std::string_view(msg.payload.data(), msg.payload.size()), colour_);
    writer_(line);
  }
  // Nothing is buffered here; write_stdout flushes after each line.
  void flush_() override {}

 private:
  LogFilter filter_;
  bool colour_;
  LineWriter writer_;
};

// The sink is null until installation. The mutex guards it and also makes the look-up and
// registration in log_target one step.
struct Installed {
  std::mutex mu;
  std::shared_ptr<LineSink> sink;
};

Installed& installed() {
  static Installed* i = new Installed();  // lives until exit; loggers may log during teardown
  return *i;
}

void write_stdout(std::string_view line) {
  // Without a standard output the line is simply lost.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::atomic<bool> g_installed{false};

}  // namespace

std::string format_log_line(std::chrono::system_clock::time_point when, LogLevel level,
                            std::string_view target, std::string_view message, bool colour) {
  using namespace std::chrono;
  const auto secs = time_point_cast<seconds>(when);
  // The part of the time below a whole second, which std::tm can't hold: 12.345678 s gives secs 12
  // and micros 345678, printed as "12.345678Z".
  const auto micros = duration_cast<microseconds>(when - secs).count();
  const std::time_t t = system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<long long>(micros));
  const std::string_view name = log_level_name(level);
  std::string line;
  line.reserve(64 + target.size() + message.size());
  if (colour) line += "\x1b[2m";
  line += stamp;
  if (colour) line += "\x1b[0m";
  line += ' ';
  // Right-aligns the level in five columns: "INFO" gets one space, "ERROR" none. The min keeps the
  // unsigned subtraction from wrapping if a name were longer.
  line.append(5 - std::min<std::size_t>(5, name.size()), ' ');
  if (colour) line += level_colour(level);
  line += name;
  if (colour) line += "\x1b[0m";
  line += ' ';
  if (colour) line += "\x1b[2m";
  line += target;
  line += ':';
  if (colour) line += "\x1b[0m";
  line += ' ';
  line += message;
  line += '\n';
  return line;
}

std::shared_ptr<spdlog::sinks::sink> make_line_sink(LogFilter filter, bool colour,
                                                    LineWriter writer) {
  auto sink = std::make_shared<LineSink>(std::move(filter), colour, std::move(writer));
  // The sink's own level rejects nothing, which leaves the decision to the filter in sink_it_.
  sink->set_level(spdlog::level::trace);
  return sink;
}

void install_logging(LogFilter filter, bool colour, LineWriter writer) {
  // exchange tests and sets in one step, so of two concurrent calls only one gets past. The flag
  // is never cleared.
  if (g_installed.exchange(true)) {
    std::fputs("failed to set global default subscriber\n", stderr);
    std::abort();
  }
  auto sink = std::make_shared<LineSink>(std::move(filter), colour, std::move(writer));
  sink->set_level(spdlog::level::trace);
  auto& inst = installed();
  {
    std::lock_guard lock(inst.mu);
    inst.sink = sink;
  }
  // Removes silent loggers that log_target registered before installation; the next log_target
  // call for such a name builds one with the sink. A pointer fetched earlier stays silent.
  spdlog::drop_all();
  auto main = std::make_shared<spdlog::logger>(std::string(kLogMain), sink);
  // Loggers copied from the default logger take its level; the sink makes the exact check.
  main->set_level(to_spdlog(sink->filter().most_verbose()));
  spdlog::set_default_logger(main);
}

void init_logging() {
  // An unset, empty or non-UTF-8 NO_COLOR leaves colour on; "0" turns it off like other non-empty
  // text.
  const char* no_color = std::getenv("NO_COLOR");
  const bool colour =
      !(no_color != nullptr && *no_color != '\0' && compute::is_valid_utf8(no_color));
  install_logging(LogFilter::from_env_value(std::getenv("SPDLOG_LEVEL")), colour, write_stdout);
}

std::shared_ptr<spdlog::logger> log_target(std::string_view target) {
  auto& inst = installed();
  std::lock_guard lock(inst.mu);
  const std::string name(target);
  // Done under the lock: otherwise two threads could both miss the name, and register_logger
  // throws on a duplicate.
  if (auto existing = spdlog::get(name)) return existing;
  std::shared_ptr<spdlog::logger> made;
  if (inst.sink) {
    made = std::make_shared<spdlog::logger>(name, inst.sink);
    // With the default filter a target starting with "kovra" gets debug here, and others get info.
    made->set_level(to_spdlog(inst.sink->filter().threshold(target)));
  } else {
    // Before installation events go nowhere.
    made = std::make_shared<spdlog::logger>(name);
    made->set_level(spdlog::level::off);
  }
  spdlog::register_logger(made);
  return made;
}

bool log_enabled(std::string_view target, LogLevel level) {
  auto& inst = installed();
  std::lock_guard lock(inst.mu);
  return inst.sink && inst.sink->filter().enabled(target, level);
}

}  // namespace kovra
