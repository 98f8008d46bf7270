// Numbers and times as real exports print them.
#include "report_values.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kovra::engine::importers {
namespace {

// Length of a Unicode space at the front of `s` (UTF-8), 0 when none.
std::size_t space_len(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return 1;
  if (s.size() >= 2 && c == 0xC2 && static_cast<unsigned char>(s[1]) == 0xA0) return 2;
  if (s.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(s[1]) == 0x80) {
    const auto d = static_cast<unsigned char>(s[2]);
    if ((d >= 0x80 && d <= 0x8B) || d == 0xAF) return 3;  // en/em/thin/narrow spaces
  }
  if (s.size() >= 3 && c == 0xE3 && static_cast<unsigned char>(s[1]) == 0x80 &&
      static_cast<unsigned char>(s[2]) == 0x80)
    return 3;  // ideographic space
  if (s.size() >= 3 && c == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
      static_cast<unsigned char>(s[2]) == 0xBF)
    return 3;  // stray byte-order mark
  return 0;
}

std::size_t space_len_back(std::string_view s) {
  // space_len looks at the front, so a suffix counts only when one space fills it whole: "5 "
  // matches with its last byte, while the two-byte suffix " 5" starts with a space of length 1 and
  // does not.
  for (std::size_t n : {1u, 2u, 3u}) {
    if (s.size() >= n && space_len(s.substr(s.size() - n)) == n) return n;
  }
  return 0;
}

// Days from 1970-01-01 to a Gregorian date. The year is counted from March, which puts the leap
// day last, and split into 400-year eras of 146097 days. For 1970-01-01 the shifted year is 1969,
// era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The month must already be 1 to 12, since it indexes the table; parse_report_time checks that
// first. 2000 is a leap year, 2100 is not.
unsigned month_length(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Takes at most max_digits digits and leaves i on the first character not taken. A longer run is
// left to the caller: in "2020.123" the month reads 12, and the '3' then stands where the
// separator must be.
bool read_uint(std::string_view s, std::size_t& i, std::size_t max_digits, unsigned& out) {
  std::size_t n = 0;
  unsigned v = 0;
  while (i < s.size() && n < max_digits && std::isdigit(static_cast<unsigned char>(s[i]))) {
    v = v * 10 + static_cast<unsigned>(s[i] - '0');
    ++i;
    ++n;
  }
  out = v;
  return n > 0;
}

}  // namespace

// The result points into the caller's text and must not outlive it; text of spaces alone gives an
// empty view.
std::string_view trim(std::string_view s) {
  // Most cells have no space at either end: an ASCII byte above the space at both ends is no
  // part of one.
  if (!s.empty()) {
    const auto front = static_cast<unsigned char>(s.front());
    const auto back = static_cast<unsigned char>(s.back());
    if (front > ' ' && front < 0x80 && back > ' ' && back < 0x80) return s;
  }
  while (std::size_t n = space_len(s)) s.remove_prefix(n);
  while (std::size_t n = space_len_back(s)) s.remove_suffix(n);
  return s;
}

namespace {

// A number printed plainly ("-12", "1.10050"): a sign, digits, at most one '.' with digits after.
// Such text reads the same through from_chars as through the separator rules below.
bool plain_number(std::string_view s) {
  // Reads s[0] unchecked, so the text must not be empty; parse_number returns before calling this
  // on nothing.
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  const std::size_t int_begin = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == int_begin) return false;
  if (i == s.size()) return true;
  if (s[i] != '.') return false;
  const std::size_t frac_begin = ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i == s.size() && i > frac_begin;
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return std::nullopt;
  if (plain_number(s)) {
    const bool negative = s[0] == '-';
    // from_chars takes no leading '+', so the sign is removed here and applied afterwards.
    if (s[0] == '-' || s[0] == '+') s.remove_prefix(1);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return negative ? -value : value;
  }
  // Keep digits, one sign, and the separators; decide which separator is the decimal one.
  std::string digits;
  digits.reserve(s.size());
  bool negative = false;
  bool seen_digit = false;
  std::size_t last_dot = std::string::npos, last_comma = std::string::npos;
  std::size_t dots = 0, commas = 0;
  std::string cleaned;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (std::size_t n = space_len(s.substr(i))) {
      i += n;
      continue;
    }
    if (c == '\'') {
      ++i;
      continue;
    }
    if (c == '-' || c == '+') {
      // Once anything has been kept, a sign is valid only as a last minus ("5-" gives -5) or
      // straight after an exponent letter; "5-3" is no number.
      if (seen_digit || !cleaned.empty()) {
        if (c == '-' && i + 1 == s.size()) {  // trailing minus
          negative = !negative;
          ++i;
          continue;
        }
        // "1e-5" style exponent
        if (!cleaned.empty() && (cleaned.back() == 'e' || cleaned.back() == 'E')) {
          cleaned += c;
          ++i;
          continue;
        }
        return std::nullopt;
      }
      if (c == '-') negative = !negative;
      ++i;
      continue;
    }
    if (s.substr(i).rfind("\xE2\x88\x92", 0) == 0) {  // U+2212 minus sign
      negative = !negative;
      i += 3;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      seen_digit = true;
      cleaned += c;
    } else if (c == '.') {
      last_dot = cleaned.size();
      ++dots;
      cleaned += c;
    } else if (c == ',') {
      last_comma = cleaned.size();
      ++commas;
      cleaned += c;
    } else if ((c == 'e' || c == 'E') && seen_digit && i + 1 < s.size()) {
      cleaned += c;
    } else if (c == '%' && i + 1 == s.size()) {
      // percent sign at the end is allowed; value stays as printed
    } else if (c == '(' && i == 0 && s.back() == ')') {
      // Accounting style: "(12.50)" is -12.5. Both brackets must be there, or the text is refused.
      negative = !negative;
    } else if (c == ')' && i + 1 == s.size() && s.front() == '(') {
    } else {
      return std::nullopt;
    }
    ++i;
  }
  if (!seen_digit) return std::nullopt;
  char decimal = '.';
  if (dots && commas) {
    // The separator standing last is the decimal one: "1,234.56" has its comma at 1 and its dot at
    // 5, so '.' wins; in "1.234,56" it is ','.
    decimal = last_dot > last_comma ? '.' : ',';
  } else if (commas) {
    // "1,234" with exactly three digits after a single comma reads as thousands.
    const std::size_t after = cleaned.size() - last_comma - 1;
    // '\0' matches no separator, so the loop below drops them all: "1,234,567" becomes 1234567,
    // while "0,5" has one digit after its only comma and gives 0.5.
    decimal = (commas == 1 && after != 3) ? ',' : '\0';
  } else if (dots > 1) {
    decimal = '\0';  // "1.234.567"
  }
  for (char c : cleaned) {
    if (c == '.' || c == ',') {
      if (c == decimal) digits += '.';
    } else {
      digits += c;
    }
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // All of the text must be consumed: "1,2.3,4" turns into "1.23.4", where from_chars stops at the
  // second point, so it is refused.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  return negative ? -value : value;
}

double amount_or_zero(std::string_view text) {
  // Tested apart from parsing, because parse_number gives nullopt both for an empty cell and for
  // unreadable text, and only the first may become 0.
  if (trim(text).empty()) return 0.0;
  return parse_number(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

double required_number(std::string_view text) {
  return parse_number(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

std::optional<double> price_level(std::string_view text) {
  const double v = amount_or_zero(text);
  // NaN equals nothing, so an unreadable level passes this test and is returned as NaN, while
  // "0.00" becomes absent.
  if (v == 0.0) return std::nullopt;
  return v;
}

std::optional<std::int64_t> as_int64(std::optional<double> v) {
  // 9.0e18 lies a little under 2^63 (about 9.22e18), so the cast below stays in range for either
  // sign.
  if (!v || !std::isfinite(*v) || *v != std::floor(*v) || std::fabs(*v) >= 9.0e18)
    return std::nullopt;
  return static_cast<std::int64_t>(*v);
}

std::optional<std::int64_t> parse_report_time(std::string_view text) {
  std::string_view s = trim(text);
  std::size_t i = 0;
  unsigned a = 0, b = 0, c = 0;
  if (!read_uint(s, i, 4, a)) return std::nullopt;
  // i started at 0, so it now holds the number of digits read; four of them mean the year comes
  // first.
  const std::size_t first_len = i;
  if (i >= s.size() || (s[i] != '.' && s[i] != '-' && s[i] != '/')) return std::nullopt;
  const char sep = s[i++];
  if (!read_uint(s, i, 2, b)) return std::nullopt;
  if (i >= s.size() || s[i] != sep) return std::nullopt;
  ++i;
  if (!read_uint(s, i, 4, c)) return std::nullopt;
  unsigned year = 0, month = 0, day = 0;
  if (first_len == 4) {
    year = a, month = b, day = c;
  } else if (c >= 1000) {
    day = a, month = b, year = c;  // dd.mm.yyyy
  } else {
    // A two-digit year, as in "11.02.20", is refused rather than given a century.
    return std::nullopt;
  }
  if (month < 1 || month > 12 || year < 1970 || year > 2200) return std::nullopt;
  if (day < 1 || day > month_length(year, month)) return std::nullopt;
  unsigned hh = 0, mm = 0, ss = 0;
  // Parts left out stay 0, so a date alone means midnight.
  if (i < s.size() && (s[i] == ' ' || s[i] == 'T')) {
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
    if (i < s.size()) {
      if (!read_uint(s, i, 2, hh)) return std::nullopt;
      if (i < s.size() && s[i] == ':') {
        ++i;
        if (!read_uint(s, i, 2, mm)) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
          ++i;
          if (!read_uint(s, i, 2, ss)) return std::nullopt;
          if (i < s.size() && s[i] == '.') {  // fractional seconds: dropped
            ++i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
          }
        }
      }
    }
  }
  if (i != s.size() && s[i] != 'Z') return std::nullopt;
  // Second 60 is let through for leap seconds and runs on into the next minute: 23:59:60 gives the
  // same value as 00:00:00 of the next day.
  if (hh > 23 || mm > 59 || ss > 60) return std::nullopt;
  return days_from_civil(year, month, day) * 86400 + hh * 3600 + mm * 60 + ss;
}

std::string format_utc(std::int64_t t) {
  // Rounds down, also before 1970: t = -1 gives days = -1 and rem = 86399, which prints as
  // 1969-12-31 23:59:59.
  std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  std::int64_t rem = t - days * 86400;
  // civil_from_days
  days += 719468;
  // Undoes days_from_civil, again with years that start in March. Day 0 gives era 4, doe 135080,
  // yoe 369, doy 306 and mp 10, hence d = 1 and m = 1; January and February then add one to the
  // year, 1969 to 1970.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y),
                m, d, static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                static_cast<long long>(rem % 60));
  return buf;
}

}  // namespace kovra::engine::importers
