// Each account's own clock: the days and wall times of trades in the UTC offset stored with
// their account, as the trade calendar and the daily analyses count them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Seconds east of UTC of each account's day; accounts not named use UTC.
using DayOffsets = std::map<std::string, std::int64_t>;

// The offset of each of the frame's account ids (indexed like `frame.accounts`).
std::vector<std::int64_t> account_offsets(const store::TradeFrame& frame,
                                          const DayOffsets& offsets);
// Each row's close day (days since 1970-01-01) in its account's day.
std::vector<std::int64_t> local_close_days(const store::TradeFrame& frame,
                                           const DayOffsets& offsets);
// The wall time of `unix_seconds` at `offset` as "YYYY-MM-DDThh:mm:ss+hh:mm" ("Z" for UTC).
std::string local_time_text(std::int64_t unix_seconds, std::int64_t offset);
// "UTC", "UTC+02:00", "UTC-05:30".
std::string offset_label(std::int64_t offset);

}  // namespace kovra::engine::analysis
