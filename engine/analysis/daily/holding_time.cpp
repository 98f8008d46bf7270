// How long winners and losers are held (minutes from open to close), and the ratio of the
// losers' mean holding time to the winners'.
#include <algorithm>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Splits trades into winners and losers by net profit and compares how long each side was held.
// holding_time_split gathers the minutes and profit of each side and hands them to hold_pack,
// which sorts the vector in place because the quantiles, minimum and maximum are read from
// ascending order. An empty side comes back with only a zero count. The ratio is then computed
// from the two packed means and selects the verdict.
Json hold_pack(std::vector<double>& minutes, double pnl_sum) {
  std::sort(minutes.begin(), minutes.end());
  const auto n = minutes.size();
  double sum = 0.0;
  for (double m : minutes) sum += m;
  if (n == 0) return Json{{"count", 0}};
  return Json{{"count", n},
              {"avg_minutes", json_number(sum / static_cast<double>(n))},
              {"median_minutes", json_number(quantile_sorted(minutes, 0.5))},
              {"p25", json_number(quantile_sorted(minutes, 0.25))},
              {"p75", json_number(quantile_sorted(minutes, 0.75))},
              {"min_minutes", json_number(minutes.front())},
              {"max_minutes", json_number(minutes.back())},
              {"avg_pnl", json_number(pnl_sum / static_cast<double>(n))}};
}

}  // namespace

Json holding_time_split(const DailyFrame& d, std::int64_t scatter_limit) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  std::vector<double> win_minutes, loss_minutes;
  double win_pnl = 0.0, loss_pnl = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double p = f.profit_net[i];
    // Trades with exactly zero profit join neither side, yet still count in n_trades and can
    // appear in the scatter.
    if (p > 0) {
      win_minutes.push_back(d.hold_minutes(i));
      win_pnl += p;
    } else if (p < 0) {
      loss_minutes.push_back(d.hold_minutes(i));
      loss_pnl += p;
    }
  }
  // Packing reorders the minutes but keeps their number, so the emptiness tests below still hold.
  Json winners = hold_pack(win_minutes, win_pnl);
  Json losers = hold_pack(loss_minutes, loss_pnl);
  Json ratio = nullptr;
  // Emptiness is tested first because an empty side has no avg_minutes to read. A winners' mean of
  // zero is refused as it would be the divisor.
  if (!win_minutes.empty() && !loss_minutes.empty() && winners["avg_minutes"].is_number() &&
      winners["avg_minutes"].get<double>() > 0) {
    // Losers held 90 minutes on average against 60 for winners give 1.5, which falls in the middle
    // verdict below.
    ratio = json_number(losers["avg_minutes"].get<double>() / winners["avg_minutes"].get<double>());
  }
  std::optional<Message> verdict, advice;
  // A null ratio means that a side was empty or that the winners' mean was zero or not a number.
  if (ratio.is_null()) {
    verdict = message(MessageCode::DailyHoldingNoCompare,
                      "盈利单与亏损单无法比较：一方没有交易或没有持仓时间。");
  } else {
    const double r = ratio.get<double>();
    const std::string times = number_text(r, 2);
    const Json figures = {{"ratio", ratio}};
    // The bounds are inclusive: exactly 2.0 gets the strongest verdict and exactly 1.3 the milder
    // one.
    if (r >= 2.0) {
      verdict = bad_note(MessageCode::DailyHoldingMuchLonger,
                         "亏损单的持仓时间是盈利单的 " + times + " 倍。", figures);
      advice = message(MessageCode::DailyHoldingMuchLongerAdvice,
                       "入场前先定好亏损单的离场点，并严格执行止损。");
    } else if (r >= 1.3) {
      verdict = message(MessageCode::DailyHoldingLonger,
                        "亏损单的持仓时间略长于盈利单（" + times + " 倍）。", figures);
      advice = message(MessageCode::DailyHoldingLongerAdvice,
                       "留意是否在等亏损单回本；与计划的持仓时间对比。");
    } else {
      verdict = good_note(MessageCode::DailyHoldingBalanced,
                          "亏损单的持仓时间不长于盈利单（" + times + " 倍）。", figures);
    }
  }
  Json scatter = Json::array();
  // Points come from the frame rather than the sorted minutes, which no longer line up with their
  // profits. The limit must not be negative, since the cast would turn it into a huge count.
  for (std::size_t i : evenly_spaced(f.size(), static_cast<std::size_t>(scatter_limit))) {
    scatter.push_back(Json{{"hold_minutes", json_number(d.hold_minutes(i))},
                           {"pnl", json_number(f.profit_net[i])}});
  }
  // The packs are moved out here, so anything that reads winners or losers has to come earlier.
  Json out = {{"available", true},
              {"winners", std::move(winners)},
              {"losers", std::move(losers)},
              {"ratio_loser_to_winner", ratio},
              {"scatter", std::move(scatter)},
              {"n_trades", f.size()}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

// Gives the analysis the plain two-argument form that is passed to daily::clocked as a template
// argument.
Json holding_run(const daily::DailyFrame& d, std::int64_t limit) {
  return daily::holding_time_split(d, limit);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_holding_time) {
  return {{"daily.holding_time_split",
           methods::over_selection(daily::scatter_limit, daily::clocked<std::int64_t, holding_run>),
           linear_bench(R"({"scatter_limit": 1000})")}};
}

}  // namespace kovra::engine::analysis
