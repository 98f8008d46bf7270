// Calendar time of the drawdowns: time under water and the duration of each recovery.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kovra/histogram.hpp"
#include "kovra/numeric.hpp"
#include "risk_groups.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;

// Rebuilds the balance curve from per-trade net profits and measures it against its running
// maximum, with the initial balance counted as the first peak. risk_time_under_water adds up the
// gaps between closes that open below the peak, while risk_recovery times each climb back to a
// lost peak and summarises the spans. Both use equity_after_trades and running_peak_from, so one
// index means the same trade in the close times, balances and peaks.
constexpr double kNsPerSecond = 1e9;

// Exact difference of two nanosecond times, then the nearest double.
double gap_ns(std::int64_t a, std::int64_t b) {
  // Widening to 128 bits before subtracting keeps far apart times of opposite sign from
  // overflowing.
  return static_cast<double>(static_cast<__int128>(b) - static_cast<__int128>(a));
}

// Balance after each trade (the initial balance itself excluded).
std::vector<double> equity_after_trades(std::span<const double> profit_net, double initial) {
  std::vector<double> e = cumsum(profit_net);
  for (double& v : e) v = v + initial;
  return e;
}

// This form has no histogram, min, p25 or p75, so a reader must not count on those keys.
Json default_recovery() {
  return Json{{"recoveries", Json::array()},
              {"stats", {{"count", 0}, {"max", 0}, {"mean", 0}, {"median", 0}}}};
}

}  // namespace

// The start value goes in front so that an opening loss is already below the peak, and dropping it
// afterwards lines peak[i] up with series[i]. Start 100 with 90, 120, 110 gives 100, 120, 120.
std::vector<double> running_peak_from(std::span<const double> series, double start) {
  std::vector<double> with_start;
  with_start.reserve(series.size() + 1);
  with_start.push_back(start);
  with_start.insert(with_start.end(), series.begin(), series.end());
  std::vector<double> peak = cummax(with_start);
  peak.erase(peak.begin());
  return peak;
}

Json risk_time_under_water(std::span<const double> profit_net, const CloseTimes& close_ns,
                           double initial_balance) {
  if (!close_ns) return Json{{"total_tuw_days", 0.0}, {"total_tuw_hours", 0.0}, {"tuw_pct", 0.0}};
  const std::span<const std::int64_t> t = *close_ns;
  const std::vector<double> e = equity_after_trades(profit_net, initial_balance);
  const std::vector<double> peak = running_peak_from(e, initial_balance);
  double total = 0.0, tuw = 0.0;
  for (std::size_t k = 1; k < e.size(); ++k) {
    const double g = gap_ns(t[k - 1], t[k]) / kNsPerSecond;
    // A pair of closes out of order is left out of both sums, which keeps tuw within total.
    if (g < 0) continue;
    total += g;
    if (peak[k - 1] > e[k - 1]) tuw += g;
  }
  return Json{{"total_period_days", json_f64(total / 86400.0)},
              {"total_tuw_days", json_f64(tuw / 86400.0)},
              {"total_tuw_hours", json_f64(tuw / 3600.0)},
              {"tuw_pct", json_f64(total > 0 ? (tuw / total) * 100.0 : 0.0)}};
}

Json risk_recovery(std::span<const double> profit_net, const CloseTimes& close_ns,
                   double initial_balance) {
  const std::size_t n = profit_net.size();
  if (!close_ns || n <= 1) return default_recovery();
  const std::span<const std::int64_t> t = *close_ns;
  const std::vector<double> e = equity_after_trades(profit_net, initial_balance);
  const std::vector<double> peak = running_peak_from(e, initial_balance);
  bool in_drawdown = peak[0] > e[0];
  std::size_t last_peak = 0;
  std::vector<double> days;
  for (std::size_t i = 1; i < n; ++i) {
    if (in_drawdown) {
      // Balances 110, 100, 105, 110 from a start of 100 give one recovery, from trade 0 to trade
      // 3: matching the old peak is enough.
      if (e[i] >= peak[last_peak]) {
        days.push_back(gap_ns(t[last_peak], t[i]) / kNsPerSecond / 86400.0);
        in_drawdown = false;
      }
    } else if (peak[i] > e[i]) {
      in_drawdown = true;
      // Outside a drawdown the previous balance is itself the peak, so the clock starts at that
      // trade.
      last_peak = i - 1;
    }
  }
  // A drawdown still open at the last trade adds no entry, so a series that never recovers ends
  // here.
  if (days.empty()) return default_recovery();
  const std::size_t c = days.size();
  const double root = std::sqrt(static_cast<double>(c));
  // The root is cut to a whole number and held to 5 to 20 bins: 9 recoveries give 5, 50 give 7,
  // 1000 give 20.
  const std::size_t bins = std::clamp<std::size_t>(static_cast<std::size_t>(root), 5, 20);
  const Histogram h = uniform_histogram(days, bins);
  double lo = std::numeric_limits<double>::quiet_NaN(), hi = lo;
  if (!any_nan(days)) {
    const auto [lo_it, hi_it] = std::minmax_element(days.begin(), days.end());
    lo = *lo_it;
    hi = *hi_it;
  }
  Json counts = Json::array();
  for (std::uint64_t k : h.counts) counts.push_back(k);
  return Json{{"histogram", {{"counts", std::move(counts)}, {"edges", json_f64_array(h.edges)}}},
              {"recoveries", json_f64_array(days)},
              {"stats",
               {{"count", c},
                {"max", json_f64(hi)},
                {"mean", json_f64(sum_left(days) / static_cast<double>(c))},
                {"median", json_f64(percentile(days, 50))},
                {"min", json_f64(lo)},
                {"p25", json_f64(percentile(days, 25))},
                {"p75", json_f64(percentile(days, 75))}}}};
}

}  // namespace kovra::compute
