// What the daily analyses share: the trade frame seen through each account's clock, the small
// tallies of a group of trades, and the texts of their verdicts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_codes.hpp"
#include "frame/account_clock.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis::daily {

using Json = nlohmann::json;

// The selection's trades (oldest close first), each account's UTC offset and the present time.
struct DailyFrame {
  const store::TradeFrame& frame;
  std::vector<std::int64_t> offset_of_account;  // indexed like frame.accounts
  std::int64_t now = 0;                         // Unix seconds

  DailyFrame(const store::TradeFrame& f, const DayOffsets& offsets, std::int64_t now_seconds);
  std::int64_t offset(std::size_t i) const { return offset_of_account[frame.account[i]]; }
  std::int64_t open_day(std::size_t i) const;
  std::int64_t close_day(std::size_t i) const;
  // Today in the account's day of row i's account.
  std::int64_t today(std::uint32_t account) const;
  std::string open_text(std::size_t i) const;
  std::string close_text(std::size_t i) const;
  double hold_minutes(std::size_t i) const;
  double pnl(std::size_t i) const { return frame.profit_net[i]; }
  // The one offset every selected account shares, or none when they differ.
  bool single_offset(std::int64_t& out) const;
  // "UTC+02:00", or a list of the distinct offsets when the accounts differ.
  Message timezone() const;
  std::string timezone_label() const { return timezone().text; }
};

// Count, wins and sum of a group of trades, added in the order given.
struct Tally {
  std::int64_t count = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  double sum = 0.0;
  // Inline: period scans add every row they read.
  void add(double pnl) {
    ++count;
    sum += pnl;
    wins += pnl > 0 ? 1 : 0;
    losses += pnl < 0 ? 1 : 0;
  }
  double win_rate() const;  // percent, 0 for no trades
  double avg() const;       // 0 for no trades
  // {<count_key>, win_rate, avg_pnl}
  Json pack(const char* count_key = "count") const;
};

// The `k` items that come first in `before` (a strict order), first first: a heap of at most k
// items whose top is the last of them, so a scan of the selection keeps no list as long as it.
template <class T, class Before>
class Leaders {
 public:
  Leaders(std::size_t k, Before before) : k_(k), before_(before) { items_.reserve(k); }
  void offer(const T& item) {
    if (k_ == 0) return;
    if (items_.size() < k_) {
      items_.push_back(item);
      std::push_heap(items_.begin(), items_.end(), before_);
    } else if (before_(item, items_.front())) {
      std::pop_heap(items_.begin(), items_.end(), before_);
      items_.back() = item;
      std::push_heap(items_.begin(), items_.end(), before_);
    }
  }
  std::vector<T> ranked() && {
    std::sort_heap(items_.begin(), items_.end(), before_);
    return std::move(items_);
  }

 private:
  std::size_t k_;
  Before before_;
  std::vector<T> items_;
};

// Linear interpolation between order statistics (the usual "type 7" quantile) of sorted values;
// NaN for none.
double quantile_sorted(const std::vector<double>& sorted, double q);

// Indexes 0..n-1 thinned to at most `limit` evenly spaced ones, the last always kept.
std::vector<std::size_t> evenly_spaced(std::size_t n, std::size_t limit);

// The notes of a daily result (verdict, advice, headline, reason, labels) go out as their
// Simplified Chinese text under their key and as their code under the key and "_code"; no note
// is the empty text and a null code. The page formats a code's figures by the name's ending:
// "_signed" signed money, "_money" money, "_pct" a percentage, "_share" a whole percentage,
// "ratio" and "lots" two decimals; other figures are counts, days or minutes.
void put_note(Json& out, const std::string& key, const std::optional<Message>& note);

// {"available": false, "reason": its text, "reason_code": its code}
Json unavailable(const Message& reason);
// The reason given for a selection without trades.
Message no_trades();

// Figures inside a note's text: "+$1,234.50"-style money without grouping ("-$12.50"), "42.5%".
std::string money_text(double v, bool signed_plus = false);
std::string pct_text(double v, int digits = 1);
std::string number_text(double v, int digits);

// Markers the pages read for a verdict's tone.
inline constexpr std::string_view kBad = "\xE2\x9A\xA0\xEF\xB8\x8F ";  // warning sign
inline constexpr std::string_view kGood = "\xE2\x9C\x93 ";             // check mark
// A note whose text starts with the marker of its tone.
inline Message bad_note(MessageCode code, const std::string& text, Json params = Json::object()) {
  return message(code, std::string(kBad) + text, std::move(params));
}
inline Message good_note(MessageCode code, const std::string& text, Json params = Json::object()) {
  return message(code, std::string(kGood) + text, std::move(params));
}

}  // namespace kovra::engine::analysis::daily
