// What the daily analyses share: the trade frame seen through each account's clock, the small
// tallies of a group of trades, and the texts of their verdicts.
#include "analysis/daily/daily_common.hpp"

#include <charconv>
#include <cmath>
#include <set>

#include "common/time_text.hpp"

namespace kovra::engine::analysis::daily {

// The frame is kept by reference, so the caller's TradeFrame must outlive this object; the offsets
// are held in a vector of its own.
DailyFrame::DailyFrame(const store::TradeFrame& f, const DayOffsets& offsets,
                       std::int64_t now_seconds)
    : frame(f), offset_of_account(account_offsets(f, offsets)), now(now_seconds) {}

// The offset is added before the time is cut to a day, so a trade opened at 23:30 UTC on an
// account at UTC+2 belongs to the next day.
std::int64_t DailyFrame::open_day(std::size_t i) const {
  return epoch_day(frame.open_time[i] + offset(i));
}
std::int64_t DailyFrame::close_day(std::size_t i) const {
  return epoch_day(frame.close_time[i] + offset(i));
}
std::int64_t DailyFrame::today(std::uint32_t account) const {
  return epoch_day(now + offset_of_account[account]);
}
std::string DailyFrame::open_text(std::size_t i) const {
  return local_time_text(frame.open_time[i], offset(i));
}
std::string DailyFrame::close_text(std::size_t i) const {
  return local_time_text(frame.close_time[i], offset(i));
}
double DailyFrame::hold_minutes(std::size_t i) const {
  return static_cast<double>(frame.close_time[i] - frame.open_time[i]) / 60.0;
}

bool DailyFrame::single_offset(std::int64_t& out) const {
  // No accounts counts as agreement on offset 0. When offsets differ the function returns false
  // and leaves `out` untouched.
  if (offset_of_account.empty()) {
    out = 0;
    return true;
  }
  for (std::int64_t o : offset_of_account) {
    if (o != offset_of_account.front()) return false;
  }
  out = offset_of_account.front();
  return true;
}

Message DailyFrame::timezone() const {
  std::int64_t one = 0;
  if (single_offset(one)) {
    return message(MessageCode::DailyTimezoneOne, offset_label(one),
                   {{"offset", offset_label(one)}});
  }
  // The set drops repeated offsets and sorts them, so the label does not depend on the order of
  // the accounts.
  std::set<std::int64_t> distinct(offset_of_account.begin(), offset_of_account.end());
  std::string offsets;
  for (std::int64_t o : distinct) offsets += (offsets.empty() ? "" : ", ") + offset_label(o);
  return message(MessageCode::DailyTimezoneEach, "各账户自身的时区（" + offsets + "）",
                 {{"offsets", offsets}});
}

double Tally::win_rate() const {
  return count > 0 ? static_cast<double>(wins) / static_cast<double>(count) * 100.0 : 0.0;
}
double Tally::avg() const { return count > 0 ? sum / static_cast<double>(count) : 0.0; }
Json Tally::pack(const char* count_key) const {
  return Json{{count_key, count}, {"win_rate", win_rate()}, {"avg_pnl", avg()}};
}

// Needs `v` in ascending order and `q` from 0 to 1. For {10, 20, 40} and q = 0.25, h is 0.5, so
// the result lies halfway between the first two values: 15.
double quantile_sorted(const std::vector<double>& v, double q) {
  if (v.empty()) return std::nan("");
  const double h = q * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(h));
  // At q = 1 `lo` is already the last index, so `hi` stays on it instead of reading past the end.
  const std::size_t hi = lo + 1 < v.size() ? lo + 1 : lo;
  return v[lo] + (h - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

std::vector<std::size_t> evenly_spaced(std::size_t n, std::size_t limit) {
  std::vector<std::size_t> out;
  if (n == 0 || limit == 0) return out;
  if (n <= limit) {
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = i;
    return out;
  }
  out.reserve(limit);
  // Handled apart because the formula below would divide by `limit - 1`, which is zero here.
  if (limit == 1) return {n - 1};
  for (std::size_t k = 0; k < limit; ++k) {
    // The product is taken in 128 bits so that it cannot overflow. For n = 10 and limit = 4 the
    // indexes are 0, 3, 6 and 9. As n exceeds the limit here, each step is longer than 1 and no
    // index repeats.
    out.push_back(
        static_cast<std::size_t>(static_cast<unsigned __int128>(k) * (n - 1) / (limit - 1)));
  }
  return out;
}

void put_note(Json& out, const std::string& key, const std::optional<Message>& note) {
  out[key] = note ? note->text : std::string();
  out[key + "_code"] = note ? message_json(*note) : Json(nullptr);
}

Json unavailable(const Message& reason) {
  Json out = {{"available", false}};
  put_note(out, "reason", reason);
  return out;
}

Message no_trades() { return message(MessageCode::DailyNoTrades, "当前选择中没有已平仓的交易。"); }

std::string number_text(double v, int digits) {
  if (!std::isfinite(v)) return "-";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
  std::string out(buf, r.ptr);
  // Drops the sign of a value that rounds to zero: -0.04 with one digit gives "-0.0" and becomes
  // "0.0", while "-0.1" keeps its sign because of the 1.
  if (out.starts_with("-") && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string money_text(double v, bool signed_plus) {
  // The absolute value is formatted so that the sign can stand before the dollar sign. A loss that
  // rounds to nothing, such as -0.004, is shown as "$0.00", or "+$0.00" with `signed_plus`.
  std::string digits = number_text(std::fabs(v), 2);
  if (v < 0 && digits != "0.00") return "-$" + digits;
  return (signed_plus ? "+$" : "$") + digits;
}

std::string pct_text(double v, int digits) { return number_text(v, digits) + "%"; }

}  // namespace kovra::engine::analysis::daily
