// The retail trader views over the selection: costs, profit concentration, holding style,
// discipline, the daily loss budget, milestones toward a goal, a resampled compounding
// projection and the per-symbol profile. Each setting is checked before any trade is read.
#include <limits>
#include <optional>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/compounding_projection.hpp"
#include "analysis/cost_transparency.hpp"
#include "analysis/daily_risk_budget.hpp"
#include "analysis/discipline_score.hpp"
#include "analysis/equity_milestones.hpp"
#include "analysis/pareto_concentration.hpp"
#include "analysis/symbol_profile.hpp"
#include "analysis/trading_style.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

// The error text quotes this limit as well, so a new value needs no second edit.
constexpr std::size_t kMaxMilestones = 20;
constexpr std::size_t kMaxSymbolBytes = 64;

// Read in one place so that the discipline score and the daily risk budget share the default of 3
// percent and the same bounds.
Result<double> loss_limit_pct(const Json& p) {
  return methods::number_above(p, "daily_loss_limit_pct", 3.0, 0.0, 100.0);
}

// The default target risk comes from DisciplineSettings itself. The initial balance is not set
// here; with_balance fills it in once the selection is loaded.
Result<analysis::DisciplineSettings> discipline_settings(const Json& p) {
  analysis::DisciplineSettings s;
  KOVRA_TRY(s.target_risk_pct,
            methods::number_above(p, "target_risk_pct", s.target_risk_pct, 0.0, 100.0));
  KOVRA_TRY(s.daily_loss_limit_pct, loss_limit_pct(p));
  KOVRA_TRY(s.allow_weekend, methods::optional_bool(p, "allow_weekend", false));
  return s;
}

// What can be read from the parameters alone. The goal stays optional because its fallback needs
// the balance, which is known only after the trades are loaded.
struct MilestoneCall {
  std::optional<double> goal;  // twice the initial balance when not given
  analysis::MilestoneSettings settings;
};

Result<MilestoneCall> milestone_call(const Json& p) {
  MilestoneCall c;
  const auto goal = p.find("goal_amount");
  // An explicit null counts as not given and leaves the goal empty for
  // equity_milestones_of_selection to fill.
  if (goal != p.end() && !goal->is_null()) {
    KOVRA_TRY(const double g, methods::number_above(p, "goal_amount", 0.0, 0.0, 1e15));
    c.goal = g;
  }
  KOVRA_TRY(const std::string period,
            methods::one_of(p, "period", "month", {"month", "quarter", "year"}));
  // The period becomes a fixed number of days, not a calendar span. one_of has limited it to three
  // names, so the last branch can only mean "year".
  c.settings.window_days = period == "month" ? 30 : period == "quarter" ? 91 : 365;
  const auto steps = p.find("milestone_steps");
  if (steps != p.end() && !steps->is_null()) {
    if (!steps->is_array() || steps->empty() || steps->size() > kMaxMilestones) {
      return invalid_params("milestone_steps must be a list of 1 to " +
                            std::to_string(kMaxMilestones) + " numbers");
    }
    // The caller's steps replace the defaults; without the clear they would be added to them.
    c.settings.steps.clear();
    for (const Json& v : *steps) {
      // The type is tested before the value is read, and the negated range test would also turn
      // away NaN. A step of 0.5 is halfway to the goal, while steps above 1 lie beyond it.
      if (!v.is_number() || !(v.get<double>() > 0.0 && v.get<double>() <= 10.0)) {
        return invalid_params(
            "milestone_steps holds fractions of the way to the goal, each above 0 and at most 10");
      }
      c.settings.steps.push_back(v.get<double>());
    }
    // Puts the steps in rising order whatever order the caller used: 1, 0.25, 0.5 becomes 0.25,
    // 0.5, 1. Equal steps are kept.
    std::sort(c.settings.steps.begin(), c.settings.steps.end());
  }
  return c;
}

// Completes the settings with what only the loaded selection knows. With a balance of 10000 and no
// goal given, the goal becomes 20000. The call is taken by value, so filling it in changes no one
// else's copy.
Result<Json> equity_milestones_of_selection(const AnalysisData& data, MilestoneCall c) {
  c.settings.initial_balance = data.initial_balance;
  c.settings.goal_amount = c.goal.value_or(2.0 * data.initial_balance);
  return analysis::equity_milestones(data.frame(), c.settings);
}

Result<analysis::ProjectionSettings> projection_settings(const Json& p) {
  analysis::ProjectionSettings s;
  KOVRA_TRY(const auto horizon, methods::integer(p, "horizon_months", s.horizon_months, 1, 120));
  // The bounds of 1 to 120 checked above make the narrowing to int lossless.
  s.horizon_months = static_cast<int>(horizon);
  KOVRA_TRY(s.n_simulations, methods::integer(p, "n_simulations", s.n_simulations, 1, 10000));
  KOVRA_TRY(s.risk_pct, methods::number_above(p, "risk_pct", s.risk_pct, 0.0, 100.0));
  KOVRA_TRY(const auto seed,
            methods::integer(p, "seed", 42, 0, std::numeric_limits<std::int64_t>::max()));
  // The lower bound of 0 keeps the conversion to unsigned from changing the value. Without a seed
  // every call uses 42, so the random draws do not start differently from call to call.
  s.seed = static_cast<std::uint64_t>(seed);
  return s;
}

// The symbol is required: a missing, null or non-string value is an error, with no default. Its
// length is limited in bytes, not characters.
Result<std::string> symbol_of(const Json& p) {
  const auto it = p.find("symbol");
  if (it == p.end() || !it->is_string()) return invalid_params("symbol must be a string");
  std::string symbol = it->get<std::string>();
  if (symbol.size() > kMaxSymbolBytes) {
    return invalid_params("symbol must be at most " + std::to_string(kMaxSymbolBytes) + " bytes");
  }
  return symbol;
}

// A view of the frame alone.
template <class View>
Handler of_frame(View view) {
  // The view is captured by value because the handler outlives this function's argument. The
  // request's parameters are passed in but not used.
  return methods::over_selection(
      [view](const AnalysisData& d, const Json&) -> Result<Json> { return view(d.frame()); });
}

// A view whose settings, read first, take the selection's initial balance.
template <class Read, class View>
Handler with_balance(Read read, View view) {
  // Read must return settings with an initial_balance member, and View must accept the frame
  // followed by those settings.
  return methods::over_selection(read,
                                 [view](const AnalysisData& d, auto settings) -> Result<Json> {
                                   // The settings arrive by value, so this writes to the copy of
                                   // the current call and not to anything shared between requests.
                                   settings.initial_balance = d.initial_balance;
                                   return view(d.frame(), settings);
                                 });
}

}  // namespace

KOVRA_ANALYSIS_ROWS(retail) {
  return {
      {"retail.cost_transparency", of_frame(analysis::cost_transparency), linear_bench()},
      {"retail.pareto_concentration", of_frame([](const store::TradeFrame& f) {
         // Concentration is measured on the net profit column alone, so the view gets that series
         // instead of the whole frame.
         return analysis::pareto_concentration(f.profit_net);
       }),
       linear_bench()},
      {"retail.trading_style", of_frame(analysis::trading_style), linear_bench()},
      {"retail.discipline_score", with_balance(discipline_settings, analysis::discipline_score),
       linear_bench(
           R"({"target_risk_pct": 1.0, "daily_loss_limit_pct": 3.0, "allow_weekend": false})")},
      {"retail.daily_risk_budget",
       methods::over_selection(loss_limit_pct,
                               [](const AnalysisData& d, double pct) -> Result<Json> {
                                 // The balance is a separate argument here because the setting is
                                 // a bare number, with no struct for with_balance to fill.
                                 return analysis::daily_risk_budget(d.frame(), d.initial_balance,
                                                                    pct);
                               }),
       linear_bench(R"({"daily_loss_limit_pct": 3.0})")},
      {"retail.equity_milestones",
       methods::over_selection(milestone_call, equity_milestones_of_selection),
       linear_bench(R"({"period": "month"})")},
      {"retail.compounding_projection",
       with_balance(projection_settings, analysis::compounding_projection),
       capped_bench(R"({"horizon_months": 12, "n_simulations": 1000, "risk_pct": 1.0})")},
      {"retail.symbols_list",
       methods::over_selection(
           [](const Json& p) { return methods::integer(p, "limit", 50, 1, 1000); },
           [](const AnalysisData& d, std::int64_t limit) -> Result<Json> {
             // The reader has limited the value to 1 to 1000, so the cast to an unsigned type
             // cannot wrap.
             return analysis::symbols_list(d.frame(), static_cast<std::size_t>(limit));
           }),
       linear_bench(R"({"limit": 50})")},
      {"retail.symbol_deep_dive",
       methods::over_selection(
           symbol_of,
           [](const AnalysisData& d, const std::string& symbol) -> Result<Json> {
             // Passes the whole analysis data, not just its frame as the symbol list does.
             return analysis::symbol_deep_dive(d, symbol);
           }),
       linear_bench(R"({"symbol": "EURUSD"})")},
  };
}

}  // namespace kovra::engine::analysis
