// Times are kept as Unix seconds (UTC) and shown as "YYYY-MM-DDThh:mm:ssZ".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kovra::engine {

std::string format_utc(std::int64_t unix_seconds);
std::string now_utc_text();
std::int64_t now_unix_seconds();
// Days since 1970-01-01 of a Unix time (floor).
std::int64_t epoch_day(std::int64_t unix_seconds);
// "YYYY-MM-DD" (anything after the 10th character ignored) -> Unix seconds at 00:00 UTC.
std::optional<std::int64_t> parse_date_start(std::string_view text);
// "YYYY-MM-DD HH:MM" or "YYYY-MM-DDTHH:MM" (exactly 16 characters) -> Unix seconds UTC.
std::optional<std::int64_t> parse_date_minute(std::string_view text);
// An RFC 3339 date and time ("2026-12-17T12:44:11Z", "…+08:00", a fraction of a second, "t" or a
// blank between date and time) -> Unix seconds UTC, the fraction dropped.
std::optional<std::int64_t> parse_rfc3339_seconds(std::string_view text);
// "UTC+2", "GMT-05:30", "+03:00" -> seconds east of UTC; anything else (names included) -> 0.
std::int64_t utc_offset_seconds(std::string_view timezone);
struct CivilDate {
  int year;
  unsigned month;
  unsigned day;
};
CivilDate civil_from_days(std::int64_t days);
std::int64_t days_from_civil(int year, unsigned month, unsigned day);

}  // namespace kovra::engine
