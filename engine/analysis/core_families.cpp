/*
 * Finds who computes a named core method and runs it over the loaded trades. A constant table ties
 * a method name, or a group name ending in a dot, to the function that writes its JSON series, an
 * optional typed run and an optional engine name. run_over_frame looks the row up, tries the typed
 * run and otherwise sends prepared JSON to the compute core; core_method_for reads the table the
 * other way, from engine name to core name. The table is constant, so lookups share no changing
 * state.
 */
#include "analysis/core_families.hpp"

#include <kovra/compute_core.hpp>

#include "analysis/core_family_rows.hpp"
#include "analysis/core_params.hpp"

namespace kovra::engine::analysis {

namespace {

// clang-format off
constexpr CoreFamily kFamilies[] = {
    {"basic.compute_metrics",         series::basic,             typed::basic,           "metrics.basic"},
    {"distribution.compute",          series::distribution,      typed::distribution,    "metrics.distribution"},
    {"sessions.compute",              series::sessions,          typed::sessions,        "metrics.sessions"},
    {"monthly_returns.compute",       series::monthly,           typed::monthly_returns, "metrics.monthly_returns"},
    {"monthly_autocorr.compute",      series::monthly,           nullptr,                "strategy.monthly_autocorrelation"},
    {"frequency_trend.compute",       series::monthly,           nullptr,                "strategy.frequency_trend"},
    {"monthly_full.compute",          series::monthly,           nullptr,                "strategy.monthly_full"},
    {"risk_metrics.compute",          series::risk_metrics,      typed::risk_metrics,    "advanced.risk_metrics"},
    {"rolling.compute",               series::rolling,           nullptr,                "strategy.rolling_win_rate"},
    {"drawdown_behavior.compute",     series::drawdown_behavior, nullptr,                "strategy.drawdown_behavior"},
    {"trader_rating.rating",          series::profit_net_only},
    {"mfe_mae.full",                  series::excursions,        nullptr,                "advanced.mfe_mae"},
    {"mfe_mae.",                      series::excursions},
    {"montecarlo.run_montecarlo",     series::profits_only,      typed::montecarlo},
    {"risk_of_ruin.compute_ror_full", series::risk_of_ruin,      typed::risk_of_ruin,    "ps.risk_of_ruin"},
    {"stress_test.run",               series::profit_and_lots,   typed::stress_test},
    {"position_sizing.simulate",      series::position_sizing,   typed::position_sizing_simulate,    "ps.simulate"},
    {"position_sizing.compare_all",   series::position_sizing,   typed::position_sizing_compare_all, "ps.compare_all"},
    {"whatif.run",                    series::whatif,            typed::whatif},
    {"equity_control.simulate",       series::equity_control,    typed::equity_control},
    {"compounding.compute",           series::compounding,       typed::compounding,     "strategy.compounding"},
    {"portfolio_master.search",       series::portfolio_master,  typed::portfolio_master},
    {"stress_scenarios.",             series::stress_scenarios,  typed::stress_scenarios},
    {"distribution_plus.",            series::distribution_plus, typed::distribution_plus},
    {"robustness.run_suite",          series::robustness_suite,  typed::robustness_suite},
    {"robustness.walk_forward_plus",  series::walk_forward,      typed::walk_forward},
    {"strategy_meta.pbo",             series::profit_net_only,   typed::pbo},
    {"strategy_degradation.warning",  series::profit_net_only,   typed::degradation,     "strategy_meta.degradation_warning"},
    {"psychology.summary",            series::psychology,        typed::psychology},
    {"coach.",                        series::coach,             typed::coach},
};
// clang-format on

bool is_prefix(std::string_view name) { return !name.empty() && name.back() == '.'; }

}  // namespace

// The span views a table with static storage, so it and its rows stay valid for the whole run of
// the program.
std::span<const CoreFamily> core_families() { return kFamilies; }

const CoreFamily* core_family(std::string_view method) {
  const CoreFamily* group = nullptr;
  for (const CoreFamily& f : kFamilies) {
    if (f.name == method) return &f;
    // A group row is remembered, not returned, because an exact row may stand further down.
    // "mfe_mae.full" returns its own row, while another name starting with "mfe_mae." ends with
    // the group row.
    if (is_prefix(f.name) && method.starts_with(f.name)) group = &f;
  }
  return group;
}

std::optional<std::string_view> core_method_for(std::string_view engine_method) {
  for (const CoreFamily& f : kFamilies) {
    // Rows without an engine name are passed over, so an empty engine_method cannot match one of
    // them.
    if (!f.engine_name.empty() && f.engine_name == engine_method) return f.name;
  }
  return std::nullopt;
}

// An empty result means that no row covers the method. A typed run that fails still returns a
// filled result, which goes back as it is and is not retried over JSON.
std::optional<compute::JsonResult> run_over_frame(std::string_view method, const AnalysisData& d,
                                                  const Json& caller) {
  const CoreFamily* family = core_family(method);
  if (family == nullptr) return std::nullopt;
  if (family->typed != nullptr) {
    // An empty outcome is a typed run declining the call, as coach does when the caller sends its
    // own lots; the JSON road below then takes over, with the caller's values merged over the
    // series.
    if (auto out = family->typed(method, d, caller, core_settings(d, caller))) return out;
  }
  return compute::dispatch_method(method, prepare_core_params(method, d, caller));
}

}  // namespace kovra::engine::analysis
