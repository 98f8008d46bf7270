// Each account's own clock: the days and wall times of trades in the UTC offset stored with their
// account, as the trade calendar and the daily analyses count them.
#include "frame/account_clock.hpp"

#include <cstdio>
#include <cstdlib>

#include "common/day_text.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

// Moves UTC seconds onto an account's clock by adding its offset, then cuts the result into days
// or clock fields. The offsets are first laid out by account id, with 0 for accounts not named, so
// the per-row loop indexes a vector instead of searching a map by text.
std::vector<std::int64_t> account_offsets(const store::TradeFrame& f, const DayOffsets& offsets) {
  std::vector<std::int64_t> by_account(f.accounts.size(), 0);
  for (std::uint32_t a = 0; a < f.accounts.size(); ++a) {
    auto it = offsets.find(f.accounts.text(a));
    if (it != offsets.end()) by_account[a] = it->second;
  }
  return by_account;
}

std::vector<std::int64_t> local_close_days(const store::TradeFrame& f, const DayOffsets& offsets) {
  const auto by_account = account_offsets(f, offsets);
  std::vector<std::int64_t> days(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    // The offset goes in before the day is cut: a close at 23:30 UTC with an offset of 7200 counts
    // on the next day.
    days[i] = epoch_day(f.close_time[i] + by_account[f.account[i]]);
  }
  return days;
}

std::string offset_label(std::int64_t offset) {
  if (offset == 0) return "UTC";
  // The sign is printed apart, so the parts must be positive: -19800 gives 5 hours and 30 minutes,
  // "UTC-05:30".
  const std::int64_t a = std::llabs(offset);
  char buf[16];
  std::snprintf(buf, sizeof buf, "UTC%c%02lld:%02lld", offset < 0 ? '-' : '+',
                static_cast<long long>(a / 3600), static_cast<long long>(a % 3600 / 60));
  return buf;
}

std::string local_time_text(std::int64_t s, std::int64_t offset) {
  const std::int64_t local = s + offset;
  const std::int64_t day = epoch_day(local);
  const std::int64_t in_day = local - day * 86400;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%sT%02lld:%02lld:%02lld", format_day(day).c_str(),
                static_cast<long long>(in_day / 3600), static_cast<long long>(in_day % 3600 / 60),
                static_cast<long long>(in_day % 60));
  std::string out = buf;
  if (offset == 0) return out + "Z";
  // Skips the three letters "UTC" and keeps the rest, such as "+02:00".
  return out + offset_label(offset).substr(3);
}

}  // namespace kovra::engine::analysis
