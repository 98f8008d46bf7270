// The trades of a selection as columns (one vector per field, index-aligned, oldest close first):
// what every analysis reads, built once per selection straight from the database rows. A row
// takes about 150 bytes: 16 numbers of 8 bytes, four ids of 4, its flags and side, and its ticket;
// an optional figure no row of the selection holds takes none.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "store/figure_column.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::store {

// Distinct texts of one column, each kept once and named by its index.
class TextDictionary {
 public:
  std::uint32_t id_of(std::string_view text);
  const std::string& text(std::uint32_t id) const { return texts_[id]; }
  std::size_t size() const { return texts_.size(); }
  const std::vector<std::string>& texts() const { return texts_; }  // by id
  std::size_t bytes() const;

 private:
  static constexpr std::size_t kScanned = 8;
  std::vector<std::string> texts_;
  std::unordered_map<std::string, std::uint32_t> ids_;
};

// Work columns the analyses compute from a frame's own (durations, calendar fields of the
// times, R multiples): made by the first analysis that asks for one and kept with the frame,
// which does not change once read, so that the next calls over the same selection neither
// compute nor allocate them again. Each key names one column of one element type: the analyses
// reach them through typed accessors only. A copied or moved frame starts without them, and
// reordering or appending rows drops them.
class DerivedColumns {
 public:
  DerivedColumns() = default;
  DerivedColumns(const DerivedColumns&) {}
  DerivedColumns(DerivedColumns&&) noexcept {}
  DerivedColumns& operator=(const DerivedColumns&) {
    clear();
    return *this;
  }
  DerivedColumns& operator=(DerivedColumns&&) noexcept {
    clear();
    return *this;
  }

  // The column `key`, made by `make()` (a std::vector<T>) when it is first asked for. Several
  // threads may ask at once: one makes it, the others wait for it; other keys are not held up.
  template <typename T, typename Make>
  const std::vector<T>& get(std::string_view key, Make&& make) const {
    const std::shared_ptr<Slot> slot = slot_of(key);
    std::call_once(slot->once, [&] {
      auto column = std::make_shared<const std::vector<T>>(make());
      slot->bytes = column->capacity() * sizeof(T);
      if constexpr (std::is_same_v<T, std::string>) {  // texts longer than the 15 kept inline
        for (const std::string& text : *column)
          slot->bytes += text.capacity() > 15 ? text.capacity() + 1 : 0;
      }
      slot->column = std::move(column);
      slot->ready.store(true, std::memory_order_release);
    });
    return *static_cast<const std::vector<T>*>(slot->column.get());
  }
  void clear();
  std::size_t bytes() const;

 private:
  struct Slot {
    std::once_flag once;
    std::shared_ptr<const void> column;
    std::size_t bytes = 0;
    std::atomic<bool> ready{false};  // column and bytes are set
  };
  std::shared_ptr<Slot> slot_of(std::string_view key) const;
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::shared_ptr<Slot>, std::less<>> slots_;
};

// Which optional fields a row holds.
enum TradeFlag : std::uint16_t {
  kHasOpenPrice = 1 << 0,
  kHasClosePrice = 1 << 1,
  kHasSl = 1 << 2,
  kHasTp = 1 << 3,
  kHasPips = 1 << 4,
  kHasMagic = 1 << 5,
  kHasMfe = 1 << 6,
  kHasMae = 1 << 7,
  kIsOutlier = 1 << 8,
};

struct TradeFrame {
  std::vector<std::int64_t> id;
  std::vector<std::int64_t> open_time;  // Unix seconds UTC
  std::vector<std::int64_t> close_time;
  std::vector<double> lots, commission, swap, profit, profit_net;
  // Optional figures: 0 where the row's flag says the field is absent.
  FigureColumn open_price, close_price, sl, tp, pips, mfe, mae;
  std::vector<std::int64_t> magic;
  std::vector<std::uint32_t> symbol;   // into `symbols`
  std::vector<std::uint32_t> account;  // into `accounts`
  std::vector<std::uint32_t> side;     // into `sides`: "buy" or "sell" as stored
  std::vector<std::uint8_t> sell;      // 1 where the side is "sell"
  std::vector<std::uint16_t> flags;    // TradeFlag bits
  // Tickets one after another; ticket i is ticket_text[ticket_end[i-1], ticket_end[i]).
  std::string ticket_text;
  std::vector<std::uint32_t> ticket_end;
  TextDictionary symbols, accounts, sides;
  DerivedColumns derived;

  std::size_t size() const { return id.size(); }
  bool empty() const { return id.empty(); }
  bool has(std::size_t i, TradeFlag f) const { return (flags[i] & f) != 0; }
  std::optional<double> optional(const FigureColumn& column, std::size_t i, TradeFlag f) const {
    return has(i, f) ? std::optional<double>(column[i]) : std::nullopt;
  }
  std::string_view ticket(std::size_t i) const;
  const std::string& symbol_of(std::size_t i) const { return symbols.text(symbol[i]); }
  const std::string& account_of(std::size_t i) const { return accounts.text(account[i]); }
  const std::string& side_of(std::size_t i) const { return sides.text(side[i]); }

  void reserve(std::size_t n);
  // Appends one row.
  void push(const TradeRecord& t);
  // Appends one row from its fields; the optional figures come with their TradeFlag bits.
  struct Row {
    std::int64_t id, open_time, close_time;
    double lots, commission, swap, profit, profit_net;
    double open_price, close_price, sl, tp, pips, mfe, mae;
    std::int64_t magic;
    std::uint16_t flags;
    std::string_view symbol, account, side, ticket;
  };
  void push(const Row& r);
  // Appends the rows of `other` (its dictionary ids are translated into this frame's).
  void append(const TradeFrame& other);
  // The parts' rows one part after another, the first part's dictionary ids kept.
  static TradeFrame concat(std::vector<TradeFrame> parts);
  // Puts the rows in close order (ties by id) when they are not already.
  void sort_by_close();
  // Heap bytes held (the derived columns made so far included), for the memory figures of the
  // benchmarks.
  std::size_t bytes() const;
};

// The frame of records already in memory (in their order).
TradeFrame frame_of(const std::vector<TradeRecord>& trades);

}  // namespace kovra::engine::store
