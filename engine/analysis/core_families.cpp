#include "analysis/core_families.hpp"

#include <kovra/compute_core.hpp>

#include "analysis/core_family_rows.hpp"
#include "analysis/core_params.hpp"

namespace kovra::engine::analysis {

namespace {

// clang-format off
constexpr CoreFamily kFamilies[] = {
    {"basic.compute_metrics",         series::basic,             typed::basic},
    {"distribution.compute",          series::distribution,      typed::distribution},
    {"sessions.compute",              series::sessions,          typed::sessions},
    {"monthly_returns.compute",       series::monthly,           typed::monthly_returns},
    {"monthly_autocorr.compute",      series::monthly},
    {"frequency_trend.compute",       series::monthly},
    {"monthly_full.compute",          series::monthly},
    {"risk_metrics.compute",          series::risk_metrics,      typed::risk_metrics},
    {"rolling.compute",               series::profit_net_only},
    {"drawdown_behavior.compute",     series::profit_and_lots},
    {"trader_rating.rating",          series::profit_net_only},
    {"mfe_mae.",                      series::excursions},
    {"montecarlo.run_montecarlo",     series::profits_only,      typed::montecarlo},
    {"risk_of_ruin.compute_ror_full", series::risk_of_ruin,      typed::risk_of_ruin},
    {"stress_test.run",               series::profit_and_lots,   typed::stress_test},
    {"position_sizing.",              series::position_sizing,   typed::position_sizing},
    {"whatif.run",                    series::whatif,            typed::whatif},
    {"equity_control.simulate",       series::equity_control,    typed::equity_control},
    {"compounding.compute",           series::compounding,       typed::compounding},
    {"portfolio_master.search",       series::portfolio_master,  typed::portfolio_master},
    {"stress_scenarios.",             series::stress_scenarios,  typed::stress_scenarios},
    {"distribution_plus.",            series::distribution_plus, typed::distribution_plus},
    {"robustness.run_suite",          series::robustness_suite,  typed::robustness_suite},
    {"robustness.walk_forward_plus",  series::walk_forward,      typed::walk_forward},
    {"strategy_meta.pbo",             series::profit_net_only,   typed::pbo},
    {"strategy_degradation.warning",  series::profit_net_only,   typed::degradation},
    {"psychology.summary",            series::psychology,        typed::psychology},
    {"coach.",                        series::coach,             typed::coach},
};
// clang-format on

bool is_prefix(std::string_view name) { return !name.empty() && name.back() == '.'; }

}  // namespace

std::span<const CoreFamily> core_families() { return kFamilies; }

const CoreFamily* core_family(std::string_view method) {
  const CoreFamily* group = nullptr;
  for (const CoreFamily& f : kFamilies) {
    if (f.name == method) return &f;
    if (is_prefix(f.name) && method.starts_with(f.name)) group = &f;
  }
  return group;
}

std::optional<compute::JsonResult> run_over_frame(std::string_view method, const AnalysisData& d,
                                                  const Json& caller) {
  const CoreFamily* family = core_family(method);
  if (family == nullptr) return std::nullopt;
  if (family->typed != nullptr) {
    if (auto out = family->typed(method, d, caller, core_settings(d, caller))) return out;
  }
  return compute::dispatch_method(method, prepare_core_params(method, d, caller));
}

}  // namespace kovra::engine::analysis
