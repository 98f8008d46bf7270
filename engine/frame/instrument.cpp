// Pip sizes and market sessions: the per-trade facts that the analyses derive from a symbol and a
// time.
#include "frame/instrument.hpp"

#include <algorithm>
#include <cctype>

#include "common/time_text.hpp"

namespace kovra::engine::analysis {

namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return u;
}

// Unix seconds of the n-th (1-based; 5 = last) Sunday of a month at `hour_utc`.
std::int64_t nth_sunday(int year, unsigned month, int n, int hour_utc) {
  std::int64_t day;
  if (n == 5) {
    const unsigned next_month = month == 12 ? 1 : month + 1;
    const int next_year = month == 12 ? year + 1 : year;
    day = days_from_civil(next_year, next_month, 1) - 1;
    while ((day + 4) % 7 != 0) --day;  // 1970-01-01 was a Thursday
  } else {
    day = days_from_civil(year, month, 1);
    while ((day + 4) % 7 != 0) ++day;
    day += 7 * (n - 1);
  }
  return day * 86400 + hour_utc * 3600;
}

int minutes_local(std::int64_t t, int offset_hours) {
  const std::int64_t local = t + offset_hours * 3600;
  const std::int64_t secs = local - epoch_day(local) * 86400;
  return static_cast<int>(secs / 60);
}

}  // namespace

PipSpec pip_spec(std::string_view symbol, double price) {
  const std::string s = upper(symbol);
  if (s.find("XAU") != std::string::npos || s.find("GOLD") != std::string::npos) {
    return {0.1, "gold", false};
  }
  if (s.find("XAG") != std::string::npos || s.find("SILVER") != std::string::npos) {
    return {0.01, "silver", false};
  }
  if (s.find("JPY") != std::string::npos) return {0.01, "jpy_pair", false};
  static constexpr std::string_view kCurrencies[] = {
      "USD", "EUR", "GBP", "AUD", "NZD", "CAD", "CHF", "SGD", "HKD", "NOK",
      "SEK", "DKK", "PLN", "ZAR", "MXN", "TRY", "CNH", "HUF", "CZK"};
  int hits = 0;
  for (auto c : kCurrencies) {
    if (s.find(c) != std::string::npos) ++hits;
  }
  if (hits >= 2) return {0.0001, "fx_pair", false};
  return price_scaled_pip(price);
}

PipSpec price_scaled_pip(double price) {
  // Indices, energies, crypto: a pip is taken as one hundredth of a unit below 1000 and one
  // unit above.
  if (price >= 1000.0) return {1.0, "price_scaled", true};
  if (price >= 10.0) return {0.01, "price_scaled", true};
  return {0.0001, "price_scaled", true};
}

int weekday_monday0(std::int64_t t) { return static_cast<int>((epoch_day(t) + 3) % 7 + 7) % 7; }

int hour_of_day(std::int64_t t) { return static_cast<int>((t - epoch_day(t) * 86400) / 3600); }

std::string_view market_session(std::int64_t t) {
  const int year = civil_from_days(epoch_day(t)).year;
  // Europe: last Sunday of March to last Sunday of October, 01:00 UTC.
  const bool eu_summer = t >= nth_sunday(year, 3, 5, 1) && t < nth_sunday(year, 10, 5, 1);
  // United States: second Sunday of March to first Sunday of November, 02:00 local.
  const bool us_summer = t >= nth_sunday(year, 3, 2, 7) && t < nth_sunday(year, 11, 1, 6);
  const int london = minutes_local(t, eu_summer ? 1 : 0);
  const int new_york = minutes_local(t, us_summer ? -4 : -5);
  const int tokyo = minutes_local(t, 9);
  const bool london_open = london >= 8 * 60 && london < 16 * 60;
  const bool ny_open = new_york >= 8 * 60 && new_york < 17 * 60;
  const bool tokyo_open = tokyo >= 9 * 60 && tokyo < 15 * 60;
  if (london_open && ny_open) return "overlap_lon_ny";
  if (london_open) return "london";
  if (ny_open) return "ny";
  if (tokyo_open) return "asia";
  return "off_hours";
}

}  // namespace kovra::engine::analysis
