// The return of a selection measured against the money actually paid in and out (Modified
// Dietz), for account histories where the starting balance alone would mislead.
#pragma once

#include <optional>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

// `profit` over the deposits and withdrawals, each weighted by the share of the period it was
// invested, in percent; the period runs from the first cash flow to the last close or cash flow.
// None without cash flows or when the weighted capital is not positive.
std::optional<double> cashflow_adjusted_return(const AnalysisData& data, double profit);

}  // namespace kovra::engine::analysis
