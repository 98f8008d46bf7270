// Reading and writing trades.
#include "store/trades.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "common/time_text.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// Runs the SQL that inserts, lists, loads and edits trades. A selection becomes a condition with
// bound arguments, and queries number their own parameters after those. Full rows are decoded by
// column position into records, which trade_json turns into output for lists and single trades.
// Analyses load either in one statement or by id range: trade_span gives the bounds,
// count_trade_rows the size of each slice, and read_trade_rows fills it. Both ways end in the same
// close order.
constexpr std::string_view kColumns =
    "id, account_id, COALESCE(import_id, ''), ticket, symbol, side, lots, open_time, close_time, "
    "open_price, close_price, sl, tp, commission, swap, profit, profit_net, pips, magic, "
    "COALESCE(comment, ''), mfe, mae, COALESCE(tag, ''), COALESCE(note_md, ''), is_outlier";

// The same columns without the free texts no analysis reads, to keep large loads lean.
constexpr std::string_view kAnalysisColumns =
    "id, account_id, '', ticket, symbol, side, lots, open_time, close_time, open_price, "
    "close_price, sl, tp, commission, swap, profit, profit_net, pips, magic, '', mfe, mae, '', '', "
    "is_outlier";

// Positions 0 to 24 must match both column lists above; the analysis list puts '' where it skips a
// text so that later positions do not shift. Every field is assigned, so a used record can be
// filled again.
void read_trade_into(const Statement& s, TradeRecord& t) {
  t.id = s.int64(0);
  t.account_id = s.text(1);
  t.import_id = s.text(2);
  t.ticket = s.text(3);
  t.symbol = s.text(4);
  t.side = s.text(5);
  t.lots = s.real(6);
  t.open_time = s.int64(7);
  t.close_time = s.int64(8);
  t.open_price = s.optional_real(9);
  t.close_price = s.optional_real(10);
  t.sl = s.optional_real(11);
  t.tp = s.optional_real(12);
  t.commission = s.real(13);
  t.swap = s.real(14);
  t.profit = s.real(15);
  t.profit_net = s.real(16);
  t.pips = s.optional_real(17);
  t.magic = s.optional_int64(18);
  t.comment = s.text(19);
  t.mfe = s.optional_real(20);
  t.mae = s.optional_real(21);
  t.tag = s.text(22);
  t.note_md = s.text(23);
  t.is_outlier = s.int64(24) != 0;
}

TradeRecord read_trade(const Statement& s) {
  TradeRecord t;
  read_trade_into(s, t);
  return t;
}

// Absent becomes JSON null, while a present 0 stays 0.
template <typename T>
Json opt(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// Sortable columns of the trade list and the SQL terms ("|" between terms) that order by each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kSortColumns = {{
    {"ticket", "CAST(ticket AS INTEGER)|ticket"},
    {"symbol", "symbol"},
    {"lots", "lots"},
    {"open_time_utc", "open_time"},
    {"close_time_utc", "close_time"},
    {"pips", "pips"},
    {"profit_net", "profit_net"},
}};

}  // namespace

// Empty import_id, tag and note_md become null, undoing the COALESCE of the read; an empty comment
// stays an empty string. Records from an analysis load lack these texts and would show null for
// them. An open time 5400 seconds before the close gives a duration of 1.5 hours.
Json trade_json(const TradeRecord& t) {
  return Json{{"id", t.id},
              {"account_id", t.account_id},
              {"import_id", t.import_id.empty() ? Json(nullptr) : Json(t.import_id)},
              {"ticket", t.ticket},
              {"symbol", t.symbol},
              {"side", t.side},
              {"lots", t.lots},
              {"open_time_utc", format_utc(t.open_time)},
              {"close_time_utc", format_utc(t.close_time)},
              {"open_price", opt(t.open_price)},
              {"close_price", opt(t.close_price)},
              {"sl", opt(t.sl)},
              {"tp", opt(t.tp)},
              {"commission", t.commission},
              {"swap", t.swap},
              {"profit", t.profit},
              {"profit_net", t.profit_net},
              {"pips", opt(t.pips)},
              {"magic", opt(t.magic)},
              {"comment", t.comment},
              {"mfe", opt(t.mfe)},
              {"mae", opt(t.mae)},
              {"tag", t.tag.empty() ? Json(nullptr) : Json(t.tag)},
              {"note_md", t.note_md.empty() ? Json(nullptr) : Json(t.note_md)},
              {"is_outlier", t.is_outlier},
              {"duration_hours", static_cast<double>(t.close_time - t.open_time) / 3600.0}};
}

// Values are matched by position: v0 is the account and v20 the mae, so the bulk rows must be
// filled in the order of this column list. New trades start without tag or note and are not
// outliers.
Status insert_trade_rows(Database& db, const BulkRows& rows) {
  return insert_bulk_rows(
      db,
      "INSERT INTO trades (account_id, import_id, ticket, symbol, side, lots, open_time, "
      "close_time, open_price, close_price, sl, tp, commission, swap, profit, profit_net, pips, "
      "magic, comment, mfe, mae, tag, note_md, is_outlier) SELECT v0, v1, v2, v3, v4, v5, v6, v7, "
      "v8, v9, v10, v11, v12, v13, v14, v15, v16, v17, v18, v19, v20, NULL, NULL, 0 FROM "
      "bulk_rows(?1)",
      rows);
}

// An aggregate without GROUP BY yields one row even when nothing matches, so the step needs no row
// check. MIN and MAX are NULL then, and COALESCE makes the span {0, 0, 0}.
Result<TradeSpan> trade_span(Database& db, const Selection& selection) {
  const SqlCondition cond = selection_condition(selection);
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT COUNT(*), COALESCE(MIN(id), 0), COALESCE(MAX(id), 0) FROM trades "
                       "WHERE " +
                       cond.sql));
  bind_args(stmt, cond.args);
  KOVRA_TRY_VOID(stmt.step());
  return TradeSpan{stmt.int64(0), stmt.int64(1), stmt.int64(2)};
}

// The analysis columns of the selected trades with first_id <= id <= last_id, in id order.
Result<Statement> range_query(Database& db, const Selection& selection, std::string_view columns,
                              std::int64_t first_id, std::int64_t last_id) {
  const SqlCondition cond = selection_condition(selection);
  // The bounds come first in the SQL text but carry explicit numbers after the condition's: with 3
  // arguments they are ?4 and ?5, and the condition keeps 1 to 3.
  const std::size_t n = cond.args.size();
  // Read in storage order: far cheaper than walking an index row by row.
  auto stmt = db.prepare("SELECT " + std::string(columns) +
                         " FROM trades NOT INDEXED WHERE id >= ?" + std::to_string(n + 1) +
                         " AND id <= ?" + std::to_string(n + 2) + " AND " + cond.sql);
  if (!stmt) return stmt;
  bind_args(*stmt, cond.args);
  stmt->bind(static_cast<int>(n + 1), first_id).bind(static_cast<int>(n + 2), last_id);
  return stmt;
}

// Uses the same condition and range as read_trade_rows, so the two agree unless a write lands
// between them.
Result<std::int64_t> count_trade_rows(Database& db, const Selection& selection,
                                      std::int64_t first_id, std::int64_t last_id) {
  KOVRA_TRY(auto stmt, range_query(db, selection, "COUNT(*)", first_id, last_id));
  KOVRA_TRY_VOID(stmt.step());
  return stmt.int64(0);
}

// Returns the number of rows read, or one more than the slots when there is a surplus row. With 3
// slots and 4 rows it fills 3 and returns 4, so a caller comparing with its count sees the
// mismatch either way and must then discard the slots.
Result<std::size_t> read_trade_rows(Database& db, const Selection& selection, std::int64_t first_id,
                                    std::int64_t last_id, std::span<TradeRecord> slots) {
  KOVRA_TRY(auto stmt, range_query(db, selection, kAnalysisColumns, first_id, last_id));
  std::size_t rows = 0;
  for (;;) {
    KOVRA_TRY(auto row, stmt.step());
    if (!row) return rows;
    if (rows == slots.size()) return rows + 1;  // more rows than counted: the caller reads again
    read_trade_into(stmt, slots[rows++]);
  }
}

void sort_by_close(std::vector<TradeRecord>& trades) {
  // Ties on close time are settled by id, so the result does not depend on the order in which the
  // database returned the rows.
  const auto by_close = [](const TradeRecord& a, const TradeRecord& b) {
    return a.close_time != b.close_time ? a.close_time < b.close_time : a.id < b.id;
  };
  // Trades are stored in close order at import, so one batch is usually read sorted already.
  if (!std::is_sorted(trades.begin(), trades.end(), by_close))
    std::sort(trades.begin(), trades.end(), by_close);
}

Result<std::vector<TradeRecord>> load_trades(Database& db, const Selection& selection,
                                             std::size_t expected) {
  // One statement, so one state of the data even while others write.
  const SqlCondition cond = selection_condition(selection);
  KOVRA_TRY(auto stmt, db.prepare("SELECT " + std::string(kAnalysisColumns) +
                                  " FROM trades WHERE " + cond.sql));
  bind_args(stmt, cond.args);
  std::vector<TradeRecord> out;
  // Sized up front: growing a vector of records this large copies them over and over.
  out.reserve(expected);
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out.push_back(read_trade(stmt)); }));
  sort_by_close(out);
  return out;
}

namespace {

// Takes the built condition rather than the selection, so a caller can use the same one for its
// rows.
Result<std::int64_t> count_selected(Database& db, const SqlCondition& cond) {
  KOVRA_TRY(auto count, db.prepare("SELECT COUNT(*) FROM trades WHERE " + cond.sql));
  bind_args(count, cond.args);
  KOVRA_TRY_VOID(count.step());
  return count.int64(0);
}

}  // namespace

Result<std::vector<TradeRecord>> load_trades(Database& db, const Selection& selection) {
  // The count and the load are separate statements; a write between them only makes the reserved
  // size inexact.
  KOVRA_TRY(auto count, count_selected(db, selection_condition(selection)));
  return load_trades(db, selection, static_cast<std::size_t>(count));
}

// The total covers the whole selection, while the two arrays stop at the limit and hold the oldest
// closes, index-aligned. For 500 trades and a limit of 200, the total is 500 and each array has
// 200 entries.
Result<ReplayColumns> replay_columns(Database& db, const Selection& selection, std::int64_t limit) {
  const SqlCondition cond = selection_condition(selection);
  ReplayColumns out;
  KOVRA_TRY(out.total, count_selected(db, cond));
  const std::size_t n = cond.args.size();
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT close_time, profit_net FROM trades WHERE " + cond.sql +
                       " ORDER BY close_time ASC, id ASC LIMIT ?" + std::to_string(n + 1)));
  bind_args(stmt, cond.args);
  stmt.bind(static_cast<int>(n + 1), limit);
  // Set to arrays up front, so an empty selection gives [] and not null.
  out.close_times = Json::array();
  out.profits = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    out.close_times.push_back(format_utc(stmt.int64(0)));
    out.profits.push_back(stmt.real(1));
  }));
  return out;
}

Result<TradePage> list_trades(Database& db, const Selection& selection, std::int64_t page,
                              std::int64_t page_size, const std::string& sort_column,
                              bool descending) {
  // A column name cannot be bound as a parameter, so the request only picks an entry of the fixed
  // table, and the SQL text comes from there. An unknown name ends the call before any query runs.
  std::string_view order;
  for (const auto& [name, column] : kSortColumns) {
    if (name == sort_column) order = column;
  }
  if (order.empty()) return invalid_params("unknown sort column: " + sort_column);
  const SqlCondition cond = selection_condition(selection);

  TradePage result;
  KOVRA_TRY(result.total, count_selected(db, cond));
  const std::string dir = descending ? " DESC" : " ASC";
  std::string order_by;
  // Each term needs its own direction: ticket descending becomes "CAST(ticket AS INTEGER) DESC,
  // ticket DESC, ", which puts 10 above 9. When no bar is left, the search result is cut to the
  // text's length, and the next start lies past the end and stops the loop.
  for (std::size_t from = 0; from <= order.size();) {
    const std::size_t bar = std::min(order.find('|', from), order.size());
    order_by += std::string(order.substr(from, bar - from)) + dir + ", ";
    from = bar + 1;
  }
  const std::size_t n = cond.args.size();
  // The closing id term makes the order total, so trades with equal values do not move between
  // pages while the data stays the same.
  KOVRA_TRY(auto stmt, db.prepare("SELECT " + std::string(kColumns) + " FROM trades WHERE " +
                                  cond.sql + " ORDER BY " + order_by + "id" + dir + " LIMIT ?" +
                                  std::to_string(n + 1) + " OFFSET ?" + std::to_string(n + 2)));
  bind_args(stmt, cond.args);
  // Pages count from 1: page 3 of 50 rows skips 100.
  stmt.bind(static_cast<int>(n + 1), page_size)
      .bind(static_cast<int>(n + 2), (page - 1) * page_size);
  result.rows = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { result.rows.push_back(trade_json(read_trade(stmt))); }));
  return result;
}

Result<Json> get_trade(Database& db, std::int64_t id) {
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT " + std::string(kColumns) + " FROM trades WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return not_found("trade not found: " + std::to_string(id));
  return trade_json(read_trade(stmt));
}

// Each field is bound as a flag and a value, and CASE keeps the stored value where the flag is
// false. One fixed statement thus serves any mix of fields, and the value bound for an absent
// field is not used.
Result<Json> update_trade_tag(Database& db, std::int64_t id, const TagUpdate& u) {
  KOVRA_TRY(auto stmt,
            db.prepare("UPDATE trades SET tag = CASE WHEN ?1 THEN ?2 ELSE tag END, "
                       "note_md = CASE WHEN ?3 THEN ?4 ELSE note_md END, "
                       "is_outlier = CASE WHEN ?5 THEN ?6 ELSE is_outlier END WHERE id = ?7"));
  stmt.bind(1, u.tag.has_value())
      .bind(2, u.tag)
      .bind(3, u.note_md.has_value())
      .bind(4, u.note_md)
      .bind(5, u.is_outlier.has_value())
      .bind(6, u.is_outlier.value_or(false))
      .bind(7, id);
  KOVRA_TRY_VOID(stmt.run());
  // SQLite counts a matched row as changed even when its values stay the same, so 0 means that no
  // trade has this id.
  if (db.changes() == 0) return not_found("trade not found: " + std::to_string(id));
  // Read back from the table, so the answer also shows the fields this update left alone.
  return get_trade(db, id);
}

}  // namespace kovra::engine::store
