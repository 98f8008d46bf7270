// Pip sizes and market sessions: the per-trade facts that the analyses derive from a symbol
// and a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kovra::engine::analysis {

struct PipSpec {
  double pip_size;
  std::string rule;  // which rule chose the size
  bool estimated;    // true when no rule knew the symbol and the price decided
};
PipSpec pip_spec(std::string_view symbol, double price);
// The size no symbol rule knows, chosen by the price's magnitude.
PipSpec price_scaled_pip(double price);

// "asia", "london", "overlap_lon_ny", "ny" or "off_hours" for a UTC time, using the local
// opening hours of Tokyo (09-15), London (08-16) and New York (08-17) with daylight saving.
std::string_view market_session(std::int64_t unix_seconds);

int weekday_monday0(std::int64_t unix_seconds);  // 0 = Monday
int hour_of_day(std::int64_t unix_seconds);

}  // namespace kovra::engine::analysis
