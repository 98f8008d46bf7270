// Runs of the EA library kept on this computer: each is a read-only account (source type
// "ea_library") with one import batch, and a row of ea_library_cached_runs that names them.
#include "store/ea_library_runs.hpp"

#include "common/time_text.hpp"
#include "kovra/error_code.hpp"
#include "kovra/json_depth.hpp"
#include "store/accounts.hpp"

namespace kovra::engine::store {

namespace {

using Json = nlohmann::json;

// The order here is a contract: upsert_cached_run binds these names as ?1 to ?13 and
// find_cached_run reads them back as columns 0 to 12, so meta_json is bound at 13 and read at 12.
// A new column has to shift both sides together.
constexpr std::string_view kColumns =
    "run_id, ea_id, account_id, import_id, dataset_sha256, title, ea_name, symbol, timeframe, "
    "backtest_from, backtest_to, storage_mode, meta_json";

Status read_only_failure(const std::string& account_id) {
  return make_failure(ErrorCode::EaLibraryReadOnly,
                      "EA 测评样本账户为只读：不能导入、删除交易或修改标签与笔记",
                      Json{{"account_id", account_id}});
}

// Takes a bound statement that selects the source type first and the account id second. No row
// counts as allowed, so an id that matches nothing passes here and is left for the write itself to
// deal with.
Status refuse_when_library(Statement& stmt) {
  KOVRA_TRY(const bool row, stmt.step());
  if (row && stmt.text(0) == kLibrarySourceType) return read_only_failure(stmt.text(1));
  return ok_status();
}

}  // namespace

// Keyed on run_id: caching a run again overwrites its row in place. read_only is set to 1 on
// insert and left out of the update, and last_opened_at is in neither list, so a refresh keeps the
// time touch_cached_run wrote.
Status upsert_cached_run(Database& db, const CachedRunRow& r) {
  KOVRA_TRY(
      auto stmt,
      db.prepare("INSERT INTO ea_library_cached_runs (" + std::string(kColumns) +
                 ", read_only, cached_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                 "?11, ?12, ?13, 1, ?14) ON CONFLICT(run_id) DO UPDATE SET "
                 "ea_id = excluded.ea_id, account_id = excluded.account_id, "
                 "import_id = excluded.import_id, dataset_sha256 = excluded.dataset_sha256, "
                 "title = excluded.title, ea_name = excluded.ea_name, "
                 "symbol = excluded.symbol, timeframe = excluded.timeframe, "
                 "backtest_from = excluded.backtest_from, backtest_to = excluded.backtest_to, "
                 "storage_mode = excluded.storage_mode, meta_json = excluded.meta_json, "
                 "cached_at = excluded.cached_at"));
  // The replace handler turns bytes of meta that are not valid UTF-8 into the replacement
  // character; with the default handler dump() would throw on them.
  stmt.bind(1, r.run_id)
      .bind(2, r.ea_id)
      .bind(3, r.account_id)
      .bind(4, r.import_id)
      .bind(5, r.dataset_sha256)
      .bind(6, r.title)
      .bind(7, r.ea_name)
      .bind(8, r.symbol)
      .bind(9, r.timeframe)
      .bind(10, r.backtest_from)
      .bind(11, r.backtest_to)
      .bind(12, r.storage_mode)
      .bind(13, r.meta.dump(-1, ' ', false, Json::error_handler_t::replace))
      .bind(14, now_utc_text());
  KOVRA_TRY_VOID(stmt.step());
  return ok_status();
}

Result<std::optional<CachedRunRow>> find_cached_run(Database& db, const std::string& run_id) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT " + std::string(kColumns) +
                                  " FROM ea_library_cached_runs WHERE run_id = ?1"));
  stmt.bind(1, run_id);
  KOVRA_TRY(const bool row, stmt.step());
  // A run that is not cached is an empty optional, not a failure.
  if (!row) return std::optional<CachedRunRow>();
  CachedRunRow r;
  r.run_id = stmt.text(0);
  r.ea_id = stmt.text(1);
  r.account_id = stmt.text(2);
  r.import_id = stmt.text(3);
  r.dataset_sha256 = stmt.text(4);
  r.title = stmt.text(5);
  r.ea_name = stmt.text(6);
  r.symbol = stmt.text(7);
  r.timeframe = stmt.text(8);
  r.backtest_from = stmt.optional_text(9);
  r.backtest_to = stmt.optional_text(10);
  r.storage_mode = stmt.text(11);
  Json meta = compute::parse_bounded_json_or_discarded(stmt.text(12));
  // Text that does not parse, or holds something other than an object, reads as {}, so
  // merge_cached_run_meta has an object to patch.
  r.meta = meta.is_object() ? std::move(meta) : Json::object();
  return std::optional<CachedRunRow>(std::move(r));
}

Status touch_cached_run(Database& db, const std::string& run_id) {
  KOVRA_TRY(auto stmt,
            db.prepare("UPDATE ea_library_cached_runs SET last_opened_at = ?1 WHERE run_id = ?2"));
  stmt.bind(1, now_utc_text()).bind(2, run_id);
  KOVRA_TRY_VOID(stmt.step());
  return ok_status();
}

// The account id comes from the row passed in, so the caller has to read it before the row is
// deleted. With an empty account id only the cached row goes.
Status delete_cached_run(Database& db, const CachedRunRow& row) {
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM ea_library_cached_runs WHERE run_id = ?1"));
  stmt.bind(1, row.run_id);
  KOVRA_TRY_VOID(stmt.step());
  if (row.account_id.empty()) return ok_status();
  return delete_account(db, row.account_id);
}

Status merge_cached_run_meta(Database& db, const std::string& run_id, const Json& patch) {
  KOVRA_TRY(auto found, find_cached_run(db, run_id));
  if (!found) return ok_status();
  Json meta = found->meta;
  // JSON merge patch: null removes a key, nested objects merge and arrays are replaced whole. Meta
  // {"a":1,"b":2} with patch {"b":null,"c":3} becomes {"a":1,"c":3}.
  meta.merge_patch(patch);
  KOVRA_TRY(auto stmt,
            db.prepare("UPDATE ea_library_cached_runs SET meta_json = ?1 WHERE run_id = ?2"));
  stmt.bind(1, meta.dump(-1, ' ', false, Json::error_handler_t::replace)).bind(2, run_id);
  KOVRA_TRY_VOID(stmt.step());
  return ok_status();
}

Status refuse_library_account_write(Database& db, const std::string& account_id) {
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT COALESCE(source_type, ''), id FROM accounts WHERE id = ?1"));
  stmt.bind(1, account_id);
  return refuse_when_library(stmt);
}

// The join leads from the trade to its account, since the source type is kept on the account and
// not on the trade.
Status refuse_library_trade_write(Database& db, std::int64_t trade_id) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT COALESCE(a.source_type, ''), a.id FROM trades t JOIN "
                                  "accounts a ON a.id = t.account_id WHERE t.id = ?1"));
  stmt.bind(1, trade_id);
  return refuse_when_library(stmt);
}

Status refuse_library_import_write(Database& db, const std::string& import_id) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT COALESCE(a.source_type, ''), a.id FROM imports i JOIN "
                                  "accounts a ON a.id = i.account_id WHERE i.id = ?1"));
  stmt.bind(1, import_id);
  return refuse_when_library(stmt);
}

}  // namespace kovra::engine::store
