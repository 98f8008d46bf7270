// Import batches and what comes with them: cash flows and the report's own summary figures.
#include "store/imports.hpp"

#include "kovra/json_depth.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// The fallback covers text that does not parse, not JSON of another type: a stored "null" comes
// back as null, even where the caller passes an array or object as fallback.
Json parse_or(const std::string& text, Json fallback) {
  Json v = compute::parse_bounded_json_or_discarded(text);
  return v.is_discarded() ? fallback : v;
}

// Builds the numbered parameters of an IN clause: 3 gives "(?1, ?2, ?3)". The numbers start at 1,
// so callers bind accounts[i] at i + 1, and a further parameter in the same query would have to
// come after them. A count of 0 gives "()", which SQLite takes as an empty list that matches no
// row.
std::string in_list(std::size_t count) {
  std::string s = "(";
  for (std::size_t i = 0; i < count; ++i) s += (i ? ", ?" : "?") + std::to_string(i + 1);
  return s + ")";
}

}  // namespace

// Looks across all accounts, so the caller learns which account already holds the file. If several
// batches share the hash, which of them is returned is not fixed, as the query has no order.
Result<std::optional<KnownFile>> find_import_by_hash(Database& db, const std::string& hash) {
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT id, account_id FROM imports WHERE file_hash = ?1 LIMIT 1"));
  stmt.bind(1, hash);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return std::optional<KnownFile>();
  return std::optional<KnownFile>(KnownFile{stmt.text(0), stmt.text(1)});
}

Status insert_import(Database& db, const ImportBatch& b) {
  KOVRA_TRY(
      auto stmt,
      db.prepare(
          "INSERT INTO imports (id, account_id, file_path, file_hash, source_type, trade_count, "
          "date_from, date_to, imported_at, warnings_json, result_summary_json, quality_json) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"));
  // The JSON fields must hold valid UTF-8 by now: dump() with its default handler throws on other
  // bytes.
  stmt.bind(1, b.id)
      .bind(2, b.account_id)
      .bind(3, b.file_path)
      .bind(4, b.file_hash)
      .bind(5, b.source_type)
      .bind(6, b.trade_count)
      .bind(7, b.date_from)
      .bind(8, b.date_to)
      .bind(9, b.imported_at)
      .bind(10, b.warnings.dump())
      .bind(11, b.result_summary.dump())
      .bind(12, b.quality.dump());
  return stmt.run();
}

// Of the batch, only id, result_summary and quality are used; the other fields of the row stay as
// insert_import wrote them. An id that is not in the table changes nothing.
Status set_import_reports(Database& db, const ImportBatch& b) {
  KOVRA_TRY(auto stmt, db.prepare("UPDATE imports SET result_summary_json = ?2, quality_json = ?3 "
                                  "WHERE id = ?1"));
  stmt.bind(1, b.id).bind(2, b.result_summary.dump()).bind(3, b.quality.dump());
  return stmt.run();
}

Status insert_cash_flows(Database& db, const std::string& account_id, const std::string& import_id,
                         const std::vector<CashFlowRecord>& flows) {
  KOVRA_TRY(
      auto stmt,
      db.prepare("INSERT INTO cash_flows (account_id, import_id, time, amount, kind, comment) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
  for (const auto& f : flows) {
    // One prepared statement serves every flow. SQLite refuses new binds on a statement that has
    // been stepped and not reset, so the reset comes first; all six parameters are then bound
    // again, and nothing carries over from the flow before.
    stmt.reset();
    stmt.bind(1, account_id)
        .bind(2, import_id)
        .bind(3, f.time)
        .bind(4, f.amount)
        .bind(5, f.kind)
        .bind(6, f.comment);
    // Stops at the first flow that fails. The flows before it have already been inserted, so
    // undoing them is up to the caller's transaction.
    if (auto s = stmt.run(); !s) return s;
  }
  return ok_status();
}

Status insert_report_figures(Database& db, const std::string& account_id,
                             const std::string& import_id, const ReportFigures& r) {
  KOVRA_TRY(
      auto stmt,
      db.prepare("INSERT INTO report_summaries (import_id, account_id, report_type, report_label, "
                 "currency, "
                 "leverage, initial_deposit, net_profit, gross_profit, gross_loss, total_trades, "
                 "max_drawdown, max_drawdown_pct, sharpe_ratio, symbol, period) VALUES (?1, ?2, "
                 "?3, ?4, ?5, "
                 "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)"));
  // The import id is bound first and the account id second, the reverse of this function's
  // arguments. Both are strings, so the compiler would not notice a swap.
  stmt.bind(1, import_id)
      .bind(2, account_id)
      .bind(3, r.report_type)
      .bind(4, r.report_label)
      .bind(5, r.currency)
      .bind(6, r.leverage)
      .bind(7, r.initial_deposit)
      .bind(8, r.net_profit)
      .bind(9, r.gross_profit)
      .bind(10, r.gross_loss)
      .bind(11, r.total_trades)
      .bind(12, r.max_drawdown)
      .bind(13, r.max_drawdown_pct)
      .bind(14, r.sharpe_ratio)
      .bind(15, r.symbol)
      .bind(16, r.period);
  return stmt.run();
}

Result<Json> list_imports(Database& db, const std::optional<std::string>& account_id,
                          bool include_library) {
  std::string sql =
      "SELECT i.id, i.account_id, i.file_path, i.source_type, i.trade_count, i.date_from, "
      "i.date_to, i.imported_at, i.file_hash, i.warnings_json, i.result_summary_json, "
      "i.quality_json FROM imports i JOIN accounts a ON a.id = i.account_id WHERE 1 = 1";
  // ?1 exists in the SQL only when an account is given, which is why the bind below has the same
  // condition.
  if (account_id) sql += " AND i.account_id = ?1";
  // Without COALESCE an account whose source type is NULL would vanish from the list, because NULL
  // <> 'ea_library' is NULL and not true.
  if (!include_library) sql += " AND COALESCE(a.source_type, '') <> 'ea_library'";
  // Newest first; rowid settles batches with the same imported_at, so the one inserted later comes
  // first.
  sql += " ORDER BY i.imported_at DESC, i.rowid DESC";
  KOVRA_TRY(auto stmt, db.prepare(sql));
  if (account_id) stmt.bind(1, *account_id);
  Json out = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    // Keeps a date that is NULL in the database as JSON null, so the reader can tell it from an
    // empty text.
    auto text_or_null = [&](int c) {
      auto t = stmt.optional_text(c);
      return t ? Json(*t) : Json(nullptr);
    };
    out.push_back(Json{{"id", stmt.text(0)},
                       {"account_id", stmt.text(1)},
                       {"file_path", stmt.text(2)},
                       {"source_type", stmt.text(3)},
                       {"trade_count", stmt.int64(4)},
                       {"date_from", text_or_null(5)},
                       {"date_to", text_or_null(6)},
                       {"imported_at", stmt.text(7)},
                       {"file_hash", stmt.text(8)},
                       {"warnings", parse_or(stmt.text(9), Json::array())},
                       {"result_summary", parse_or(stmt.text(10), Json::object())},
                       {"quality", parse_or(stmt.text(11), Json::object())}});
  }));
  return out;
}

Result<Json> undo_import(Database& db, const std::string& import_id) {
  KOVRA_TRY(auto find, db.prepare("SELECT account_id FROM imports WHERE id = ?1"));
  find.bind(1, import_id);
  KOVRA_TRY(auto row, find.step());
  if (!row) return not_found("import not found: " + import_id);
  // Read before the deletes, because the answer names the account and the row that holds it is
  // about to go.
  const std::string account_id = find.text(0);

  std::int64_t removed = 0;
  // The rows that point to the batch through import_id go first and the batch's own row last.
  for (const char* sql :
       {"DELETE FROM trades WHERE import_id = ?1", "DELETE FROM cash_flows WHERE import_id = ?1",
        "DELETE FROM report_summaries WHERE import_id = ?1", "DELETE FROM imports WHERE id = ?1"}) {
    KOVRA_TRY(auto stmt, db.prepare(sql));
    stmt.bind(1, import_id);
    KOVRA_TRY_VOID(stmt.run());
    if (removed == 0) removed = db.changes();
  }
  return Json{{"import_id", import_id}, {"account_id", account_id}, {"removed_trades", removed}};
}

// Gives one entry per trade, so a ticket shared by two trades appears twice. Trades with an empty
// or NULL ticket are left out, as they could not be matched; a trade that belongs to no batch gets
// an empty import id.
Result<std::vector<TicketOwner>> account_tickets(Database& db, const std::string& account_id) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT ticket, close_time, COALESCE(import_id, '') FROM trades "
                                  "WHERE account_id = ?1 AND ticket <> ''"));
  stmt.bind(1, account_id);
  std::vector<TicketOwner> out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    out.push_back({stmt.text(0), stmt.int64(1), stmt.text(2)});
  }));
  return out;
}

// The comparison is strict: a trade closed exactly at `time` does not count as earlier. The SELECT
// yields one row holding 0 or 1 even for an unknown account, so there is no missing row to handle.
// ?1 and ?2 each appear twice in the SQL but are bound once.
Result<bool> has_history_before(Database& db, const std::string& account_id, std::int64_t time) {
  KOVRA_TRY(Statement stmt,
            db.prepare("SELECT EXISTS (SELECT 1 FROM trades WHERE account_id = ?1 AND "
                       "close_time < ?2) OR EXISTS (SELECT 1 FROM cash_flows WHERE account_id = "
                       "?1 AND time < ?2)"));
  stmt.bind(1, account_id).bind(2, time);
  KOVRA_TRY_VOID(stmt.step());
  return stmt.int64(0) != 0;
}

// Merges the flows of all the accounts into one sequence by time, with id settling equal times.
// The records carry neither account nor currency, so amounts of different currencies cannot be
// told apart afterwards.
Result<std::vector<CashFlowRecord>> load_cash_flows(Database& db,
                                                    const std::vector<std::string>& accounts) {
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT time, amount, kind, COALESCE(comment, '') FROM cash_flows "
                       "WHERE account_id IN " +
                       in_list(accounts.size()) + " ORDER BY time, id"));
  for (std::size_t i = 0; i < accounts.size(); ++i) stmt.bind(static_cast<int>(i + 1), accounts[i]);
  std::vector<CashFlowRecord> out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    out.push_back({stmt.int64(0), stmt.real(1), stmt.text(2), stmt.text(3)});
  }));
  return out;
}

// The result is a bag of kinds, not a list parallel to `accounts`: the query sets no order, an id
// that is not found adds nothing, and an id given twice counts once. Equal kinds of different
// accounts are all kept.
Result<std::vector<std::string>> account_record_kinds(Database& db,
                                                      const std::vector<std::string>& accounts) {
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT COALESCE(record_kind, 'unknown') FROM accounts WHERE id IN " +
                       in_list(accounts.size())));
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    stmt.bind(static_cast<int>(i + 1), accounts[i]);
  }
  std::vector<std::string> out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out.push_back(stmt.text(0)); }));
  return out;
}

Result<std::vector<std::string>> account_currencies(Database& db,
                                                    const std::vector<std::string>& accounts) {
  // Read from the inside out: blanks are trimmed, an empty text becomes NULL, NULL becomes USD,
  // and the rest is put in upper case before DISTINCT compares. Accounts with " eur ", "EUR" and
  // NULL therefore give EUR and USD.
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT DISTINCT UPPER(COALESCE(NULLIF(TRIM(currency), ''), 'USD')) AS c "
                       "FROM accounts WHERE id IN " +
                       in_list(accounts.size()) + " ORDER BY c"));
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    stmt.bind(static_cast<int>(i + 1), accounts[i]);
  }
  std::vector<std::string> out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out.push_back(stmt.text(0)); }));
  return out;
}

Result<std::vector<ReportFigures>> load_report_figures(Database& db,
                                                       const std::vector<std::string>& accounts) {
  // The join supplies the order, oldest import first with rowid settling ties. It also means that
  // figures whose import row is gone are not returned.
  KOVRA_TRY(
      auto stmt,
      db.prepare("SELECT r.report_type, r.report_label, r.currency, r.leverage, r.initial_deposit, "
                 "r.net_profit, r.gross_profit, r.gross_loss, r.total_trades, r.max_drawdown, "
                 "r.max_drawdown_pct, r.sharpe_ratio, r.symbol, r.period FROM report_summaries r "
                 "JOIN imports i ON i.id = r.import_id WHERE r.account_id IN " +
                 in_list(accounts.size()) + " ORDER BY i.imported_at, i.rowid"));
  for (std::size_t i = 0; i < accounts.size(); ++i) stmt.bind(static_cast<int>(i + 1), accounts[i]);
  std::vector<ReportFigures> out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    ReportFigures r;
    // A text that is NULL reads as empty, while the numbers stay optional, so a figure the report
    // did not give is kept apart from one that is 0.
    r.report_type = stmt.optional_text(0).value_or("");
    r.report_label = stmt.optional_text(1).value_or("");
    r.currency = stmt.optional_text(2).value_or("");
    r.leverage = stmt.optional_int64(3);
    r.initial_deposit = stmt.optional_real(4);
    r.net_profit = stmt.optional_real(5);
    r.gross_profit = stmt.optional_real(6);
    r.gross_loss = stmt.optional_real(7);
    r.total_trades = stmt.optional_int64(8);
    r.max_drawdown = stmt.optional_real(9);
    r.max_drawdown_pct = stmt.optional_real(10);
    r.sharpe_ratio = stmt.optional_real(11);
    r.symbol = stmt.optional_text(12).value_or("");
    r.period = stmt.optional_text(13).value_or("");
    out.push_back(std::move(r));
  }));
  return out;
}

}  // namespace kovra::engine::store
