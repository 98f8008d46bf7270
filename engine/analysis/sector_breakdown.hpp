// Performance by sector tag over the accounts of a selection, and how the sectors' monthly
// returns move together.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

// `sector_of` maps account ids to their sector. Result: {available, reason (when not),
// diversification_score (100 − 100 × |mean correlation between sectors|, null when no pair has
// one), n_sectors, by_sector [{sector, n_accounts, trades, net_profit, win_rate (fraction),
// profit_factor, avg_lots}] by sector name, sectors (the same order), correlation_matrix
// (Pearson's r of the sectors' monthly returns; null where not defined), untagged_accounts}.
// Each account counts with the selection's initial balance as its capital.
nlohmann::json sector_breakdown(const AnalysisData& data,
                                const std::map<std::string, std::string>& sector_of);

}  // namespace kovra::engine::analysis
