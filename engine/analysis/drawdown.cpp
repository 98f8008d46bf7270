// Drawdown of the closed-trade balance: the underwater curve and the drawdown periods.
#include "analysis/drawdown.hpp"

#include <algorithm>
#include <kovra/equity_floor.hpp>

#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// One stretch below a peak, from the time of that peak to the close that regained it.
struct Period {
  std::int64_t peak_time;
  std::int64_t trough_time;
  // Empty while the balance has not come back to the peak.
  std::optional<std::int64_t> recovery_time;
  double peak;
  double depth_abs;
  double depth_pct;
};

// The fall to `equity` in percent of a positive peak (100 at or below zero); 0 from a peak at or
// below zero.
double pct_of(double peak, double equity) {
  const auto fall = compute::drawdown_fraction(peak, equity);
  return fall ? *fall * 100.0 : 0.0;
}

}  // namespace

// Converts the records to a frame and runs the overload below, so both give the same figures.
Json drawdown_analysis(const std::vector<store::TradeRecord>& trades, double initial_balance,
                       std::size_t max_points, std::size_t max_periods) {
  return drawdown_analysis(store::frame_of(trades), initial_balance, max_points, max_periods);
}

// Walks the closes in frame order, adding each profit to the balance, so the rows must be in close
// order. max_points must be at least 1, as the stride divides by it. The stride rounds up: 12000
// trades at 5000 points give a stride of 3 and 4000 points.
Json drawdown_analysis(const store::TradeFrame& trades, double initial_balance,
                       std::size_t max_points, std::size_t max_periods) {
  Json underwater = Json::array();
  std::vector<Period> periods;
  double equity = initial_balance;
  double peak = initial_balance;
  // The starting balance is the first peak, dated at the first open, so a record that begins with
  // a loss has a period to start from.
  std::int64_t peak_time = trades.empty() ? 0 : trades.open_time.front();
  double max_abs = 0.0, max_pct = 0.0, current_pct = 0.0;
  std::optional<Period> open;

  // Thin the curve to about max_points, keeping the deepest point of every stride.
  const std::size_t stride =
      std::max<std::size_t>(1, (trades.size() + max_points - 1) / max_points);
  // Below any possible percentage, so the first trade of a stride replaces it even at a drawdown
  // of 0.
  double stride_worst = -1.0;
  std::int64_t stride_time = 0;

  for (std::size_t i = 0; i < trades.size(); ++i) {
    const std::int64_t close_time = trades.close_time[i];
    equity += trades.profit_net[i];
    // Equalling the old peak already counts as recovery, and it moves peak_time on, so the next
    // period is measured from the latest touch of the peak.
    if (equity >= peak) {
      if (open) {
        open->recovery_time = close_time;
        periods.push_back(*open);
        open.reset();
      }
      peak = equity;
      peak_time = close_time;
    } else {
      const double depth = peak - equity;
      // Opened with zero depth so that the comparison below fills in the first trough at once.
      if (!open) open = Period{peak_time, close_time, std::nullopt, peak, 0.0, 0.0};
      // Strictly deeper, so of two equal lows the earlier one stays the trough.
      if (depth > open->depth_abs) {
        open->depth_abs = depth;
        open->depth_pct = pct_of(peak, equity);
        open->trough_time = close_time;
      }
    }
    const double dd_abs = peak - equity;
    const double dd_pct = pct_of(peak, equity);
    // The two maxima are tracked apart because they can come from different trades: 500 lost from
    // 1000 is 50%, 2000 lost from 10000 only 20%.
    max_abs = std::fmax(max_abs, dd_abs);
    max_pct = std::fmax(max_pct, dd_pct);
    current_pct = dd_pct;
    if (dd_pct > stride_worst) {
      stride_worst = dd_pct;
      stride_time = close_time;
    }
    // The last trade also ends a stride, so a short remainder still gets its point. The point
    // carries the time of its deepest trade, not of the stride's end.
    if ((i + 1) % stride == 0 || i + 1 == trades.size()) {
      underwater.push_back(
          {{"time", format_utc(stride_time)},
           {"drawdown_pct", json_number(stride_worst > 0.0 ? -stride_worst : 0.0)}});
      stride_worst = -1.0;
    }
  }
  // A period still open at the end is listed too, without a recovery time.
  if (open) periods.push_back(*open);

  const std::int64_t last_time = trades.empty() ? 0 : trades.close_time.back();
  double sum_pct = 0.0, longest_days = 0.0;
  Json list = Json::array();
  // Periods of equal depth stay in time order.
  std::stable_sort(periods.begin(), periods.end(),
                   [](const Period& a, const Period& b) { return a.depth_abs > b.depth_abs; });
  for (std::size_t k = 0; k < periods.size(); ++k) {
    const Period& p = periods[k];
    // An unrecovered period runs to the last close. The length counts from the peak, not from the
    // first losing close.
    const std::int64_t end = p.recovery_time.value_or(last_time);
    const double days = static_cast<double>(end - p.peak_time) / 86400.0;
    longest_days = std::fmax(longest_days, days);
    sum_pct += p.depth_pct;
    // Skips only the row; the loop goes on so that the longest and the average still cover every
    // period.
    if (k >= max_periods) continue;
    Json row = {
        {"peak_time", format_utc(p.peak_time)},  {"trough_time", format_utc(p.trough_time)},
        {"depth_abs", json_number(p.depth_abs)}, {"depth_pct", json_number(p.depth_pct)},
        {"duration_days", json_number(days)},    {"recovered", p.recovery_time.has_value()}};
    if (p.recovery_time) row["recovery_time"] = format_utc(*p.recovery_time);
    list.push_back(std::move(row));
  }
  return Json{{"max_drawdown_abs", json_number(max_abs)},
              {"max_drawdown_pct", json_number(max_pct)},
              {"avg_drawdown_pct",
               json_number(periods.empty() ? 0.0 : sum_pct / static_cast<double>(periods.size()))},
              {"longest_drawdown_days", json_number(longest_days)},
              {"current_drawdown_pct", json_number(current_pct)},
              {"drawdown_count", periods.size()},
              {"underwater", std::move(underwater)},
              {"drawdowns", std::move(list)}};
}

}  // namespace kovra::engine::analysis
