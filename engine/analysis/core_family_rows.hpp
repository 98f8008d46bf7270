// The parts the core family table joins: each family's typed run (core_typed_runs.cpp) and its
// JSON series (core_params.cpp).
#pragma once

#include "analysis/core_families.hpp"

namespace kovra::engine::analysis {

namespace typed {
using Outcome = std::optional<compute::JsonResult>;
// One macro gives all typed runs the same signature, so that their addresses fit one column of the
// table. An empty Outcome declines the call and hands it to the JSON road; a failed computation is
// a filled Outcome holding the error.
#define KOVRA_TYPED_RUN(name)                                                              \
  Outcome name(std::string_view core_method, const AnalysisData& data, const Json& caller, \
               const Json& settings);
KOVRA_TYPED_RUN(basic)
KOVRA_TYPED_RUN(distribution)
KOVRA_TYPED_RUN(sessions)
KOVRA_TYPED_RUN(monthly_returns)
KOVRA_TYPED_RUN(risk_metrics)
KOVRA_TYPED_RUN(montecarlo)
KOVRA_TYPED_RUN(risk_of_ruin)
KOVRA_TYPED_RUN(stress_test)
KOVRA_TYPED_RUN(position_sizing_simulate)
KOVRA_TYPED_RUN(position_sizing_compare_all)
KOVRA_TYPED_RUN(whatif)
KOVRA_TYPED_RUN(equity_control)
KOVRA_TYPED_RUN(compounding)
KOVRA_TYPED_RUN(portfolio_master)
KOVRA_TYPED_RUN(stress_scenarios)
KOVRA_TYPED_RUN(distribution_plus)
KOVRA_TYPED_RUN(robustness_suite)
KOVRA_TYPED_RUN(walk_forward)
KOVRA_TYPED_RUN(psychology)
KOVRA_TYPED_RUN(coach)
KOVRA_TYPED_RUN(pbo)
KOVRA_TYPED_RUN(degradation)
#undef KOVRA_TYPED_RUN
}  // namespace typed

namespace series {
// A series function adds its keys to params in place and returns nothing. It gets the method name
// because one function can serve a whole group such as "stress_scenarios.", and the caller because
// some series depend on a setting, as distribution does on "by".
#define KOVRA_SERIES(name)                                                        \
  void name(Json& params, std::string_view core_method, const AnalysisData& data, \
            const Json& caller);
// A name here may serve several rows: monthly feeds four methods and profit_net_only three.
KOVRA_SERIES(basic)
KOVRA_SERIES(distribution)
KOVRA_SERIES(sessions)
KOVRA_SERIES(monthly)
KOVRA_SERIES(risk_metrics)
KOVRA_SERIES(profits_only)
KOVRA_SERIES(profit_net_only)
KOVRA_SERIES(profit_and_lots)
KOVRA_SERIES(rolling)
KOVRA_SERIES(drawdown_behavior)
KOVRA_SERIES(risk_of_ruin)
KOVRA_SERIES(position_sizing)
KOVRA_SERIES(whatif)
KOVRA_SERIES(equity_control)
KOVRA_SERIES(compounding)
KOVRA_SERIES(portfolio_master)
KOVRA_SERIES(stress_scenarios)
KOVRA_SERIES(distribution_plus)
KOVRA_SERIES(robustness_suite)
KOVRA_SERIES(walk_forward)
KOVRA_SERIES(psychology)
KOVRA_SERIES(coach)
KOVRA_SERIES(excursions)
#undef KOVRA_SERIES
}  // namespace series

}  // namespace kovra::engine::analysis
