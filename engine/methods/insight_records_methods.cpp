// The records the insight pages keep: out-of-sample marks, sector maps, saved portfolios and
// equity-control presets.
#include "methods/method_groups.hpp"
#include "methods/params.hpp"
#include "methods/store_access.hpp"
#include "store/insight_records.hpp"

namespace kovra::engine::methods {

namespace {

// A read of the workspace's records.
template <class Read>
Handler reading(Read read) {
  // `read` is captured by value because the handler outlives this call. Each request opens its own
  // connection, and no transaction is started here.
  return [read](MethodContext& ctx, const Json&) -> Result<Json> {
    KOVRA_TRY(auto conn, connect(ctx));
    return read(conn.db());
  };
}

// A write in one transaction, keyed by the text parameter `key`.
template <class Write>
Handler writing_by(const char* key, Write write) {
  // Only the pointer `key` is captured, not its text, so callers must pass a string literal or
  // something else that lives as long as the handler.
  return [key, write](MethodContext& ctx, const Json& p) -> Result<Json> {
    // A missing key is refused before a connection is opened or a transaction begun.
    KOVRA_TRY(auto id, required_text(p, key));
    KOVRA_TRY(auto conn, connect(ctx));
    return in_transaction(conn.db(), [&](store::Database& db) { return write(db, id, p); });
  };
}

// For writes with no key checked up front: the whole parameter object goes to `write`, which has
// to find and check what it needs.
template <class Write>
Handler writing(Write write) {
  return [write](MethodContext& ctx, const Json& p) -> Result<Json> {
    KOVRA_TRY(auto conn, connect(ctx));
    return in_transaction(conn.db(), [&](store::Database& db) { return write(db, p); });
  };
}

// Drops the parameters of a record method that takes its key alone.
template <class Method>
auto key_only(Method method) {
  // Gives a (db, id) function the (db, id, params) shape that writing_by calls, which is how the
  // deletes share it with the upserts.
  return
      [method](store::Database& db, const std::string& id, const Json&) { return method(db, id); };
}

}  // namespace

// Lists are wrapped in reading, keyed changes in writing_by and saves in writing.
// "portfolio_master.get" is written out because it needs a key, which reading ignores, but no
// transaction, which writing_by would open.
MethodRows insight_records_method_rows() {
  return {
      {"oos.list_marks", reading(store::list_oos_marks)},
      {"oos.upsert", writing_by("account_id", store::upsert_oos_mark)},
      {"oos.delete", writing_by("account_id", key_only(store::delete_oos_mark))},
      {"sectors.list", reading(store::list_sector_tags)},
      {"sectors.upsert", writing_by("account_id", store::upsert_sector_tag)},
      {"sectors.delete", writing_by("account_id", key_only(store::delete_sector_tag))},
      {"portfolio_master.list", reading(store::list_portfolio_saves)},
      {"portfolio_master.save", writing(store::save_portfolio)},
      {"portfolio_master.get",
       [](MethodContext& ctx, const Json& p) -> Result<Json> {
         KOVRA_TRY(auto id, required_text(p, "id"));
         KOVRA_TRY(auto conn, connect(ctx));
         return store::get_portfolio_save(conn.db(), id);
       }},
      {"portfolio_master.delete", writing_by("id", key_only(store::delete_portfolio_save))},
      {"equity_control.list_presets", reading(store::list_equity_presets)},
      {"equity_control.save_preset", writing(store::save_equity_preset)},
      {"equity_control.delete_preset", writing_by("id", key_only(store::delete_equity_preset))},
  };
}

}  // namespace kovra::engine::methods
