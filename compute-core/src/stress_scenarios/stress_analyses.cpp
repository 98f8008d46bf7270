// The correlation breakdown, the margin-call forecast and the liquidity drought.
#include "stress_scenarios/stress_analyses.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/equity_floor.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::stress_scenarios {
namespace {

// Runs three separate what-if estimates over profit figures: all symbols falling together, one
// extreme day against a margin-call line, and higher trading costs. Each one bounds its balance or
// multipliers first, so that odd input cannot cause a division by zero or a negative cost, and
// answers with an unavailable result when it has no data. Amounts are calculated unrounded and
// rounded only as they are written. Simulated losses are negative, while extra costs are positive.
Json r2(double x) { return json_f64(round2_away(x)); }
Json r4(double x) { return json_f64(round4_away(x)); }

// Gives the sort below a number to compare even where a field holds none.
double number_or_zero(const Json& v) { return v.is_number() ? v.get<double>() : 0.0; }

}  // namespace

Json analyze_correlation_breakdown(const std::optional<DailyBySymbol>& symbols, double initial,
                                   double factor) {
  if (!symbols || symbols->empty()) return unavailable_result("no_daily_data");
  const double b = std::max(initial, 1.0);
  double total = 0.0;
  std::vector<Json> entries;
  for (const auto& [symbol, series] : *symbols) {
    // A series of fewer than five days is left out, and so does not count among the symbols
    // reported.
    if (series.size() < 5) continue;
    const double sigma = std_dev(series, 1);
    // One non-finite deviation would spoil the total for all symbols.
    if (!std::isfinite(sigma)) continue;
    const double loss = -sigma * factor;
    // Adding the losses directly is what models a correlation of +1, as no symbol offsets another.
    // With a factor of 3, deviations of 200 and 100 give -600 and -300, together -900.
    total += loss;
    const double mean = sum_left(series) / static_cast<double>(series.size());
    entries.push_back({{"symbol", symbol},
                       {"daily_std", r4(sigma)},
                       {"daily_mean", std::isfinite(mean) ? r4(mean) : Json(0.0)},
                       {"n_days", series.size()},
                       {"crisis_loss", r2(loss)}});
  }
  if (entries.empty()) return unavailable_result("not_enough_daily_data");
  // Losses are negative, so ascending order puts the heaviest first. The sort compares the rounded
  // figures, and symbols that tie keep the order of the input.
  std::stable_sort(entries.begin(), entries.end(), [](const Json& a, const Json& b) {
    return number_or_zero(a["crisis_loss"]) < number_or_zero(b["crisis_loss"]);
  });
  const double pct = total / b * 100.0;
  // Taken before the entries are moved into the result.
  const std::size_t count = entries.size();
  return Json{{"available", true},
              {"n_symbols", count},
              {"crisis_factor", factor},
              {"total_simulated_loss_usd", r2(total)},
              {"total_simulated_loss_pct", r2(pct)},
              {"by_symbol", std::move(entries)},
              {"advice", fill_template("假设危机时全部 {} 个品种相关性 → +1 同向 1σ 下跌, "
                                       "账户单日损失估计 ${} ({}%).",
                                       {uint_text(count), num_text_fixed(total, 0),
                                        num_text_fixed(pct, 1)})}};
}

Json forecast_margin_call(std::span<const double> pnl, std::span<const double> daily,
                          double initial, double leverage, double level) {
  const std::size_t n = pnl.size();
  if (n == 0) return unavailable_result("no_data");
  const double lev = std::max(leverage, 1.0);
  // The level is a percentage of the opening balance and is held within 0 to 100.
  const double lvl = std::min(std::max(level, 0.0), 100.0);
  const double b = std::max(initial, 1.0);
  double equity = b, peak = b, worst = 0.0;
  for (double p : pnl) {
    equity += p;
    peak = std::max(peak, equity);
    const std::optional<double> fall = drawdown_fraction(peak, equity);
    // Where no fraction can be measured the point counts as no drawdown. A measured fraction of
    // 0.25 becomes -25, so the worst value is the lowest one and never rises above zero.
    const double dd = fall ? -(*fall * 100.0) : 0.0;
    if (dd < worst) worst = dd;
  }
  double sigma = 0.0;
  // Daily totals are preferred once there are two of them. Otherwise the spread of single trades
  // stands in for a day, and a lone trade leaves sigma at zero.
  if (daily.size() >= 2) {
    sigma = std_dev(daily, 1);
  } else if (n != 1) {
    sigma = std_dev(pnl, 1);
  }
  if (!std::isfinite(sigma)) sigma = 0.0;
  const double loss = -3.0 * sigma;
  // Kept apart from the floored value because the margin-call test needs it. With a balance of
  // 1000 and a sigma of 400 the day ends at -200, which is below a threshold of 0, while the
  // floored 0 would not be.
  const double after_day = b + loss;
  // Such a day ends an account it would take below zero with nothing left.
  const double after = std::max(after_day, 0.0);
  const double after_pct = after / b * 100.0;
  const double threshold = b * lvl / 100.0;
  // Compares the past drawdown with the level itself. At a level of 50, a depth of 20 is low, 30
  // is medium and 50 is high, since both tests are strict.
  const double half = 0.5 * lvl, depth = -worst;
  std::string_view risk = "high", verdict = "保证金风险高 (历史 MDD 已接近爆仓线)";
  if (half > depth) {
    risk = "low";
    verdict = "保证金风险低";
  } else if (lvl > depth) {
    risk = "medium";
    verdict = "保证金风险中等";
  }
  return Json{
      {"available", true},
      {"initial_balance", b},
      {"leverage", lev},
      {"margin_call_level_pct", lvl},
      {"historical_max_drawdown_pct", r2(worst)},
      {"daily_std_usd", r2(sigma)},
      {"extreme_day_loss_usd_3sigma", r2(loss)},
      {"equity_after_3sigma_day", r2(after)},
      {"equity_pct_after_3sigma", r2(after_pct)},
      {"margin_call_threshold_usd", r2(threshold)},
      {"would_trigger_margin_call", threshold > after_day},
      {"risk_level", risk},
      {"verdict", verdict},
      {"advice", fill_template("以 {}× 杠杆和 {}% Margin Call 线计算: 历史最大回撤 {}%, 极端日 "
                               "(-3σ) 损失约 ${}, 账户余额将变为 ${} ({}%).",
                               {num_text(lev), num_text(lvl), num_text_fixed(worst, 1),
                                num_text_fixed(-loss, 0), num_text_fixed(after, 0),
                                num_text_fixed(after_pct, 1)})}};
}

Json analyze_liquidity_drought(std::span<const double> pnl, std::span<const double> commission,
                               double spread, double slippage) {
  const std::size_t n = pnl.size();
  if (n == 0) return unavailable_result("no_data");
  // The floors of 1 and 0 mean that the scenario can only add cost.
  const double m = std::max(spread, 1.0);
  const double s = std::max(slippage, 0.0);
  double extra_spread = 0.0, total = 0.0, extra_slippage = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // Only a negative commission is a cost, and half of it serves as the base for the spread: -4
    // with a multiplier of 3 adds 2 * 2 = 4. Trades beyond the end of the commission column add
    // nothing here.
    const double base =
        i < commission.size() && commission[i] < 0.0 ? std::fabs(commission[i]) * 0.5 : 0.0;
    extra_spread += base * (m - 1.0);
    total += pnl[i];
    // Slippage is a percentage of the absolute result, so winners and losers both pay: -200 at 5%
    // costs 10.
    extra_slippage += std::fabs(pnl[i]) * s / 100.0;
  }
  const double extra = extra_slippage + extra_spread;
  const double simulated = total - extra;
  // Measured against the absolute total, which keeps the percentage positive for a losing account:
  // 20 extra on -400 is 5%. A total of zero has no such ratio and reports 0.
  const double impact = total != 0.0 ? extra / std::fabs(total) * 100.0 : 0.0;
  return Json{
      {"available", true},
      {"spread_multiplier", m},
      {"slippage_pct_per_trade", s},
      {"n_trades", n},
      {"extra_spread_cost_usd", r2(extra_spread)},
      {"extra_slippage_cost_usd", r2(extra_slippage)},
      {"total_extra_cost_usd", r2(extra)},
      {"original_total_pnl", r2(total)},
      {"simulated_total_pnl", r2(simulated)},
      {"impact_pct", r2(impact)},
      {"advice",
       fill_template("流动性枯竭情景 (点差×{}, 滑点 {}%/笔) 会额外吞噬 ${} ({}% of "
                     "|原盈亏|), 净盈亏从 ${} 变为 ${}.",
                     {num_text(m), num_text(s), num_text_fixed(extra, 2), num_text_fixed(impact, 1),
                      num_text_fixed(total, 2), num_text_fixed(simulated, 2)})}};
}

}  // namespace kovra::compute::stress_scenarios
