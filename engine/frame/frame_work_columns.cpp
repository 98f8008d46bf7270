// The per-trade work columns the core requests read besides the frame's own, computed once per
// frame and kept with it (see store::DerivedColumns).
#include "frame/frame_work_columns.hpp"

#include <algorithm>

#include "common/time_text.hpp"
#include "frame/fill_rows.hpp"
#include "frame/instrument.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

namespace {

// The column `key` of `f`, each row `row_value(i)`, made on first use.
template <typename T, typename RowValue>
const std::vector<T>& column(const store::TradeFrame& f, std::string_view key,
                             RowValue&& row_value) {
  // The builder runs only when the frame does not yet hold this key, so each column here needs a
  // key of its own.
  return f.derived.get<T>(key, [&] {
    // Sized up front because slices may be filled by several threads at once: each writes its own
    // elements without a lock, and row_value must only read shared data.
    std::vector<T> out(f.size());
    fill_rows(f.size(), [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) out[i] = row_value(i);
    });
    return out;
  });
}

}  // namespace

const std::vector<double>& holding_seconds(const store::TradeFrame& f) {
  return column<double>(f, "holding_seconds", [&f](std::size_t i) {
    return static_cast<double>(f.close_time[i] - f.open_time[i]);
  });
}

const std::vector<double>& r_multiples(const store::TradeFrame& f) {
  return column<double>(f, "r_multiples",
                        [&f](std::size_t i) { return figure_or_nan(r_multiple(f, i)); });
}

const std::vector<std::int8_t>& open_weekdays(const store::TradeFrame& f) {
  return column<std::int8_t>(f, "open_weekdays", [&f](std::size_t i) {
    return static_cast<std::int8_t>(weekday_monday0(f.open_time[i]));
  });
}

const std::vector<std::int8_t>& open_hours(const store::TradeFrame& f) {
  return column<std::int8_t>(f, "open_hours", [&f](std::size_t i) {
    return static_cast<std::int8_t>(hour_of_day(f.open_time[i]));
  });
}

const std::vector<compute::sessions::Session>& entry_sessions(const store::TradeFrame& f) {
  return column<compute::sessions::Session>(f, "entry_sessions", [&f](std::size_t i) {
    // Goes through the session that market_session gives for the opening time, not the close.
    return compute::sessions::session_of(market_session(f.open_time[i]));
  });
}

const std::vector<std::int32_t>& close_years(const store::TradeFrame& f) {
  return column<std::int32_t>(f, "close_years", [&f](std::size_t i) {
    return static_cast<std::int32_t>(civil_from_days(epoch_day(f.close_time[i])).year);
  });
}

const std::vector<std::int8_t>& close_months(const store::TradeFrame& f) {
  return column<std::int8_t>(f, "close_months", [&f](std::size_t i) {
    return static_cast<std::int8_t>(civil_from_days(epoch_day(f.close_time[i])).month);
  });
}

const std::vector<std::int64_t>& close_week_mondays(const store::TradeFrame& f) {
  return column<std::int64_t>(f, "close_week_mondays", [&f](std::size_t i) {
    // A day number, not a weekday: a close on day 20000, a Friday, gives 19996. It is the same
    // Monday that week_label starts from.
    return epoch_day(f.close_time[i]) - weekday_monday0(f.close_time[i]);
  });
}

const std::vector<std::string>& ticket_texts(const store::TradeFrame& f) {
  // Each ticket is copied into a string of its own, kept with the frame, so callers can hold
  // references instead of building the text per request.
  return column<std::string>(f, "ticket_texts",
                             [&f](std::size_t i) { return std::string(f.ticket(i)); });
}

const std::vector<std::string>& account_texts(const store::TradeFrame& f) {
  return column<std::string>(f, "account_texts", [&f](std::size_t i) { return f.account_of(i); });
}

const std::vector<std::int64_t>& close_nanoseconds(const store::TradeFrame& f) {
  // The product must fit in 64 bits, which holds for closes up to about 9.22 billion seconds, in
  // the year 2262.
  return column<std::int64_t>(f, "close_nanoseconds",
                              [&f](std::size_t i) { return f.close_time[i] * 1000000000LL; });
}

std::size_t first_close_at_or_after(const store::TradeFrame& f, std::int64_t t) {
  // A one-element column that stores whether the closes are sorted, so the full scan is made once
  // per frame and not on each lookup.
  const std::vector<std::uint8_t>& in_order = f.derived.get<std::uint8_t>("close_in_order", [&f] {
    return std::vector<std::uint8_t>{std::is_sorted(f.close_time.begin(), f.close_time.end())};
  });
  // The binary search below needs sorted closes. Without them 0 skips no row, so the caller cannot
  // assume that the rows from the result on are all at or after t.
  if (!in_order.front()) return 0;
  // With closes 100, 200, 200, 300, t = 200 gives 1, the first of the equal ones, and t = 301
  // gives 4, the frame's size, which is not a valid row.
  return static_cast<std::size_t>(std::lower_bound(f.close_time.begin(), f.close_time.end(), t) -
                                  f.close_time.begin());
}

}  // namespace kovra::engine::analysis
