// The year-by-month matrix of closed profit and of return on the running balance.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/analysis_data.hpp"

namespace kovra::engine::analysis {

// {matrix [{year, cells [{month, pnl, return_pct}], year_pnl, year_return_pct}], years,
//  months, ytd [{year, pnl, return_pct}]}, months by the UTC close date.
nlohmann::json monthly_returns(const AnalysisData& data);

}  // namespace kovra::engine::analysis
