// The trades of a selection as columns (one vector per field, index-aligned, oldest close first):
// what every analysis reads, built once per selection straight from the database rows.
#include "store/trade_frame.hpp"

#include <algorithm>
#include <functional>
#include <kovra/parallel.hpp>
#include <numeric>
#include <type_traits>

namespace kovra::engine::store {

// Builds and reshapes the column form of trades. Rows enter through push, which swaps symbol,
// account and side for dictionary ids and packs tickets into one string; append and concat join
// frames after translating those ids, and sort_by_close then puts the rows in order. The columns
// share one row index, so whatever touches one must touch them all, tickets included. Derived
// columns are kept per key beside the rows and are dropped when append or a reordering would leave
// them stale.
std::uint32_t TextDictionary::id_of(std::string_view text) {
  // Most rows repeat the text of the row before.
  if (!texts_.empty() && texts_.back() == text)
    return static_cast<std::uint32_t>(texts_.size() - 1);
  // A column of a few distinct texts (sides, accounts, a handful of symbols) is found faster by
  // looking than by hashing.
  if (texts_.size() <= kScanned) {
    // A miss here still falls through to the map below, so ids_ holds the early texts too and
    // lookups stay right once the dictionary outgrows kScanned.
    for (std::size_t k = 0; k < texts_.size(); ++k)
      if (texts_[k] == text) return static_cast<std::uint32_t>(k);
  }
  // The size before insertion is the new text's index in texts_, so the map and the vector must
  // grow together.
  auto [it, added] = ids_.try_emplace(std::string(text), static_cast<std::uint32_t>(texts_.size()));
  if (added) texts_.emplace_back(text);
  return it->second;
}

// An estimate: the doubling stands for the second copy of each text that ids_ keeps as its key.
std::size_t TextDictionary::bytes() const {
  std::size_t n = texts_.capacity() * sizeof(std::string) * 2;
  for (const auto& t : texts_) n += 2 * t.capacity();
  return n;
}

// The lock covers the lookup only; the column is made later under the slot's own once flag, so a
// slow one does not hold up other keys. Sharing ownership keeps the slot alive for a caller even
// if clear empties the map meanwhile.
std::shared_ptr<DerivedColumns::Slot> DerivedColumns::slot_of(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(key);
  if (it == slots_.end()) it = slots_.emplace(std::string(key), std::make_shared<Slot>()).first;
  return it->second;
}

void DerivedColumns::clear() {
  std::lock_guard lock(mutex_);
  slots_.clear();
}

std::size_t DerivedColumns::bytes() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  // The acquire load pairs with the release store in get, so a slot's byte count is read only
  // after it was written; a column still being made counts as 0.
  for (const auto& [key, slot] : slots_)
    n += slot->ready.load(std::memory_order_acquire) ? slot->bytes : 0;
  return n;
}

// With ticket_end {3, 7}, ticket 0 is the first 3 characters and ticket 1 the 4 from position 3.
// The view points into ticket_text and does not outlive a change to it.
std::string_view TradeFrame::ticket(std::size_t i) const {
  const std::uint32_t begin = i == 0 ? 0 : ticket_end[i - 1];
  return std::string_view(ticket_text).substr(begin, ticket_end[i] - begin);
}

namespace {

// The columns as members, so that one column can be taken across several frames.
template <typename F>
void for_each_member(F&& each) {
  // A column added to the frame must be listed here too, or reserving, joining, sorting and
  // measuring will pass it by and its rows fall out of step with id. The ticket text and its ends
  // are handled apart, because ends are positions that must be recomputed.
  each(&TradeFrame::id);
  each(&TradeFrame::open_time);
  each(&TradeFrame::close_time);
  each(&TradeFrame::lots);
  each(&TradeFrame::commission);
  each(&TradeFrame::swap);
  each(&TradeFrame::profit);
  each(&TradeFrame::profit_net);
  each(&TradeFrame::open_price);
  each(&TradeFrame::close_price);
  each(&TradeFrame::sl);
  each(&TradeFrame::tp);
  each(&TradeFrame::pips);
  each(&TradeFrame::mfe);
  each(&TradeFrame::mae);
  each(&TradeFrame::magic);
  each(&TradeFrame::symbol);
  each(&TradeFrame::account);
  each(&TradeFrame::side);
  each(&TradeFrame::sell);
  each(&TradeFrame::flags);
}

template <typename F>
void for_each_column(TradeFrame& f, F&& each) {
  for_each_member([&](auto member) { each(f.*member); });
}

// The ids of `from`'s texts in `into`, adding those `into` lacks.
std::vector<std::uint32_t> translate(TextDictionary& into, const TextDictionary& from) {
  // With EURUSD and GBPUSD in `into` and GBPUSD and USDJPY in `from`, the map is {1, 2}: the first
  // is found, the second added.
  std::vector<std::uint32_t> map(from.size());
  for (std::uint32_t k = 0; k < from.size(); ++k) map[k] = into.id_of(from.text(k));
  return map;
}

// Adds the rows of `from` to the end of `into`.
template <typename T>
void append_rows(std::vector<T>& into, const std::vector<T>& from) {
  into.insert(into.end(), from.begin(), from.end());
}
void append_rows(FigureColumn& into, const FigureColumn& from) { into.append(from); }

std::uint16_t flag_if(bool present, TradeFlag f) {
  return present ? static_cast<std::uint16_t>(f) : std::uint16_t{0};
}

}  // namespace

void TradeFrame::reserve(std::size_t n) {
  for_each_column(*this, [n](auto& column) { column.reserve(n); });
  ticket_end.reserve(n);
  // Eight characters a ticket is only a starting size; longer ones make the string grow.
  ticket_text.reserve(n * 8);
}

// The row's text views need to last only for this call, since the dictionaries and ticket_text
// keep copies. The end is recorded after the ticket is appended, so an empty ticket repeats the
// previous end.
void TradeFrame::push(const Row& r) {
  id.push_back(r.id);
  open_time.push_back(r.open_time);
  close_time.push_back(r.close_time);
  lots.push_back(r.lots);
  commission.push_back(r.commission);
  swap.push_back(r.swap);
  profit.push_back(r.profit);
  profit_net.push_back(r.profit_net);
  open_price.push_back(r.open_price);
  close_price.push_back(r.close_price);
  sl.push_back(r.sl);
  tp.push_back(r.tp);
  pips.push_back(r.pips);
  mfe.push_back(r.mfe);
  mae.push_back(r.mae);
  magic.push_back(r.magic);
  flags.push_back(r.flags);
  symbol.push_back(symbols.id_of(r.symbol));
  account.push_back(accounts.id_of(r.account));
  side.push_back(sides.id_of(r.side));
  sell.push_back(r.side == "sell" ? 1 : 0);
  ticket_text.append(r.ticket);
  ticket_end.push_back(static_cast<std::uint32_t>(ticket_text.size()));
}

// An absent figure is stored as 0 with its bit clear, which tells it from a real 0. A trade with
// only a stop and a target gets 4 | 8 = 12.
void TradeFrame::push(const TradeRecord& t) {
  const std::uint16_t f =
      flag_if(t.open_price.has_value(), kHasOpenPrice) |
      flag_if(t.close_price.has_value(), kHasClosePrice) | flag_if(t.sl.has_value(), kHasSl) |
      flag_if(t.tp.has_value(), kHasTp) | flag_if(t.pips.has_value(), kHasPips) |
      flag_if(t.magic.has_value(), kHasMagic) | flag_if(t.mfe.has_value(), kHasMfe) |
      flag_if(t.mae.has_value(), kHasMae) | flag_if(t.is_outlier, kIsOutlier);
  push(Row{t.id,
           t.open_time,
           t.close_time,
           t.lots,
           t.commission,
           t.swap,
           t.profit,
           t.profit_net,
           t.open_price.value_or(0.0),
           t.close_price.value_or(0.0),
           t.sl.value_or(0.0),
           t.tp.value_or(0.0),
           t.pips.value_or(0.0),
           t.mfe.value_or(0.0),
           t.mae.value_or(0.0),
           t.magic.value_or(0),
           f,
           t.symbol,
           t.account_id,
           t.side,
           t.ticket});
}

void TradeFrame::append(const TradeFrame& o) {
  // Columns derived earlier have one entry per old row and would be too short after the append.
  derived.clear();
  const auto symbol_map = translate(symbols, o.symbols);
  const auto account_map = translate(accounts, o.accounts);
  const auto side_map = translate(sides, o.sides);
  for_each_member([&](auto m) {
    auto& into = this->*m;
    const auto& from = o.*m;
    // Only symbol, account and side have this member type, so the type alone picks the columns
    // whose values are ids; the others are copied as they are.
    if constexpr (std::is_same_v<decltype(m), std::vector<std::uint32_t> TradeFrame::*>) {
      const auto& map = m == &TradeFrame::symbol    ? symbol_map
                        : m == &TradeFrame::account ? account_map
                                                    : side_map;
      for (const auto id : from) into.push_back(map[id]);
    } else {
      append_rows(into, from);
    }
  });
  // Ends count from the start of the whole text: after 5 existing characters, incoming ends 3 and
  // 7 become 8 and 12.
  const auto offset = static_cast<std::uint32_t>(ticket_text.size());
  ticket_text += o.ticket_text;
  for (auto e : o.ticket_end) ticket_end.push_back(offset + e);
}

TradeFrame TradeFrame::concat(std::vector<TradeFrame> parts) {
  if (parts.empty()) return TradeFrame{};
  std::size_t total = 0;
  for (const TradeFrame& p : parts) total += p.size();
  // The first part's dictionaries are kept as they are; the others' ids are translated.
  TradeFrame out;
  out.symbols = std::move(parts[0].symbols);
  out.accounts = std::move(parts[0].accounts);
  out.sides = std::move(parts[0].sides);
  std::vector<std::vector<std::uint32_t>> symbol_maps(parts.size()), account_maps(parts.size()),
      side_maps(parts.size());
  // The dictionaries are extended here, one part at a time, before the column tasks start; those
  // tasks then only read the finished maps.
  for (std::size_t k = 1; k < parts.size(); ++k) {
    symbol_maps[k] = translate(out.symbols, parts[k].symbols);
    account_maps[k] = translate(out.accounts, parts[k].accounts);
    side_maps[k] = translate(out.sides, parts[k].sides);
  }
  const auto maps_of = [&](const std::vector<std::uint32_t> TradeFrame::*m) {
    return m == &TradeFrame::symbol    ? &symbol_maps
           : m == &TradeFrame::account ? &account_maps
           : m == &TradeFrame::side    ? &side_maps
                                       : nullptr;
  };
  // One task per column: a large frame is tens of megabytes, copied side by side.
  std::vector<std::function<void()>> tasks;
  for_each_member([&](auto m) {
    tasks.emplace_back([&out, &parts, total, m, &maps_of] {
      auto& column = out.*m;
      column.reserve(total);
      if constexpr (std::is_same_v<decltype(m), std::vector<std::uint32_t> TradeFrame::*>) {
        const std::vector<std::vector<std::uint32_t>>* maps = maps_of(m);
        for (std::size_t k = 0; k < parts.size(); ++k) {
          const auto& from = parts[k].*m;
          // Part 0 has no map, because its ids already fit the dictionaries taken from it.
          if (maps == nullptr || k == 0) {
            append_rows(column, from);
          } else {
            for (const auto id : from) column.push_back((*maps)[k][id]);
          }
        }
      } else {
        for (const TradeFrame& part : parts) append_rows(column, part.*m);
      }
    });
  });
  // The text and its ends form one task, since each part's offset depends on the text joined
  // before it.
  tasks.emplace_back([&out, &parts, total] {
    std::size_t text = 0;
    for (const TradeFrame& p : parts) text += p.ticket_text.size();
    out.ticket_text.reserve(text);
    out.ticket_end.reserve(total);
    for (const TradeFrame& p : parts) {
      const auto offset = static_cast<std::uint32_t>(out.ticket_text.size());
      out.ticket_text += p.ticket_text;
      for (const auto e : p.ticket_end) out.ticket_end.push_back(offset + e);
    }
  });
  // Each task writes its own members of `out` and captures locals by reference, so all must finish
  // before this function goes on; parallel_for waits for them.
  compute::compute_pool().execute(
      [&] { tbb::parallel_for(std::size_t{0}, tasks.size(), [&](std::size_t i) { tasks[i](); }); });
  return out;
}

void TradeFrame::sort_by_close() {
  const std::size_t n = size();
  const auto before = [this](std::size_t a, std::size_t b) {
    return close_time[a] != close_time[b] ? close_time[a] < close_time[b] : id[a] < id[b];
  };
  bool sorted = true;
  for (std::size_t i = 1; i < n && sorted; ++i) sorted = !before(i, i - 1);
  // Trades are stored in close order at import, so one batch is usually read sorted already.
  if (sorted) return;
  derived.clear();
  // The order is worked out in full before a column moves, because the comparison reads close_time
  // and id in place. Close times 50, 40 give the order {1, 0}.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), before);
  for_each_column(*this, [&order](auto& column) {
    std::remove_reference_t<decltype(column)> out;
    out.reserve(column.size());
    for (std::size_t i : order) out.push_back(column[i]);
    column = std::move(out);
  });
  // Tickets are gathered into new buffers because ticket(i) still reads the old text and ends.
  std::string text;
  std::vector<std::uint32_t> ends;
  text.reserve(ticket_text.size());
  ends.reserve(n);
  for (std::size_t i : order) {
    text.append(ticket(i));
    ends.push_back(static_cast<std::uint32_t>(text.size()));
  }
  ticket_text = std::move(text);
  ticket_end = std::move(ends);
}

std::size_t TradeFrame::bytes() const {
  std::size_t n = 0;
  // The cast only lets a const frame use the shared walk; the lambda reads capacities and changes
  // nothing.
  for_each_column(const_cast<TradeFrame&>(*this),
                  [&n](auto& column) { n += column.capacity() * sizeof(column[0]); });
  n += ticket_text.capacity() + ticket_end.capacity() * sizeof(std::uint32_t);
  return n + symbols.bytes() + accounts.bytes() + sides.bytes() + derived.bytes();
}

// Rows keep the order of the records, so a caller that needs close order must pass them sorted or
// sort the frame.
TradeFrame frame_of(const std::vector<TradeRecord>& trades) {
  TradeFrame f;
  f.reserve(trades.size());
  for (const auto& t : trades) f.push(t);
  return f;
}

}  // namespace kovra::engine::store
