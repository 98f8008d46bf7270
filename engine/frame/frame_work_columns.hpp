// The per-trade work columns the core requests read besides the frame's own, computed once per
// frame and kept with it (see store::DerivedColumns): a warm call over a cached selection
// neither recomputes nor allocates them.
#pragma once

#include <cstdint>
#include <kovra/sessions_request.hpp>
#include <string>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Holding time in seconds (close minus open).
const std::vector<double>& holding_seconds(const store::TradeFrame& f);
// Result in multiples of the initial risk, NaN where a trade has none.
const std::vector<double>& r_multiples(const store::TradeFrame& f);
// The calendar columns are kept in the narrowest type that holds every value exactly: a million
// trades would otherwise spend 8 MB on each of them.
// The open's UTC weekday (0 = Monday), UTC hour (0..23) and market session.
const std::vector<std::int8_t>& open_weekdays(const store::TradeFrame& f);
const std::vector<std::int8_t>& open_hours(const store::TradeFrame& f);
const std::vector<compute::sessions::Session>& entry_sessions(const store::TradeFrame& f);
// The close's UTC calendar year and month (1..12).
// (Years of Unix seconds in 64 bits reach far beyond 16 bits: the year column is 32 bits wide.)
const std::vector<std::int32_t>& close_years(const store::TradeFrame& f);
const std::vector<std::int8_t>& close_months(const store::TradeFrame& f);
// The epoch day of the Monday of the close's UTC week.
// (Epoch days of Unix seconds in 64 bits need more than 32 bits at the extremes.)
const std::vector<std::int64_t>& close_week_mondays(const store::TradeFrame& f);
// Each trade's ticket and account id as texts of their own (the core's trade events read them so).
const std::vector<std::string>& ticket_texts(const store::TradeFrame& f);
const std::vector<std::string>& account_texts(const store::TradeFrame& f);
// The close time in nanoseconds since the epoch.
const std::vector<std::int64_t>& close_nanoseconds(const store::TradeFrame& f);
// The first row closing at or after `t` when the rows are in close order (as a loaded
// selection's are; checked once per frame and kept), else 0: a caller that skips the rows before
// it stays exact on any frame.
std::size_t first_close_at_or_after(const store::TradeFrame& f, std::int64_t t);

}  // namespace kovra::engine::analysis
