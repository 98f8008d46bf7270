// How often the day's loss broke a daily loss limit set in percent of the initial balance
// ("retail.daily_risk_budget").
#include "analysis/daily_risk_budget.hpp"

#include <algorithm>

#include "analysis/analysis_rows.hpp"
#include "analysis/retail_figures.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Shared by the best and worst day, so both have the same two keys.
Json day_of(std::int64_t day, double pnl) {
  return {{"date", format_day(day)}, {"pnl", json_number(pnl)}};
}

}  // namespace

// Turns the percentage into one fixed amount and compares the loss of each trading day with it.
// The limit does not follow the balance as results build up. The settings go into the result
// first, so the reply without trades carries them as well.
Json daily_risk_budget(const store::TradeFrame& f, double initial_balance,
                       double daily_loss_limit_pct) {
  // An initial balance of 10000 and a limit of 3 percent give 300. This amount also divides
  // budget_usage below, so it has to be non-zero for that ratio to mean something.
  const double limit = initial_balance * daily_loss_limit_pct / 100.0;
  Json out{{"limit_amount", json_number(limit)},
           {"daily_loss_limit_pct", json_number(daily_loss_limit_pct)},
           {"initial_balance", json_number(initial_balance)}};
  if (f.empty()) {
    out["available"] = false;
    out["reason"] = "no_trades";
    return out;
  }
  const DailyPnl daily = daily_pnl(f);
  Json days = Json::array();
  std::size_t trading = 0, breaches = 0, run = 0, longest = 0, best = 0, worst = 0;
  // Both best and worst start at index 0 as placeholders. This flag makes the first trading day
  // replace them without a comparison.
  bool first = true;
  for (std::size_t i = 0; i < daily.days.size(); ++i) {
    // Days without trades are neither listed nor counted, and they do not interrupt a run of
    // breaches.
    if (daily.trades[i] == 0) continue;
    const double pnl = daily.pnl[i];
    // A winning or flat day has a loss of 0, so its budget usage is 0 instead of negative.
    const double loss = pnl < 0.0 ? -pnl : 0.0;
    // Strictly above: with a limit of 300, a loss of 300 keeps within it and 300.01 breaks it.
    const bool breached = loss > limit;
    ++trading;
    if (breached) {
      ++breaches;
      // The run is raised before it is compared, so a single breach already gives a longest run of
      // 1.
      longest = std::max(longest, ++run);
    } else {
      run = 0;
    }
    // On equal results the earlier day stays, for the worst day as well.
    if (first || pnl > daily.pnl[best]) best = i;
    if (first || pnl < daily.pnl[worst]) worst = i;
    first = false;
    // Both figures are plain ratios, not percentages. A loss of 450 on 10000 with a limit of 300
    // gives -0.045 of the initial balance and a usage of 1.5.
    days.push_back({{"date", format_day(daily.days[i])},
                    {"pnl", json_number(pnl)},
                    {"pct_of_initial", json_number(pnl / initial_balance)},
                    {"budget_usage", json_number(loss / limit)},
                    {"breached", breached}});
  }
  out["available"] = true;
  // The rate is a fraction of trading days: 2 breaches in 8 days give 0.25. Its divisor relies on
  // a frame with trades yielding at least one trading day, which is why the empty frame returns
  // earlier.
  out["stats"] = {{"breach_days", breaches},
                  {"trading_days", trading},
                  {"breach_rate", static_cast<double>(breaches) / static_cast<double>(trading)},
                  {"consecutive_breach_max", longest},
                  {"best_day", day_of(daily.days[best], daily.pnl[best])},
                  {"worst_day", day_of(daily.days[worst], daily.pnl[worst])}};
  out["daily_pnl"] = std::move(days);
  return out;
}

Result<double> daily_loss_limit_setting(const Json& p) {
  // The lower bound matters because a limit of 0 percent would make the divisor of budget_usage
  // zero.
  return methods::number_above(p, "daily_loss_limit_pct", 3.0, 0.0, 100.0);
}

KOVRA_ANALYSIS_ROWS_AT(daily_risk_budget, retail, 5) {
  return {{"retail.daily_risk_budget",
           methods::over_selection(daily_loss_limit_setting,
                                   [](const AnalysisData& d, double pct) -> Result<Json> {
                                     return daily_risk_budget(d.frame(), d.initial_balance, pct);
                                   }),
           linear_bench(R"({"daily_loss_limit_pct": 3.0})")}};
}

}  // namespace kovra::engine::analysis
