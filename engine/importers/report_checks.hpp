// The limits every imported value keeps, so that no stored trade can break a later analysis.
#pragma once

#include <cstdint>
#include <optional>

#include "imported_report.hpp"

namespace kovra::engine::importers {

// Money per trade or cash flow, in the account currency: far beyond any real statement, and small
// enough that sums over millions of trades stay finite.
inline constexpr double kMaxAmount = 1e12;
inline constexpr double kMaxLots = 1e6;
inline constexpr double kMaxPrice = 1e12;
// 1990-01-01 00:00:00 UTC: nothing traded on these platforms before; an earlier time is a
// placeholder (such as 1970-01-01) or an unreadable cell.
inline constexpr std::int64_t kEarliestTime = 631152000;
inline constexpr std::size_t kMaxTicketBytes = 128;
inline constexpr std::size_t kMaxSymbolBytes = 128;
inline constexpr std::size_t kMaxCommentBytes = 1024;

// Refuses the report at the first trade or cash flow holding a value no analysis could use
// (no size, an unreadable or unbounded amount, a close before the open, no symbol), naming the
// report's row. Unreadable stop and target levels are dropped and over-long comments cut, each
// with a warning, since the trade itself is sound.
std::optional<ImportError> check_report(ImportedReport& report);

}  // namespace kovra::engine::importers
