// Drawdown views and equity curves on the standardized, report and account-path bases.
#pragma once

#include "basic_inputs.hpp"
#include "basic_metrics.hpp"

namespace kovra::compute::basic {

Json build_drawdown_views(const Inputs& r, const TradeMetrics& m);
// `standardized_points` is the already built standardized equity curve.
Json build_equity_curves(const Inputs& r, const TradeMetrics& m, const Json& drawdown_views,
                         const Json& standardized_points);

}  // namespace kovra::compute::basic
