// An independent check of the headline metrics, and "quantstats.validate", which sets the check
// beside the selection's own headline metrics.
#include "analysis/metric_validation.hpp"

#include <cmath>
#include <kovra/equity_floor.hpp>
#include <string>
#include <vector>

#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Scales a ratio of daily returns to a year of 252 trading days.
const double kSqrt252 = std::sqrt(252.0);

// The squared deviations are divided by n - 1, which is why two returns are the minimum. Returns
// of 0.01 and 0.03 have mean 0.02 and deviation 0.01414, so the result is 1.4142 x sqrt 252, about
// 22.45. A zero deviation gives 0 instead of a division by zero.
double sharpe_of(const std::vector<double>& r) {
  if (r.size() < 2) return 0.0;
  double sum = 0.0;
  for (const double x : r) sum += x;
  const double mean = sum / static_cast<double>(r.size());
  double ss = 0.0;
  for (const double x : r) ss += (x - mean) * (x - mean);
  const double sd = std::sqrt(ss / static_cast<double>(r.size() - 1));
  return sd > 0.0 ? mean / sd * kSqrt252 : 0.0;
}

double sortino_of(const std::vector<double>& r) {
  if (r.size() < 2) return 0.0;
  double sum = 0.0, down = 0.0;
  for (const double x : r) {
    sum += x;
    if (x < 0.0) down += x * x;
  }
  const double n = static_cast<double>(r.size());
  const double dd = std::sqrt(down / n);
  return dd > 0.0 ? sum / n / dd * kSqrt252 : 0.0;
}

double max_drawdown_pct(const store::TradeFrame& f, double initial) {
  // The initial balance counts as the first peak, so losses before any gain are measured too.
  double balance = initial, peak = initial, worst = 0.0;
  for (const double p : f.profit_net) {
    balance += p;
    peak = std::fmax(peak, balance);
    if (const auto fall = compute::drawdown_fraction(peak, balance))
      worst = std::fmax(worst, *fall * 100.0);
  }
  return worst;
}

// A metric that is missing or not a number is treated as absent: its difference is NaN and its
// engine value null.
Json check(const char* metric, const Json& metrics, double reference) {
  const auto it = metrics.find(metric);
  const bool has = it != metrics.end() && it->is_number();
  const double engine = has ? it->get<double>() : std::nan("");
  const double diff = std::fabs(engine - reference);
  // Two cases match: both sides finite and within tolerance, or an absent engine value against a
  // reference that is not finite. The tolerance is relative above 1 and absolute below: a
  // reference of 2000 allows 0.000002, one of 0.5 allows 0.000000001.
  const bool match = (has && std::isfinite(reference) &&
                      diff <= kMatchTolerance * std::fmax(1.0, std::fabs(reference))) ||
                     (!has && !std::isfinite(reference));
  return {{"metric", metric},
          {"engine", has ? json_number(engine) : Json()},
          {"reference", json_number(reference)},
          {"abs_diff", json_number(diff)},
          {"match", match}};
}

}  // namespace

Json metric_validation(const store::TradeFrame& f, double initial_balance, const Json& metrics) {
  if (f.empty()) return {{"available", false}, {"reason", "no_trades"}};
  double net = 0.0, wins = 0.0, gross_profit = 0.0, gross_loss = 0.0;
  for (const double p : f.profit_net) {
    net += p;
    if (p > 0.0) {
      wins += 1.0;
      gross_profit += p;
    } else if (p < 0.0) {
      // Subtracting a negative result keeps the gross loss a positive amount. A trade of exactly 0
      // is neither win nor loss but still counts in n, so it lowers the win rate.
      gross_loss -= p;
    }
  }
  const double n = static_cast<double>(f.size());
  const std::vector<double> returns = daily_returns(daily_pnl(f), initial_balance);
  const double return_pct = net / initial_balance * 100.0;
  Json checks = Json::array();
  checks.push_back(check("net_profit", metrics, net));
  checks.push_back(check("win_rate", metrics, wins / n * 100.0));
  // Gains without a loss make the reference infinite, which check accepts only when the engine
  // reports no number. With neither gains nor losses the reference is 0.
  checks.push_back(check("profit_factor", metrics,
                         gross_loss > 0.0     ? gross_profit / gross_loss
                         : gross_profit > 0.0 ? HUGE_VAL
                                              : 0.0));
  checks.push_back(check("expectancy", metrics, net / n));
  checks.push_back(check("max_drawdown_pct", metrics, max_drawdown_pct(f, initial_balance)));
  // The engine reports the return on the initial balance among its return views.
  const Json standardized =
      metrics.value("return_views", Json::object()).value("standardized", Json::object());
  checks.push_back(check("return_pct", standardized, return_pct));
  checks.push_back(check("sharpe", metrics, sharpe_of(returns)));
  checks.push_back(check("sortino", metrics, sortino_of(returns)));
  bool all = true;
  for (const Json& c : checks) all = all && c["match"].get<bool>();
  return {{"available", true},
          {"n_trades", f.size()},
          {"checks", std::move(checks)},
          {"all_match", all},
          {"tolerance", kMatchTolerance}};
}

namespace {

// Both sides are computed from the same selection and initial balance, so a difference comes from
// the calculation and not from the input.
Result<Json> metric_check(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json basic, basic_metrics(d));
  return analysis::metric_validation(d.frame(), d.initial_balance, basic);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(metric_validation) {
  return {{"quantstats.validate", methods::over_selection(metric_check), linear_bench()}};
}

}  // namespace kovra::engine::analysis
