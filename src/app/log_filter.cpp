// Log levels and the target-prefix filter read from SPDLOG_LEVEL.
#include "app/log_filter.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "kovra/text.hpp"

namespace kovra {
namespace {

// Turns a comma-separated text into level directives and decides from them whether an event of a
// given target and level passes. from_env_value hands usable text to parse, which cuts it into
// pieces for parse_directive and parse_level; one bad piece discards the whole text. The
// directives stay in the order they were given, and threshold relies on that order to settle ties.
// enabled builds on threshold.
std::optional<LogLevel> parse_level(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, LogLevel>, 6> kNames{{
      {"trace", LogLevel::Trace},
      {"debug", LogLevel::Debug},
      {"info", LogLevel::Info},
      {"warn", LogLevel::Warn},
      {"error", LogLevel::Error},
      {"off", LogLevel::Off},
  }};
  for (const auto& [name, level] : kNames) {
    if (text.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < text.size() && same; ++i) {
      char c = text[i];
      // Folds ASCII capitals only, so "Warn" matches "warn". Nothing is trimmed: "info " with a
      // trailing space is no level.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      same = c == name[i];
    }
    if (same) return level;
  }
  return std::nullopt;
}

std::optional<LogDirective> parse_directive(std::string_view piece) {
  const auto eq = piece.find('=');
  if (eq == std::string_view::npos) {
    auto level = parse_level(piece);
    if (!level) return std::nullopt;
    return LogDirective{"", *level};
  }
  // The first '=' splits: "a=b=info" leaves "b=info" as the level and is rejected, as is "=info"
  // for its empty target.
  const std::string_view target = piece.substr(0, eq);
  auto level = parse_level(piece.substr(eq + 1));
  if (target.empty() || !level) return std::nullopt;
  return LogDirective{std::string(target), *level};
}

}  // namespace

std::string_view log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
      return "TRACE";
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warn:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
    case LogLevel::Off:
      return "OFF";
  }
  return "OFF";
}

LogFilter::LogFilter(std::vector<LogDirective> directives) : directives_(std::move(directives)) {}

std::optional<LogFilter> LogFilter::parse(std::string_view text) {
  std::vector<LogDirective> out;
  std::size_t start = 0;
  // start may equal the size, where substr still gives an empty piece; so "" and the tail of
  // "info," are skipped, and the next start, size + 1, ends the loop.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view piece = text.substr(start, comma - start);
    if (!piece.empty()) {
      auto d = parse_directive(piece);
      if (!d) return std::nullopt;
      out.push_back(std::move(*d));
    }
    start = comma + 1;
  }
  return LogFilter(std::move(out));
}

LogFilter LogFilter::defaults() {
  return LogFilter({{"", LogLevel::Info}, {"kovra", LogLevel::Debug}});
}

LogFilter LogFilter::from_env_value(const char* value) {
  if (value == nullptr) return defaults();
  const std::string_view text(value);
  if (!compute::is_valid_utf8(text)) return defaults();
  auto parsed = parse(text);
  return parsed ? std::move(*parsed) : defaults();
}

LogLevel LogFilter::threshold(std::string_view target) const {
  const LogDirective* best = nullptr;
  for (const auto& d : directives_) {
    // substr stops at the target's end, so a target shorter than the prefix can't match. The
    // prefix need not end at a "::": "kovra" matches "kovra_shell_lib::shell".
    if (target.substr(0, d.target.size()) != d.target) continue;
    // Later directives of the same length win, as a later setting overrides an earlier one.
    if (best == nullptr || d.target.size() >= best->target.size()) best = &d;
  }
  return best == nullptr ? LogLevel::Off : best->level;
}

bool LogFilter::enabled(std::string_view target, LogLevel level) const {
  const LogLevel t = threshold(target);
  // Off is the highest number, so an event of level Off would pass every threshold without its own
  // test.
  return t != LogLevel::Off && level != LogLevel::Off && level >= t;
}

LogLevel LogFilter::most_verbose() const {
  LogLevel out = LogLevel::Off;
  for (const auto& d : directives_) out = std::min(out, d.level);
  return out;
}

}  // namespace kovra
