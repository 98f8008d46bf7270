// The "calendar.*" methods (the days' results, their trades, the user's events) and the anomaly
// finder beside them.
#include "analysis/calendar.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/account_days.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "methods/method_groups.hpp"
#include "store/calendar_events.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

Result<std::optional<int>> optional_int(const Json& p, const char* key, int min, int max) {
  if (!p.contains(key) || p[key].is_null()) return std::optional<int>();
  KOVRA_TRY(auto v, integer(p, key, 0, min, max));
  return std::optional<int>(static_cast<int>(v));
}

struct Month {
  std::optional<int> year, month;
};

Result<Month> month_of(const Json& p) {
  KOVRA_TRY(auto year, optional_int(p, "year", 1970, 9999));
  KOVRA_TRY(auto month, optional_int(p, "month", 1, 12));
  if (year.has_value() != month.has_value()) {
    return invalid_params("year and month must be given together");
  }
  return Month{year, month};
}

Result<Json> daily_pnl(MethodContext& ctx, const analysis::AnalysisData& data, const Month& m) {
  KOVRA_TRY(auto offsets, day_offsets(ctx, data.selection.account_ids));
  return analysis::calendar_daily(data.frame(), offsets, m.year, m.month);
}

Result<std::int64_t> day_of(const Json& p) {
  KOVRA_TRY(auto date, required_text(p, "date"));
  const auto start = date.size() >= 10 ? parse_date_start(date) : std::nullopt;
  if (!start) return invalid_params("date must be a date YYYY-MM-DD");
  return epoch_day(*start);
}

Result<Json> day_trades(MethodContext& ctx, const analysis::AnalysisData& data,
                        const std::int64_t& day) {
  KOVRA_TRY(auto offsets, day_offsets(ctx, data.selection.account_ids));
  return analysis::calendar_day_trades(data.frame(), offsets, day);
}

Result<Json> events(MethodContext& ctx, const analysis::AnalysisData& data, const Json&) {
  KOVRA_TRY(auto offsets, day_offsets(ctx, data.selection.account_ids));
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(auto list, store::list_calendar_events(conn.db()));
  return analysis::calendar_events(data.frame(), offsets, list);
}

Result<Json> add_event(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(),
                        [&](store::Database& db) { return store::add_calendar_event(db, p); });
}

Result<Json> delete_event(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_integer(p, "event_id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY_VOID(store::delete_calendar_event(db, id));
    return Json{{"deleted", true}, {"event_id", id}};
  });
}

}  // namespace

MethodRows calendar_method_rows() {
  return {
      {"calendar.daily_pnl", over_selection(month_of, daily_pnl)},
      {"calendar.day_trades", over_selection(day_of, day_trades)},
      {"calendar.events", over_selection(events)},
      {"calendar.add_event", add_event},
      {"calendar.delete_event", delete_event},
  };
}

}  // namespace kovra::engine::methods
