// Runs of the EA library as read-only accounts: a published run registered from its verified view
// pack, a run cached from its full dataset, opening, deleting and invalidating them, and the
// view-pack tickets the back end hands on. Analyses read such an account like any other.
#include <cmath>

#include "common/ids.hpp"
#include "common/params.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "import_store/store_report.hpp"
#include "kovra/text.hpp"
#include "methods/method_groups.hpp"
#include "store/accounts.hpp"
#include "store/ea_library_runs.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

// Checked in store_run before any row is read or space is reserved.
constexpr std::size_t kMaxRunTrades = 1'000'000;
// Tickets kept for one run; add_viewpack_ticket drops the oldest beyond this.
constexpr std::size_t kMaxTicketsKept = 50;

// Takes the first key that holds text after trimming, so a blank value does not hide a later
// spelling: {"id": " ", "runId": "r1"} gives "r1". Values that are not strings are skipped too,
// and empty text stands for "none found".
std::string first_text(const Json& o, std::initializer_list<const char*> keys) {
  if (!o.is_object()) return {};
  for (const char* k : keys) {
    auto it = o.find(k);
    if (it == o.end() || !it->is_string()) continue;
    std::string t = trimmed(it->get<std::string>());
    if (!t.empty()) return t;
  }
  return {};
}

// Only JSON numbers count; a number written as text, such as "0.10", is passed over like a missing
// key.
std::optional<double> first_number(const Json& o, std::initializer_list<const char*> keys) {
  if (!o.is_object()) return std::nullopt;
  for (const char* k : keys) {
    auto it = o.find(k);
    if (it != o.end() && it->is_number()) return it->get<double>();
  }
  return std::nullopt;
}

// Unix seconds, or "YYYY-MM-DD HH:MM[:SS]" (also with "T", "." as date separator, a trailing "Z").
std::optional<std::int64_t> trade_time(const Json& v) {
  // A number with a fraction is neither an integer nor a string, so it is refused instead of being
  // cut.
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (!v.is_string()) return std::nullopt;
  std::string t = trimmed(v.get<std::string>());
  if (!t.empty() && (t.back() == 'Z' || t.back() == 'z')) t.pop_back();
  // Only the date part is touched: "2024.03.05 14:30" becomes "2024-03-05 14:30".
  for (std::size_t i = 0; i < t.size() && i < 10; ++i)
    if (t[i] == '.') t[i] = '-';
  // Sixteen characters are exactly "YYYY-MM-DD HH:MM", the shortest form accepted and the part
  // parsed as a minute.
  if (t.size() < 16) return std::nullopt;
  auto minute = parse_date_minute(std::string_view(t).substr(0, 16));
  if (!minute) return std::nullopt;
  if (t.size() == 16) return minute;
  // The only longer form is nineteen characters with ":SS" at the end, so fractions of a second
  // and zone offsets are refused. "2024-03-05 14:30:45" gives the minute's value plus 45.
  if (t.size() != 19 || t[16] != ':' || !std::isdigit(static_cast<unsigned char>(t[17])) ||
      !std::isdigit(static_cast<unsigned char>(t[18])))
    return std::nullopt;
  const int seconds = (t[17] - '0') * 10 + (t[18] - '0');
  if (seconds > 59) return std::nullopt;
  return *minute + seconds;
}

// Reads one row, accepting several spellings of its keys. The first problem found is returned with
// the row's zero-based index, and store_run then gives up the whole run, so a run is never stored
// with some rows left out.
Result<importers::ImportedTrade> read_trade(const Json& row, std::size_t index) {
  const auto bad = [&](const std::string& what) {
    return invalid_params("trades[" + std::to_string(index) + "]: " + what);
  };
  if (!row.is_object()) return bad("must be an object");
  importers::ImportedTrade t;
  // Counted from one, unlike the index in messages: the third row is trades[2] but has row 3.
  t.row = index + 1;
  // first_text takes strings only, so a ticket given as an integer is turned into text here.
  if (auto it = row.find("ticket"); it != row.end() && it->is_number_integer()) {
    t.ticket = std::to_string(it->get<std::int64_t>());
  } else {
    t.ticket = first_text(row, {"ticket", "position"});
  }
  // A row without a ticket gets its one-based position instead, so the field is not left empty.
  if (t.ticket.empty()) t.ticket = std::to_string(index + 1);
  t.symbol = first_text(row, {"symbol"});
  if (t.symbol.empty()) return bad("symbol is missing");
  t.side = compute::ascii_lower(first_text(row, {"side", "type"}));
  if (t.side != "buy" && t.side != "sell") return bad("side must be buy or sell");
  const auto lots = first_number(row, {"lots", "volume"});
  // Written as a negated comparison so that NaN fails it as well; the last test stops infinity.
  if (!lots || !(*lots > 0) || !std::isfinite(*lots)) return bad("lots must be a positive number");
  t.lots = *lots;
  // The second spelling is used only when the first key is absent. If "open_time" is there but
  // unreadable, "openTime" is not tried and the row is refused.
  const auto open = trade_time(row.value("open_time", row.value("openTime", Json())));
  const auto close = trade_time(row.value("close_time", row.value("closeTime", Json())));
  // A trade may open and close at the same second; only a close before the open is refused.
  if (!open || !close || *close < *open)
    return bad("open_time and close_time must be times in order");
  t.open_time = *open;
  t.close_time = *close;
  t.open_time_text = format_utc(*open);
  t.close_time_text = format_utc(*close);
  // Missing prices and costs count as 0, while sl and tp stay unset when absent, so a trade
  // without a stop can be told from one with a stop at 0.
  t.open_price = first_number(row, {"open_price", "openPrice"}).value_or(0.0);
  t.close_price = first_number(row, {"close_price", "closePrice"}).value_or(0.0);
  t.sl = first_number(row, {"sl"});
  t.tp = first_number(row, {"tp"});
  t.commission = first_number(row, {"commission"}).value_or(0.0);
  t.swap = first_number(row, {"swap"}).value_or(0.0);
  const auto profit = first_number(row, {"profit"});
  // Profit has no default: a missing value taken as 0 would pass for a break-even trade.
  if (!profit) return bad("profit is missing");
  t.profit = *profit;
  for (double v : {t.open_price, t.close_price, t.commission, t.swap, t.profit})
    if (!std::isfinite(v)) return bad("numbers must be finite");
  // Costs are added with their sign, so they are expected to be negative: profit 50, commission -3
  // and swap -1.5 give 45.5.
  t.profit_net = t.profit + t.commission + t.swap;
  if (auto m = row.find("magic"); m != row.end() && m->is_number_integer())
    t.magic = m->get<std::int64_t>();
  t.comment = first_text(row, {"comment"});
  return t;
}

// The common form that register_remote_run and cache_run fill in their own way, so that store_run
// need not know where the trades came from. A view pack leaves dataset_meta an empty object.
struct RunSource {
  Json run;                            // the published run as the web API describes it
  Json trades;                         // array of trade rows
  Json dataset_meta = Json::object();  // {ea, run} of a downloaded dataset
  std::string digest;
  std::string storage_mode;
};

// The answer shared by storing and opening a run. Only the three named members of the basis are
// passed on, those that are missing are left out, and "remote" follows from the storage mode
// alone.
Json opened_result(const store::CachedRunRow& row, const Json& basis) {
  Json b = Json::object();
  if (basis.is_object()) {
    for (const char* k : {"initialBalance", "currency", "leverage"})
      if (basis.contains(k)) b[k] = basis[k];
  }
  return Json{{"run_id", row.run_id},
              {"account_id", row.account_id},
              {"import_id", row.import_id},
              {"analysis_basis", b},
              {"storage_mode", row.storage_mode},
              {"remote", row.storage_mode == "remote_viewpack"},
              {"read_only", true}};
}

// Stores the run's trades as a new read-only account, then points the run's row at it and drops
// the account of an earlier copy; a failure leaves the earlier copy as it was.
Result<Json> store_run(MethodContext& ctx, const RunSource& src) {
  const Json& run = src.run;
  const std::string run_id = first_text(run, {"id", "runId", "run_id"});
  if (run_id.empty()) return invalid_params("run must carry an id");
  if (!src.trades.is_array() || src.trades.empty())
    return invalid_params("the run's data holds no trades");
  if (src.trades.size() > kMaxRunTrades) return invalid_params("the run holds too many trades");

  // The whole report is built and checked before the store is connected, so a bad row anywhere
  // ends the call with nothing written.
  importers::ImportedReport report;
  report.source_type = store::kLibrarySourceType;
  report.trades.reserve(src.trades.size());
  for (std::size_t i = 0; i < src.trades.size(); ++i) {
    KOVRA_TRY(auto t, read_trade(src.trades[i], i));
    report.trades.push_back(std::move(t));
  }
  // Gives an empty object for a member that is missing or not an object, so the lookups below work
  // the same with and without dataset metadata.
  const auto member = [](const Json& o, const char* key) {
    auto it = o.is_object() ? o.find(key) : o.end();
    return o.is_object() && it != o.end() && it->is_object() ? *it : Json::object();
  };
  const Json ds_run = member(src.dataset_meta, "run");
  const Json ds_ea = member(src.dataset_meta, "ea");
  store::CachedRunRow row;
  row.run_id = run_id;
  row.ea_id = first_text(run, {"eaId", "ea_id"});
  row.ea_name = first_text(run, {"eaName", "ea_name"});
  // The run's own text comes first; the dataset fills in the name, the title and the metrics only
  // where the run has none.
  if (row.ea_name.empty()) row.ea_name = first_text(ds_ea, {"name", "nameZh"});
  row.title = first_text(run, {"title"});
  if (row.title.empty()) row.title = first_text(ds_run, {"title"});
  row.symbol = first_text(run, {"symbol"});
  row.timeframe = first_text(run, {"timeframe"});
  // Keeps "not given" apart from an empty date in the run's row.
  const auto text_or_none = [](std::string t) {
    return t.empty() ? std::nullopt : std::optional<std::string>(std::move(t));
  };
  row.backtest_from = text_or_none(first_text(run, {"dateFrom", "date_from"}));
  row.backtest_to = text_or_none(first_text(run, {"dateTo", "date_to"}));
  row.dataset_sha256 = src.digest;
  row.storage_mode = src.storage_mode;
  row.meta =
      Json{{"run", run},
           {"dataset_meta", src.dataset_meta.is_object() ? src.dataset_meta : Json::object()},
           {"metrics", run.value("metrics", ds_run.value("metrics", Json::object()))}};

  auto& s = report.summary;
  s.report_type = "ea_library_strategy_tester";
  s.report_label = row.title;
  s.account_name = row.ea_name.empty() ? "EA 测评样本" : row.ea_name;
  if (!row.title.empty()) s.account_name += " · " + row.title;
  s.broker = "EA 测评库";
  s.currency = first_text(run, {"currency"});
  // The range is tested before the cast, because converting a double that does not fit the integer
  // type is undefined. A fraction is cut, so 100.5 becomes 100; a value out of range leaves the
  // leverage unset.
  if (auto lev = first_number(run, {"leverage"}); lev && *lev >= 1 && *lev <= 100000)
    s.leverage = static_cast<std::int64_t>(*lev);
  if (auto bal = first_number(run, {"initialBalance", "initial_balance"}); bal && *bal > 0)
    s.initial_deposit = *bal;
  s.symbol = row.symbol;
  s.period = row.timeframe;

  imports::BatchSource batch;
  batch.file_path = "kovra://ea-library/" + run_id;
  // The new id makes this value differ on every call, even for the same run and the same trades:
  // it identifies this copy, not its content. The content's digest is kept in dataset_sha256.
  batch.file_hash = "ea-library:" + run_id + ":" + new_id();
  batch.fallback_account_name = s.account_name;
  batch.account_source_type = store::kLibrarySourceType;

  KOVRA_TRY(auto conn, connect(ctx));
  // Must be read before the upsert below, which points the run's row at the new account; the old
  // account's id would then no longer be found there.
  KOVRA_TRY(const auto earlier, store::find_cached_run(conn.db(), run_id));
  // Runs before the transaction below and is not covered by it, which is why a failed swap has to
  // delete the new account explicitly.
  KOVRA_TRY(const Json stored, imports::store_report(conn.db(), report, batch));
  row.account_id = stored.value("account_id", std::string());
  row.import_id = stored.value("import_id", std::string());
  auto swapped = in_transaction(conn.db(), [&](store::Database& db) -> Status {
    KOVRA_TRY_VOID(store::upsert_cached_run(db, row));
    // Repointing the row and deleting the old account share one transaction, so the row is not
    // left naming a deleted account. The comparison of ids keeps the account just stored from
    // being deleted as its own predecessor.
    if (earlier && !earlier->account_id.empty() && earlier->account_id != row.account_id)
      KOVRA_TRY_VOID(store::delete_account(db, earlier->account_id));
    return ok_status();
  });
  if (!swapped) {
    // The new copy is not named by any row: it goes again.
    (void)in_transaction(
        conn.db(), [&](store::Database& db) { return store::delete_account(db, row.account_id); });
    // The caller gets the reason the swap failed; the result of the cleanup is dropped so that it
    // cannot replace it.
    return std::move(swapped).take_error();
  }
  Json out = opened_result(row, stored.value("analysis_basis", Json::object()));
  out["trade_count"] = stored.value("trade_count", 0);
  return out;
}

Result<Json> register_remote_run(MethodContext& ctx, const Json& p) {
  const Json run = p.value("run", Json());
  const Json pack = p.value("viewpack", Json());
  if (!run.is_object()) return invalid_params("run must be an object");
  if (!pack.is_object()) return invalid_params("viewpack must be an object");
  const Json files = pack.value("files", Json::object());
  RunSource src;
  src.run = run;
  // Files that are not an object give null trades, which store_run refuses with the same message
  // as an empty list.
  src.trades = files.is_object() ? files.value("trades", Json()) : Json();
  src.digest = first_text(pack, {"filesDigest", "files_digest"});
  src.storage_mode = "remote_viewpack";
  return store_run(ctx, src);
}

Result<Json> cache_run(MethodContext& ctx, const Json& p) {
  const Json run = p.value("run", Json());
  const Json dataset = p.value("dataset", Json());
  if (!run.is_object()) return invalid_params("run must be an object");
  if (!dataset.is_object()) return invalid_params("dataset must be an object");
  KOVRA_TRY(auto digest, required_text(p, "dataset_sha256"));
  RunSource src;
  src.run = run;
  src.trades = dataset.value("trades", Json());
  // Only these two parts of the dataset are kept as metadata; the trades go into the account and
  // are not repeated in the run's row.
  src.dataset_meta = Json{{"ea", dataset.value("ea", Json::object())},
                          {"run", dataset.value("run", Json::object())}};
  src.digest = digest;
  src.storage_mode = "dataset";
  return store_run(ctx, src);
}

Result<Json> open_cached_run(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto run_id, required_text(p, "run_id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY(const auto row, store::find_cached_run(db, run_id));
    if (!row) return not_found("本机没有这个 EA 测评样本: " + run_id);
    // The account is fetched before the run is touched, so a run whose account cannot be read
    // returns that failure without reaching the touch.
    KOVRA_TRY(const Json account, store::get_account(db, row->account_id));
    KOVRA_TRY_VOID(store::touch_cached_run(db, run_id));
    return opened_result(*row, account.value("imported_analysis_basis", Json::object()));
  });
}

// Removes a cached run with its account; `verb` names the outcome member.
Result<Json> drop_run(MethodContext& ctx, const std::string& run_id, const char* verb) {
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY(const auto row, store::find_cached_run(db, run_id));
    // An unknown run is an answer, not a failure, so the call can be repeated: the second time
    // gives false and null ids.
    if (!row) {
      return Json{
          {verb, false}, {"run_id", run_id}, {"account_id", nullptr}, {"import_id", nullptr}};
    }
    // The ids reported afterwards come from the row read above, since the stored one is gone by
    // then.
    KOVRA_TRY_VOID(store::delete_cached_run(db, *row));
    return Json{{verb, true},
                {"run_id", run_id},
                {"account_id", row->account_id},
                {"import_id", row->import_id}};
  });
}

Result<Json> delete_cached_run(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto run_id, required_text(p, "run_id"));
  return drop_run(ctx, run_id, "deleted");
}

// Does the same removal as delete_cached_run; the reason is checked before anything is deleted,
// then only echoed in the answer.
Result<Json> invalidate_run(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto run_id, required_text(p, "run_id"));
  KOVRA_TRY(auto reason, required_text(p, "reason"));
  if (reason != "revoked" && reason != "tombstoned")
    return invalid_params("reason must be revoked or tombstoned");
  KOVRA_TRY(Json out, drop_run(ctx, run_id, "invalidated"));
  out["reason"] = reason;
  return out;
}

Result<Json> add_viewpack_ticket(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto run_id, required_text(p, "run_id"));
  const Json ticket = p.value("ticket", Json());
  if (!ticket.is_object()) return invalid_params("ticket must be an object");
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY(const auto row, store::find_cached_run(db, run_id));
    // Without a cached run there is no row to hold the ticket, so it is dropped and the answer
    // says so.
    if (!row) return Json{{"stored", false}, {"run_id", run_id}};
    Json tickets = row->meta.value("viewpack_tickets", Json::array());
    // Metadata holding something other than a list under this key is replaced by a new list, since
    // push_back on it would throw.
    if (!tickets.is_array()) tickets = Json::array();
    // New tickets go to the end and the surplus leaves from the front: with 50 kept, the next one
    // pushes out the oldest.
    tickets.push_back(ticket);
    while (tickets.size() > kMaxTicketsKept) tickets.erase(tickets.begin());
    KOVRA_TRY_VOID(store::merge_cached_run_meta(db, run_id, Json{{"viewpack_tickets", tickets}}));
    return Json{{"stored", true}, {"run_id", run_id}};
  });
}

}  // namespace

MethodRows ea_library_method_rows() {
  return {
      {"ea_library.register_remote_run", register_remote_run},
      {"ea_library.cache_run", cache_run},
      {"ea_library.open_cached_run", open_cached_run},
      {"ea_library.delete_cached_run", delete_cached_run},
      {"ea_library.invalidate_run", invalidate_run},
      {"ea_library.add_viewpack_ticket", add_viewpack_ticket},
  };
}

}  // namespace kovra::engine::methods
