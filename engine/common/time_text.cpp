// Times are kept as Unix seconds (UTC) and shown as "YYYY-MM-DDThh:mm:ssZ".
#include "common/time_text.hpp"

#include <date/date.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>

namespace kovra::engine {

// Years are counted from March, so a leap day falls at the end of its year and month lengths
// follow one formula. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
// 146097 + 135080 - 719468 = 0.
std::int64_t days_from_civil(int y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted first to get a floor: -1 gives
  // era -1 and yoe 399, never a negative yoe.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of `days_from_civil`, through the same March-based years. Day 0 gives era 4, doe
// 135080, yoe 369, doy 306 and mp 10, hence 1970-01-01.
CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year: (135080 - 92 +
  // 3 - 0) / 365 = 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they get one year back.
  return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

// A floor, not a truncation: -1 is day -1, and so is -86400.
std::int64_t epoch_day(std::int64_t s) { return (s >= 0 ? s : s - 86399) / 86400; }

namespace {

// Fills from the right, which pads with leading zeros. Digits beyond `width` are lost, so the
// value must fit.
void put_digits(char* out, unsigned v, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

}  // namespace

std::string format_utc(std::int64_t s) {
  const std::int64_t day = epoch_day(s);
  // Because the day is floored, this stays within 0..86399 before 1970 too: s = -1 gives day -1
  // and 86399, shown as 1969-12-31T23:59:59Z.
  const std::int64_t rem = s - day * 86400;
  const CivilDate c = civil_from_days(day);
  const auto h = static_cast<unsigned>(rem / 3600), mi = static_cast<unsigned>(rem / 60 % 60),
             se = static_cast<unsigned>(rem % 60);
  // The fixed layout below has four places for the year and none for a sign, so other years take
  // the slower road, where the text may grow.
  if (c.year < 0 || c.year > 9999) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02u:%02u:%02uZ", c.year, c.month, c.day, h, mi,
                  se);
    return buf;
  }
  // Written digit by digit: this runs for every trade of every analysis, and printf dominated it.
  std::string out(20, '\0');
  char* b = out.data();
  put_digits(b, static_cast<unsigned>(c.year), 4);
  b[4] = '-';
  put_digits(b + 5, c.month, 2);
  b[7] = '-';
  put_digits(b + 8, c.day, 2);
  b[10] = 'T';
  put_digits(b + 11, h, 2);
  b[13] = ':';
  put_digits(b + 14, mi, 2);
  b[16] = ':';
  put_digits(b + 17, se, 2);
  b[19] = 'Z';
  return out;
}

std::int64_t now_unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string now_utc_text() { return format_utc(now_unix_seconds()); }

std::optional<std::int64_t> parse_date_start(std::string_view t) {
  // The length is tested first because the fixed positions are read without further checks. Text
  // after the tenth character is let through, which the two parsers below rely on when they pass
  // their whole input.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  auto digits = [&](std::size_t from, std::size_t n) -> std::optional<int> {
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  // The day must exist in its month: 2024-02-30 is no date, not 2024-03-01.
  const auto month = static_cast<unsigned>(*m);
  const auto next = month == 12 ? days_from_civil(*y + 1, 1, 1) : days_from_civil(*y, month + 1, 1);
  // For 2024-02-30, February starts on day 19754, and 19754 + 30 - 1 = 19783 is already March 1,
  // so it is refused.
  if (days_from_civil(*y, month, 1) + *d - 1 >= next) return std::nullopt;
  return days_from_civil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d)) * 86400;
}

// The date part is left to `parse_date_start`. "2024-03-01T09:30" gives 1709251200 + 34200 =
// 1709285400.
std::optional<std::int64_t> parse_date_minute(std::string_view t) {
  if (t.size() != 16 || (t[10] != ' ' && t[10] != 'T') || t[13] != ':') return std::nullopt;
  const auto day = parse_date_start(t);
  const auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  if (!day || !digit(11) || !digit(12) || !digit(14) || !digit(15)) return std::nullopt;
  const int hour = (t[11] - '0') * 10 + (t[12] - '0');
  const int minute = (t[14] - '0') * 10 + (t[15] - '0');
  if (hour > 23 || minute > 59) return std::nullopt;
  return *day + hour * 3600 + minute * 60;
}

std::optional<std::int64_t> parse_rfc3339_seconds(std::string_view t) {
  // Checks the date's shape and existence before the date library sees the text.
  if (t.size() < 20 || t.size() > 64 || !parse_date_start(t)) return std::nullopt;
  std::string text(t);
  if (text[10] != 'T' && text[10] != 't' && text[10] != ' ') return std::nullopt;
  text[10] = 'T';
  // Separator and zone letter are brought to capitals because the formats below match them
  // literally.
  if (text.back() == 'z') text.back() = 'Z';
  const bool utc = text.back() == 'Z';
  std::istringstream in(text);
  date::sys_time<std::chrono::microseconds> when;
  in >> date::parse(utc ? "%FT%TZ" : "%FT%T%Ez", when);
  // Anything left after the match is an error. `fail` is asked first, since `peek` at the end of
  // the stream can set the fail bit itself.
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  // `floor` rounds toward the past before 1970 as well: half a second before the epoch gives -1,
  // not 0.
  return std::chrono::floor<std::chrono::seconds>(when).time_since_epoch().count();
}

// 0 stands both for UTC itself and for a text that cannot be read, so callers cannot tell these
// apart. "GMT-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
std::int64_t utc_offset_seconds(std::string_view tz) {
  for (std::string_view prefix : {"UTC", "GMT"}) {
    if (tz.substr(0, 3) == prefix) tz.remove_prefix(3);
  }
  if (tz.size() < 2 || (tz[0] != '+' && tz[0] != '-')) return 0;
  const int sign = tz[0] == '-' ? -1 : 1;
  int hours = 0, minutes = 0;
  std::size_t i = 1;
  // The bound of 100 stops a long run of digits from overflowing. Minutes are read only after a
  // colon: "+0530" reaches 530 hours and so ends as 0.
  for (; i < tz.size() && std::isdigit(static_cast<unsigned char>(tz[i])) && hours < 100; ++i) {
    hours = hours * 10 + (tz[i] - '0');
  }
  if (i < tz.size() && tz[i] == ':') {
    for (++i; i < tz.size() && std::isdigit(static_cast<unsigned char>(tz[i])) && minutes < 100;
         ++i) {
      minutes = minutes * 10 + (tz[i] - '0');
    }
  }
  if (hours > 14 || minutes > 59) return 0;
  return sign * (hours * 3600 + minutes * 60);
}

}  // namespace kovra::engine
