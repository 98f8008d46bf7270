// Position size against result: trades at or above the upper quartile of lots ("heavy")
// against the rest, the least-squares line of net profit on lots, and fixed lot-size bands.
#include <algorithm>
#include <cmath>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Tests whether larger positions did better or worse than smaller ones. lot_pnl_scatter takes the
// upper-quartile threshold from a sorted copy of the lots, then walks the frame once for the means
// and once to fill the heavy and light tallies, the size bands and the regression sums. The heavy
// and light tallies alone choose the verdict. Each band holds an exclusive upper bound, and a
// trade goes to the first band whose bound exceeds its lots.
struct Band {
  double below;
  const char* label;
};
// Bounds must ascend and end in infinity, or the scan for a band could pick the wrong one or run
// past the table. A trade of exactly 0.1 lots belongs to "0.1-0.5".
constexpr Band kBands[] = {{0.05, "< 0.05"}, {0.1, "0.05-0.1"}, {0.5, "0.1-0.5"},
                           {1.0, "0.5-1"},   {5.0, "1-5"},      {INFINITY, ">= 5"}};

}  // namespace

Json lot_pnl_scatter(const DailyFrame& d, std::int64_t scatter_limit) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  // Sorting works on a copy because the frame's lots must stay aligned with profit_net.
  std::vector<double> lots(f.lots.begin(), f.lots.end());
  // One non-finite size rejects the whole analysis: NaN would break the ordering std::sort relies
  // on, and an infinite size would never fall below the last band's bound.
  for (double l : lots) {
    if (!std::isfinite(l))
      return unavailable(message(MessageCode::DailyLotInvalid, "部分交易没有有效的手数。"));
  }
  std::sort(lots.begin(), lots.end());
  // A trade exactly at the threshold counts as heavy, so if every trade has 0.1 lots, all are
  // heavy and light stays empty.
  const double threshold = quantile_sorted(lots, 0.75);

  Tally heavy, light, bands[std::size(kBands)];
  // Least squares over centred sums (one pass for the means, one for the moments).
  double mx = 0.0, my = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    mx += f.lots[i];
    my += f.profit_net[i];
  }
  const double n = static_cast<double>(f.size());
  mx /= n;
  my /= n;
  double sxx = 0.0, sxy = 0.0, syy = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double x = f.lots[i], y = f.profit_net[i];
    (x >= threshold ? heavy : light).add(y);
    // For 0.5 lots the scan passes 0.05, 0.1 and 0.5 and stops at 1.0, the "0.5-1" band.
    std::size_t b = 0;
    while (x >= kBands[b].below) ++b;
    bands[b].add(y);
    sxx += (x - mx) * (x - mx);
    sxy += (x - mx) * (y - my);
    syy += (y - my) * (y - my);
  }
  Json out = {{"available", true}, {"heavy_threshold", json_number(threshold)}};
  if (heavy.count > 0) out["heavy_stats"] = heavy.pack();
  // The key is left out when no trade lies below the threshold, so readers of the output must
  // allow for its absence.
  if (light.count > 0) out["light_stats"] = light.pack();
  // Lots that are all the same have no spread to regress on; their centred sum of squares is
  // only rounding left over from the mean.
  const bool lots_vary = lots.front() < lots.back();
  // Two points always fit a line exactly, so at least three trades are required; otherwise the
  // regression key is absent.
  if (f.size() >= 3 && lots_vary && sxx > 0) {
    // Lots 1, 2, 3 with profits 10, 20, 60 have means 2 and 30, so sxx is 2 and sxy is 50. The
    // slope is 25, the intercept 30 - 25 * 2 = -20, and with syy at 1400 the r_squared is about
    // 0.89.
    const double slope = sxy / sxx;
    out["regression"] = {{"slope", json_number(slope)},
                         {"intercept", json_number(my - slope * mx)},
                         {"r_squared", json_number(syy > 0 ? sxy * sxy / (sxx * syy) : 0.0)}};
  }
  Json buckets = Json::array();
  for (std::size_t b = 0; b < std::size(kBands); ++b) {
    // Bands without trades are dropped, so the position of a bucket does not identify its band;
    // the label does.
    if (bands[b].count == 0) continue;
    buckets.push_back(Json{{"label", kBands[b].label},
                           {"count", bands[b].count},
                           {"win_rate", json_number(bands[b].win_rate())},
                           {"avg_pnl", json_number(bands[b].avg())},
                           {"total_pnl", json_number(bands[b].sum)}});
  }
  out["buckets"] = std::move(buckets);
  Json scatter = Json::array();
  // Samples row indices over the whole frame, keeping lots and profit paired. The limit must not
  // be negative because of the unsigned cast.
  for (std::size_t i : evenly_spaced(f.size(), static_cast<std::size_t>(scatter_limit))) {
    scatter.push_back(Json{{"lots", json_number(f.lots[i])},
                           {"pnl", json_number(f.profit_net[i])},
                           {"is_winner", f.profit_net[i] > 0}});
  }
  out["scatter"] = std::move(scatter);

  std::optional<Message> verdict, advice;
  const std::string lots_text = number_text(threshold, 2);
  if (heavy.count > 0 && light.count > 0) {
    // An average loss on heavy trades is checked before the win rates, so it decides the verdict
    // when both conditions hold. A light average of exactly zero counts as not losing.
    if (heavy.avg() < 0 && light.avg() >= 0) {
      verdict = bad_note(
          MessageCode::DailyLotHeavyLosing,
          "重仓（≥ " + lots_text + " 手）平均亏损（" + money_text(heavy.avg(), true) +
              "），而轻仓没有亏损。",
          {{"threshold_lots", json_number(threshold)}, {"heavy_signed", json_number(heavy.avg())}});
      advice = message(MessageCode::DailyLotHeavyLosingAdvice,
                       "只在有交易记录支持的形态上加仓；在此之前限制手数。");
    } else if (heavy.win_rate() + 10.0 < light.win_rate()) {
      // The gap must exceed ten percentage points: 45 against 56 qualifies, 45 against 55 does
      // not.
      verdict = message(MessageCode::DailyLotHeavyWinLess,
                        "重仓胜率较低（" + pct_text(heavy.win_rate()) + " 对 " +
                            pct_text(light.win_rate()) + "）。",
                        {{"heavy_pct", json_number(heavy.win_rate())},
                         {"light_pct", json_number(light.win_rate())}});
      advice = message(MessageCode::DailyLotHeavyWinLessAdvice,
                       "检查加大仓位是出于把握，还是为了追回亏损。");
    } else {
      verdict = good_note(
          MessageCode::DailyLotAlike,
          "重仓与轻仓表现相近：平均 " + money_text(heavy.avg(), true) + " 对 " +
              money_text(light.avg(), true) + "。",
          {{"heavy_signed", json_number(heavy.avg())}, {"light_signed", json_number(light.avg())}});
    }
  } else {
    verdict = message(MessageCode::DailyLotSameSize, "所有交易使用相同手数（" + lots_text + "）。",
                      {{"threshold_lots", json_number(threshold)}});
  }
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

// Fits lot_pnl_scatter to the signature used as the template argument of daily::clocked below.
Json lots_run(const daily::DailyFrame& d, std::int64_t limit) {
  return daily::lot_pnl_scatter(d, limit);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_lot_pnl) {
  return {{"daily.lot_pnl_scatter",
           methods::over_selection(daily::scatter_limit, daily::clocked<std::int64_t, lots_run>),
           linear_bench(R"({"scatter_limit": 1000})")}};
}

}  // namespace kovra::engine::analysis
