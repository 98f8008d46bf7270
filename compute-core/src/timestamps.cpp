// The one timestamp form the core accepts (YYYY-MM-DDThh:mm:ss with an ignored suffix), day numbers
// and epoch seconds.
#include "kovra/timestamps.hpp"

#include <cstdio>

#include "kovra/format.hpp"

namespace kovra::compute {
namespace {

// Division in C++ truncates toward zero, so a quotient with mixed signs and a remainder is moved
// down by one. For example, -1 over 86400 gives -1, not 0, which places the last second of 1969 in
// day -1. The divisor must not be zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Century years are leap years only when divisible by 400: February has 28 days in 1900 and 29 in
// 2000. A month outside 1..12 yields 0, which parse_timestamp treats as a rejection.
unsigned days_in_month(std::uint64_t year, std::uint64_t month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    default:
      return 0;
  }
}

// Entries that are missing or fail to parse are skipped rather than failing the whole scan, so the
// result is empty only when no entry parses.
std::optional<std::int64_t> latest_or_earliest(std::span<const std::string> texts, bool latest) {
  std::optional<std::int64_t> best;
  for (const std::string& t : texts) {
    if (t == kMissingTime) continue;
    auto s = timestamp_epoch_seconds(t);
    if (!s) continue;
    if (!best || (latest ? *s > *best : *s < *best)) best = s;
  }
  return best;
}

// Every timestamp of every series is parsed, often more than once: the fields have fixed
// widths of at most four digits, so no overflow check is needed.
std::optional<std::uint64_t> fixed_digits(std::string_view t, std::size_t from, std::size_t n) {
  // There is no bounds check here: from + n must lie within the text, which parse_timestamp
  // guarantees by its length test before calling.
  std::uint64_t v = 0;
  for (std::size_t i = from; i < from + n; ++i) {
    const char c = t[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v;
}

}  // namespace

// Empty input yields 0, not a failure, so a caller that needs at least one digit must test for
// that itself.
std::optional<std::uint64_t> parse_decimal_digits(std::string_view bytes) {
  std::uint64_t v = 0;
  for (char c : bytes) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, since unsigned overflow would wrap silently. With v at
    // 1844674407370955161 a next digit of 5 still fits, while 6 is refused.
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

std::optional<CivilTime> parse_timestamp(std::string_view t) {
  // This length test must come first, because the fixed positions up to index 18 are read without
  // further checks.
  if (t.size() < 19) return std::nullopt;
  if (t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' ||
      t[16] != ':') {
    return std::nullopt;
  }
  // Only the first character of a suffix is examined. An offset is never applied:
  // 2024-01-01T00:00:00+08:00 and the same text ending in Z give equal fields.
  if (t.size() > 19 && t[19] != '+' && t[19] != '-' && t[19] != '.' && t[19] != 'Z') {
    return std::nullopt;
  }
  auto year = fixed_digits(t, 0, 4);
  auto month = fixed_digits(t, 5, 2);
  auto day = fixed_digits(t, 8, 2);
  auto hour = fixed_digits(t, 11, 2);
  auto minute = fixed_digits(t, 14, 2);
  auto second = fixed_digits(t, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*month > 12) return std::nullopt;
  const unsigned dim = days_in_month(*year, *month);
  if (dim == 0) return std::nullopt;
  if (*year < 1 || *year > 9999 || *day < 1 || *day > dim || *hour >= 24 || *minute >= 60 ||
      *second >= 60) {
    return std::nullopt;
  }
  return CivilTime{static_cast<int>(*year), static_cast<int>(*month),  static_cast<int>(*day),
                   static_cast<int>(*hour), static_cast<int>(*minute), static_cast<int>(*second)};
}

// Counts days from 1970-01-01 with years starting in March, so that a leap day falls at the end of
// its year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 +
// 135080 - 719468 is 0.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  if (m <= 2) y -= 1;
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t yoe = y - 400 * era;
  const std::int64_t mp = m > 2 ? m - 3 : m + 9;
  const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const std::int64_t doe = 365 * yoe + yoe / 4 - yoe / 100 + doy;
  return 146097 * era + doe - 719468;
}

std::optional<std::int64_t> timestamp_epoch_day(std::string_view text) {
  auto c = parse_timestamp(text);
  if (!c) return std::nullopt;
  return days_from_civil(c->year, static_cast<unsigned>(c->month), static_cast<unsigned>(c->day));
}

std::optional<std::int64_t> timestamp_epoch_seconds(std::string_view text) {
  auto c = parse_timestamp(text);
  if (!c) return std::nullopt;
  // Years 1..9999 keep this far inside the signed 64-bit range.
  const std::int64_t day =
      days_from_civil(c->year, static_cast<unsigned>(c->month), static_cast<unsigned>(c->day));
  return day * 86400 + c->hour * 3600 + c->minute * 60 + c->second;
}

// An empty result means the text is accepted. Length is tested first, so an overlong text is
// reported as such even if its start would parse.
Check validate_timestamp_text(std::string_view label, std::string_view text) {
  if (text.size() > kMaxTimestampBytes) {
    return invalid_params_owned(
        fill_template("{} 最多允许 {} 字节", {label, uint_text(kMaxTimestampBytes)}));
  }
  if (!parse_timestamp(text)) {
    return invalid_params_owned(fill_template("{} 必须是有效 ISO 日期时间", {label}));
  }
  return std::nullopt;
}

std::optional<std::int64_t> earliest_timestamp(std::span<const std::string> texts) {
  return latest_or_earliest(texts, false);
}

std::optional<std::int64_t> latest_timestamp(std::span<const std::string> texts) {
  return latest_or_earliest(texts, true);
}

// Reverses days_from_civil, then adds the time of day. For -1, days is -1 and rem 86399, giving
// 1969-12-31T23:59:59Z.
std::string format_epoch_seconds(std::int64_t s) {
  const std::int64_t days = floor_div(s, 86400);
  const std::int64_t rem = s - 86400 * days;
  const std::int64_t z = days + 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t doe = z - 146097 * era;
  // Takes out the leap days before dividing by 365. The last term matters only on the final day of
  // the 400-year cycle: doe 146096 gives 399, where it would otherwise give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  // Values 0 to 9 of mp are March to December; 10 and 11 are January and February, which belong to
  // the next calendar year, hence the 1 added below.
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + 400 * era + (month <= 2 ? 1 : 0);
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(rem / 3600),
                static_cast<long long>((rem % 3600) / 60), static_cast<long long>(rem % 60));
  return buf;
}

}  // namespace kovra::compute
