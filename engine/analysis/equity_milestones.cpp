// Progress of the closed-trade balance toward a target amount, the recent pace and the straight
// line from that pace to the target ("retail.equity_milestones").
#include "analysis/equity_milestones.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/analysis_rows.hpp"
#include "analysis/retail_figures.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// The longest estimate given as a date: beyond it the line says nothing useful.
constexpr double kMaxDaysAhead = 365.0 * 1000.0;

// Holds one milestone's outcome. The JSON null in at stays both for an amount not yet reached and
// for one the initial balance already covers; reached tells the two apart.
struct Reached {
  bool reached = false;
  Json at = nullptr;
};

// When the closed balance first reached each amount.
std::vector<Reached> reached_amounts(const store::TradeFrame& f, double initial,
                                     const std::vector<double>& amounts) {
  // One slot per amount, in the same order, because equity_milestones reads amounts, steps and
  // results by the same index.
  std::vector<Reached> out(amounts.size());
  // Counts the amounts still to be reached, so the trade loop can stop as soon as it falls to
  // zero.
  std::size_t open = 0;
  for (std::size_t k = 0; k < amounts.size(); ++k) {
    // An amount equal to the initial balance counts as reached. If the goal lies below the initial
    // balance, every positive step gives an amount below it too and is settled here.
    if (initial >= amounts[k])
      out[k].reached = true;
    else
      ++open;
  }
  double balance = initial;
  for (std::size_t i = 0; i < f.size() && open > 0; ++i) {
    // Trades are added in frame order, so the dates are first crossings only if the frame runs by
    // close time.
    balance += f.profit_net[i];
    for (std::size_t k = 0; k < amounts.size(); ++k) {
      // A reached amount is skipped for good, so a later fall of the balance neither clears it nor
      // moves its date. One large win can settle several amounts on the same close.
      if (out[k].reached || balance < amounts[k]) continue;
      out[k] = {true, format_day(epoch_day(f.close_time[i]))};
      --open;
    }
  }
  return out;
}

}  // namespace

Json equity_milestones(const store::TradeFrame& f, const MilestoneSettings& s) {
  Json out{{"initial_balance", json_number(s.initial_balance)},
           {"goal_amount", json_number(s.goal_amount)}};
  if (f.empty()) {
    out["available"] = false;
    out["reason"] = "no_trades";
    return out;
  }
  double net = 0.0;
  for (const double p : f.profit_net) net += p;
  // Sums the whole frame, not just the pace window, on top of the initial balance.
  const double current = s.initial_balance + net;
  const double to_go = s.goal_amount - current;
  const double span = s.goal_amount - s.initial_balance;
  // With 10000 initially, a goal of 20000 and 12500 now, this is 2500 / 10000 = 0.25. It goes
  // below 0 after a net loss and above 1 past the goal. The span test avoids dividing by zero when
  // the goal equals the initial balance.
  const double progress =
      span > 0.0 ? (current - s.initial_balance) / span : (to_go <= 0.0 ? 1.0 : 0.0);

  const std::int64_t last_day = epoch_day(f.close_time.back());
  const std::int64_t first_day = epoch_day(f.close_time.front());
  // Both ends count, hence the + 1: with last_day 100 and 30 days the window runs from day 71 to
  // day 100.
  const std::int64_t window_start = last_day - s.window_days + 1;
  double window_pnl = 0.0;
  for (std::size_t i = f.size(); i-- > 0;) {
    // Walking back from the last close, the first older one ends the loop. This relies on
    // ascending close times, as do front() and back() above.
    if (epoch_day(f.close_time[i]) < window_start) break;
    window_pnl += f.profit_net[i];
  }
  // A short history is divided by its own length: closes on days 91 to 100 give 10 days, not 30.
  // The + 1 keeps the divisor at 1 or more when all trades close on one day.
  const std::int64_t days = std::min<std::int64_t>(s.window_days, last_day - first_day + 1);
  const double per_day = window_pnl / static_cast<double>(days);

  Json eta;
  if (to_go <= 0.0) {
    eta = {{"already_reached", true}, {"achievable", true}, {"days_remaining", 0}};
  } else if (per_day > 0.0 && std::isfinite(per_day)) {
    // Rounded up to whole days: 1000 to go at 30 a day is 33.3, so 34.
    const double remaining = std::ceil(to_go / per_day);
    eta = {{"already_reached", false}, {"achievable", true}, {"days_remaining", remaining}};
    // The bound also keeps the cast to int64 in range; past it days_remaining is given without a
    // date.
    if (remaining <= kMaxDaysAhead) {
      eta["estimated_date"] = format_day(last_day + static_cast<std::int64_t>(remaining));
    }
  } else {
    eta = {{"already_reached", false}, {"achievable", false}, {"days_remaining", nullptr}};
  }

  std::vector<double> amounts;
  // Step 0.25 of a span of 10000 on 10000 gives 12500; steps above 1 give amounts past the goal.
  for (const double step : s.steps) amounts.push_back(s.initial_balance + step * span);
  const std::vector<Reached> reached = reached_amounts(f, s.initial_balance, amounts);
  Json milestones = Json::array();
  for (std::size_t k = 0; k < amounts.size(); ++k) {
    milestones.push_back({{"amount", json_number(amounts[k])},
                          {"step", json_number(s.steps[k])},
                          {"reached", reached[k].reached},
                          {"reached_at", reached[k].at}});
  }
  out["available"] = true;
  out["n_trades"] = f.size();
  out["current_equity"] = json_number(current);
  out["to_go"] = json_number(to_go);
  out["progress_pct"] = json_number(progress);
  out["pace"] = {{"window_days", s.window_days},
                 {"pnl_in_window", json_number(window_pnl)},
                 {"days_in_window", days},
                 {"pnl_per_day", json_number(per_day)}};
  out["eta"] = std::move(eta);
  out["milestones"] = std::move(milestones);
  return out;
}

namespace {

constexpr std::size_t kMaxMilestones = 20;

struct MilestoneCall {
  std::optional<double> goal;  // twice the initial balance when not given
  MilestoneSettings settings;
};

Result<MilestoneCall> milestone_call(const Json& p) {
  MilestoneCall c;
  const auto goal = p.find("goal_amount");
  if (goal != p.end() && !goal->is_null()) {
    KOVRA_TRY(const double g, methods::number_above(p, "goal_amount", 0.0, 0.0, 1e15));
    c.goal = g;
  }
  KOVRA_TRY(const std::string period,
            methods::one_of(p, "period", "month", {"month", "quarter", "year"}));
  // The three names passed to one_of are the only cases, so the last arm stands for year.
  c.settings.window_days = period == "month" ? 30 : period == "quarter" ? 91 : 365;
  const auto steps = p.find("milestone_steps");
  if (steps != p.end() && !steps->is_null()) {
    if (!steps->is_array() || steps->empty() || steps->size() > kMaxMilestones) {
      return invalid_params("milestone_steps must be a list of 1 to " +
                            std::to_string(kMaxMilestones) + " numbers");
    }
    // The defaults go first, otherwise the caller's steps would be added to them.
    c.settings.steps.clear();
    for (const Json& v : *steps) {
      // The range is tested as a negated condition, so a value that compares false, such as NaN,
      // is refused as well.
      if (!v.is_number() || !(v.get<double>() > 0.0 && v.get<double>() <= 10.0)) {
        return invalid_params(
            "milestone_steps holds fractions of the way to the goal, each above 0 and at most 10");
      }
      c.settings.steps.push_back(v.get<double>());
    }
    // Sets the order of the milestones in the answer; equal steps are kept as separate entries.
    std::sort(c.settings.steps.begin(), c.settings.steps.end());
  }
  return c;
}

// Takes the call by value because it fills in the balance, which comes from the selection and
// cannot be known while the parameters are parsed.
Result<Json> equity_milestones_of_selection(const AnalysisData& data, MilestoneCall c) {
  c.settings.initial_balance = data.initial_balance;
  c.settings.goal_amount = c.goal.value_or(2.0 * data.initial_balance);
  return equity_milestones(data.frame(), c.settings);
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(equity_milestones, retail, 6) {
  return {{"retail.equity_milestones",
           methods::over_selection(milestone_call, equity_milestones_of_selection),
           linear_bench(R"({"period": "month"})")}};
}

}  // namespace kovra::engine::analysis
