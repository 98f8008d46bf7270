// Results of the last 30 and 90 days (ending now, by close time) against the window before.
#include <cmath>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Window lengths in days. The output has one entry per length, in this order.
constexpr std::int64_t kWindows[] = {30, 90};
// Upper limit asked of evenly_spaced for the spark line. The leading zero point is added on top of
// it.
constexpr std::size_t kSparkPoints = 200;

}  // namespace

// Scans the whole frame once per window length and sorts each close time into the current window,
// the one before it, or neither. The current window feeds the tally, the gross sums and the
// running total for the spark line, and the earlier one feeds just the comparison figures.
Json rolling_trend(const DailyFrame& d) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  Json windows = Json::array();
  for (const std::int64_t days : kWindows) {
    const std::int64_t from = d.now - days * 86400;
    // The earlier window has the same length and ends where the current one starts. For 30 days it
    // runs from 60 to 30 days before now.
    const std::int64_t prior_from = from - days * 86400;
    Tally cur, prev;
    double gross_win = 0.0, gross_loss = 0.0;
    std::vector<double> cum;
    // The frame is in close order, so the window is its tail.
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::int64_t c = f.close_time[i];
      const double p = f.profit_net[i];
      // Open at the start and closed at the end, so a trade closing exactly at from falls in the
      // earlier window and is not counted twice. Trades closing after now are left out.
      if (c > from && c <= d.now) {
        cur.add(p);
        if (p > 0) gross_win += p;
        // Subtracting a negative result keeps gross_loss positive, so the ratio below comes out
        // positive.
        if (p < 0) gross_loss -= p;
        // Must follow cur.add, so that the point includes this trade.
        cum.push_back(cur.sum);
      } else if (c > prior_from && c <= from) {
        prev.add(p);
      }
    }
    // Risk/reward: the average win over the average loss (the payoff ratio).
    Json avg_rr = nullptr;
    // Without both a win and a loss the ratio has no meaning and stays null. Wins of 100 and 50
    // average 75, losses of 30 and 20 average 25, and the ratio is 3.
    if (cur.wins > 0 && cur.losses > 0 && gross_loss > 0) {
      avg_rr = json_number((gross_win / static_cast<double>(cur.wins)) /
                           (gross_loss / static_cast<double>(cur.losses)));
    }
    Json spark = Json::array();
    // The line starts from zero so that the first trade shows as a move. A window without trades
    // keeps an empty list.
    if (!cum.empty()) spark.push_back(Json{{"cum_pnl", 0.0}});
    for (std::size_t k : evenly_spaced(cum.size(), kSparkPoints)) {
      spark.push_back(Json{{"cum_pnl", json_number(cum[k])}});
    }
    // The trend divides by the absolute earlier result so that its sign shows the direction of
    // change. Going from -100 to 150 gives 250 / 100, or +250 percent, where a signed divisor
    // would give -250. An earlier sum of zero gives null.
    windows.push_back(Json{
        {"window_days", days},
        {"trades", cur.count},
        {"net_pnl", json_number(cur.sum)},
        {"win_rate", json_number(cur.win_rate())},
        {"avg_rr", avg_rr},
        {"prev_net_pnl", json_number(prev.sum)},
        {"prev_trades", prev.count},
        {"trend_vs_prev_pct", prev.sum != 0.0
                                  ? json_number((cur.sum - prev.sum) / std::fabs(prev.sum) * 100.0)
                                  : Json(nullptr)},
        {"spark", std::move(spark)}});
  }
  return Json{{"available", true}, {"as_of", local_time_text(d.now, 0)}, {"windows", windows}};
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

KOVRA_ANALYSIS_ROWS(daily_rolling_trend) {
  return {{"daily.rolling_trend", methods::over_selection(daily::plain<daily::rolling_trend>),
           linear_bench()}};
}

}  // namespace kovra::engine::analysis
