// Reading and writing trades.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "store/bulk_rows.hpp"
#include "store/selection.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::store {

// The columns of a row given to insert_trade_rows, in their order (tag and note are left empty,
// is_outlier false).
enum class TradeColumn : int {
  account_id,
  import_id,  // NULL for none
  ticket,
  symbol,
  side,
  lots,
  open_time,
  close_time,
  open_price,
  close_price,
  sl,
  tp,
  commission,
  swap,
  profit,
  profit_net,
  pips,
  magic,
  comment,
  mfe,
  mae,
};

// Inserts the rows within the caller's transaction, in their order, in one statement; ids are
// assigned by the database. Every analysis reads trades oldest close first, so rows given in
// that order make a load of one batch need no sort.
Status insert_trade_rows(Database& db, const BulkRows& rows);

// Every selected trade, oldest close first (ties by id), without the free texts (comment, tag,
// note) and the batch id that no analysis reads.
Result<std::vector<TradeRecord>> load_trades(Database& db, const Selection& selection);
// The same, when the caller already knows about how many rows to expect.
Result<std::vector<TradeRecord>> load_trades(Database& db, const Selection& selection,
                                             std::size_t expected);

// The pieces of that read, for readers that split it by id.
struct TradeSpan {
  std::int64_t count = 0;
  std::int64_t first_id = 0;
  std::int64_t last_id = 0;
};
Result<TradeSpan> trade_span(Database& db, const Selection& selection);
// The selected trades with first_id <= id <= last_id counted, and read in id order into `slots`;
// the row count read, slots.size() + 1 when the range holds more rows than there are slots.
Result<std::int64_t> count_trade_rows(Database& db, const Selection& selection,
                                      std::int64_t first_id, std::int64_t last_id);
Result<std::size_t> read_trade_rows(Database& db, const Selection& selection, std::int64_t first_id,
                                    std::int64_t last_id, std::span<TradeRecord> slots);
void sort_by_close(std::vector<TradeRecord>& trades);

struct TradePage {
  nlohmann::json rows;
  std::int64_t total = 0;
};
// The closing times ("…Z" texts, as in a trade row) and net profits of the first `limit`
// selected trades in the order of the list sorted by closing time ascending (oldest close
// first, ties by id), as two arrays, with the selection's whole count.
struct ReplayColumns {
  nlohmann::json close_times;
  nlohmann::json profits;
  std::int64_t total = 0;
};
Result<ReplayColumns> replay_columns(Database& db, const Selection& selection, std::int64_t limit);
// `sort_column` must be one of the list's sortable columns; anything else is refused.
Result<TradePage> list_trades(Database& db, const Selection& selection, std::int64_t page,
                              std::int64_t page_size, const std::string& sort_column,
                              bool descending);

Result<nlohmann::json> get_trade(Database& db, std::int64_t id);
nlohmann::json trade_json(const TradeRecord& t);

struct TagUpdate {
  std::optional<std::string> tag;      // absent: unchanged
  std::optional<std::string> note_md;  // absent: unchanged
  std::optional<bool> is_outlier;      // absent: unchanged
};
Result<nlohmann::json> update_trade_tag(Database& db, std::int64_t id, const TagUpdate& update);

}  // namespace kovra::engine::store
