// How alike the trading of strategy groups is: each group's behavioural profile (when it opens,
// on which weekday, which side, how long it holds, and, unless grouped by symbol, what it trades)
// and the cosine similarity of every pair of profiles.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// The groupings a fingerprint takes: "magic" (trades without one fall under 0) or "symbol".
bool is_fingerprint_grouping(const std::string& by);

inline constexpr std::size_t kFingerprintMinTrades = 10;  // a group's trades to be compared
inline constexpr std::size_t kFingerprintMaxGroups = 40;  // the largest groups compared
inline constexpr double kFingerprintSuspicious = 0.9;     // a pair this similar is listed

// {available, by, keys, similarity_matrix (fractions 0..1, rows and columns in key order),
//  suspicious_pairs: [{key_a, key_b, similarity, verdict}] most similar first,
//  groups: [{key, trade_count}], excluded_groups, features, method_note}; available false with
// `reason` "no_data", "missing_column_magic" or "need_at_least_2_groups". `by` must be a grouping
// the check above accepts.
nlohmann::json strategy_fingerprint(const store::TradeFrame& frame, const std::string& by);

}  // namespace kovra::engine::analysis
