// Reading a selection's trades for an analysis: a large selection is read in id ranges on several
// connections side by side, which is where most of a cold dashboard's time would otherwise go.
#include "store/trade_loader.hpp"

#include <algorithm>
#include <future>
#include <optional>
#include <thread>

#include "store/trades.hpp"

namespace kovra::engine::store {

namespace {

constexpr std::int64_t kMaxParts = 4;

struct IdRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

std::vector<IdRange> split(const TradeSpan& span, std::int64_t parts) {
  std::vector<IdRange> out;
  const std::int64_t width = (span.last_id - span.first_id) / parts + 1;
  for (std::int64_t from = span.first_id; from <= span.last_id; from += width) {
    out.push_back({from, std::min(span.last_id, from + width - 1)});
  }
  return out;
}

// `work(db, i)` for every part: the first on the caller's connection, the others side by side on
// connections of their own.
template <typename Work>
auto for_each_part(Store& store, Database& db, std::size_t parts, Work&& work) {
  using R = decltype(work(db, std::size_t{0}));
  std::vector<std::future<R>> others;
  for (std::size_t i = 1; i < parts; ++i) {
    others.push_back(std::async(std::launch::async, [&store, &work, i]() -> R {
      KOVRA_TRY(auto conn, store.connect());
      return work(conn.db(), i);
    }));
  }
  std::vector<R> out;
  out.push_back(work(db, 0));
  for (auto& f : others) out.push_back(f.get());
  return out;
}

constexpr std::string_view kFrameColumns =
    "id, account_id, ticket, symbol, side, lots, open_time, close_time, open_price, close_price, "
    "sl, tp, commission, swap, profit, profit_net, pips, magic, mfe, mae, is_outlier";

std::uint16_t flag_of(const Statement& s, int col, TradeFlag f) {
  return s.is_null(col) ? std::uint16_t{0} : static_cast<std::uint16_t>(f);
}

void push_row(TradeFrame& frame, const Statement& s) {
  const std::uint16_t flags = flag_of(s, 8, kHasOpenPrice) | flag_of(s, 9, kHasClosePrice) |
                              flag_of(s, 10, kHasSl) | flag_of(s, 11, kHasTp) |
                              flag_of(s, 16, kHasPips) | flag_of(s, 17, kHasMagic) |
                              flag_of(s, 18, kHasMfe) | flag_of(s, 19, kHasMae) |
                              (s.int64(20) != 0 ? std::uint16_t{kIsOutlier} : std::uint16_t{0});
  frame.push(TradeFrame::Row{
      s.int64(0),     s.int64(6),     s.int64(7),    s.real(5),   s.real(12), s.real(13),
      s.real(14),     s.real(15),     s.real(8),     s.real(9),   s.real(10), s.real(11),
      s.real(16),     s.real(18),     s.real(19),    s.int64(17), flags,      s.text_view(3),
      s.text_view(1), s.text_view(4), s.text_view(2)});
}

// The selected rows, with first_id <= id <= last_id when `range` is given, in the order read.
Result<TradeFrame> read_frame(Database& db, const Selection& selection,
                              std::optional<IdRange> range, std::size_t expected) {
  const SqlCondition cond = selection_condition(selection);
  const std::size_t n = cond.args.size();
  std::string sql = "SELECT " + std::string(kFrameColumns);
  // A range is read in storage order: far cheaper than walking an index row by row.
  if (range) {
    sql += " FROM trades NOT INDEXED WHERE id >= ?" + std::to_string(n + 1) + " AND id <= ?" +
           std::to_string(n + 2) + " AND " + cond.sql;
  } else {
    sql += " FROM trades WHERE " + cond.sql;
  }
  KOVRA_TRY(auto stmt, db.prepare(sql));
  bind_args(stmt, cond.args);
  if (range)
    stmt.bind(static_cast<int>(n + 1), range->first).bind(static_cast<int>(n + 2), range->last);
  TradeFrame frame;
  frame.reserve(expected);
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { push_row(frame, stmt); }));
  return frame;
}

Result<TradeFrame> read_whole_frame(Database& db, const Selection& selection,
                                    std::size_t expected) {
  KOVRA_TRY(auto frame, read_frame(db, selection, std::nullopt, expected));
  frame.sort_by_close();
  return frame;
}

}  // namespace

Result<TradeFrame> load_selection_frame(Store& store, Database& db, const Selection& selection,
                                        std::int64_t rows_per_part) {
  const WriteEpoch epoch = write_epoch();
  KOVRA_TRY(const TradeSpan span, trade_span(db, selection));
  const auto count = static_cast<std::size_t>(span.count);
  const auto threads = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
  const std::int64_t parts =
      std::min({kMaxParts, span.count / std::max<std::int64_t>(1, rows_per_part), threads});
  if (parts < 2 || !epoch.quiet) return read_whole_frame(db, selection, count);

  // Each part reads its own id range on its own connection; they fit together when no write
  // began or ended meanwhile, and are read again in one statement otherwise.
  const std::vector<IdRange> ranges = split(span, parts);
  const std::size_t per_part = count / ranges.size() + 1;
  auto reads = for_each_part(store, db, ranges.size(), [&](Database& d, std::size_t i) {
    return read_frame(d, selection, ranges[i], per_part);
  });
  std::vector<TradeFrame> frames;
  for (auto& r : reads) {
    if (!r) return r.take_error();
    frames.push_back(std::move(*r));
  }
  if (!unchanged_since(epoch)) return read_whole_frame(db, selection, count);
  TradeFrame out = TradeFrame::concat(std::move(frames));
  out.sort_by_close();
  return out;
}

Result<std::vector<TradeRecord>> load_selection_trades(Store& store, Database& db,
                                                       const Selection& selection,
                                                       std::int64_t rows_per_part) {
  const WriteEpoch epoch = write_epoch();
  KOVRA_TRY(const TradeSpan span, trade_span(db, selection));
  const auto threads = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
  const std::int64_t parts =
      std::min({kMaxParts, span.count / std::max<std::int64_t>(1, rows_per_part), threads});
  if (parts < 2 || !epoch.quiet)
    return load_trades(db, selection, static_cast<std::size_t>(span.count));

  // Each part is counted first, so that all of them can decode straight into their own slice of
  // one list instead of being moved together afterwards.
  const std::vector<IdRange> ranges = split(span, parts);
  auto made = std::async(std::launch::async, [n = span.count] {
    return std::vector<TradeRecord>(static_cast<std::size_t>(n));
  });
  auto counts = for_each_part(store, db, ranges.size(), [&](Database& d, std::size_t i) {
    return count_trade_rows(d, selection, ranges[i].first, ranges[i].last);
  });
  std::vector<TradeRecord> out = made.get();
  std::vector<std::size_t> offsets;
  std::size_t total = 0;
  for (auto& c : counts) {
    if (!c) return c.take_error();
    offsets.push_back(total);
    total += static_cast<std::size_t>(*c);
  }
  // Every part reads its own statement: when a write may have landed between them, they may not
  // fit together, and the selection is read again in one.
  if (total != out.size()) return load_trades(db, selection);
  auto reads = for_each_part(store, db, ranges.size(), [&](Database& d, std::size_t i) {
    const auto n = static_cast<std::size_t>(*counts[i]);
    return read_trade_rows(d, selection, ranges[i].first, ranges[i].last,
                           std::span<TradeRecord>(out.data() + offsets[i], n));
  });
  for (std::size_t i = 0; i < reads.size(); ++i) {
    if (!reads[i]) return reads[i].take_error();
    if (*reads[i] != static_cast<std::size_t>(*counts[i])) return load_trades(db, selection);
  }
  if (!unchanged_since(epoch)) return load_trades(db, selection);
  sort_by_close(out);
  return out;
}

}  // namespace kovra::engine::store
