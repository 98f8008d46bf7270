// The user's own calendar events, added and deleted; the calendar views over the selection are
// rows of the calendar analysis.
#include "common/params.hpp"
#include "methods/method_groups.hpp"
#include "store/calendar_events.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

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
      {"calendar.add_event", add_event},
      {"calendar.delete_event", delete_event},
  };
}

}  // namespace kovra::engine::methods
