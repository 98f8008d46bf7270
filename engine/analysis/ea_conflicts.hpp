// Conflicts between the EAs of a selection (told apart by magic number): pairs whose daily
// results offset or duplicate each other, and pairs that open against each other's open
// positions on the same symbol.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline constexpr std::size_t kConflictMaxMagics = 50;  // the busiest magic numbers compared
inline constexpr double kConflictOffsetting = -0.5;    // daily correlation at or below
inline constexpr double kConflictRedundant = 0.8;      // daily correlation at or above
inline constexpr std::size_t kConflictMinOpposed = 5;  // opposed entries, and 10 % of the
                                                       // smaller EA's trades

// The correlation is Pearson's over the daily returns of each magic number's own balance (see
// magic_correlation). An opposed entry is a trade of one EA opened while another EA holds the
// opposite side of the same symbol. {available, n_magics, n_compared, n_conflicts, conflicts:
// [{magic_a, magic_b, verdict, correlation (null without enough days), opposed_entries, kinds}]
// strongest first, days}; available false with `reason` "missing_column_magic" or
// "need_at_least_2_magics".
nlohmann::json ea_conflicts(const store::TradeFrame& frame, double initial_balance);

}  // namespace kovra::engine::analysis
