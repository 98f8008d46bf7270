#include "store/trade_loader.hpp"

#include <algorithm>
#include <future>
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
      auto conn = store.connect();
      if (!conn) return conn.take_error();
      return work(conn->db(), i);
    }));
  }
  std::vector<R> out;
  out.push_back(work(db, 0));
  for (auto& f : others) out.push_back(f.get());
  return out;
}

}  // namespace

Result<std::vector<TradeRecord>> load_selection_trades(Store& store, Database& db,
                                                       const Selection& selection,
                                                       std::int64_t rows_per_part) {
  const WriteEpoch epoch = write_epoch();
  auto span = trade_span(db, selection);
  if (!span) return span.take_error();
  const auto threads = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
  const std::int64_t parts =
      std::min({kMaxParts, span->count / std::max<std::int64_t>(1, rows_per_part), threads});
  if (parts < 2 || !epoch.quiet)
    return load_trades(db, selection, static_cast<std::size_t>(span->count));

  // Each part is counted first, so that all of them can decode straight into their own slice of
  // one list instead of being moved together afterwards.
  const std::vector<IdRange> ranges = split(*span, parts);
  auto made = std::async(std::launch::async, [n = span->count] {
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
