// Per-trade series derived from a trade frame, index-aligned with its rows.
#include "frame/trade_series.hpp"

#include <algorithm>
#include <cstdio>
#include <kovra/equity_floor.hpp>
#include <set>

#include "common/time_text.hpp"

namespace kovra::engine::analysis {

using store::TradeFrame;

namespace {
// Turns a trade frame's columns into per-trade figures (pips, stop distance, R multiple) and into
// daily, yearly and monthly ones. The row functions test a row's presence flags before they use
// its prices and answer NaN where an input is absent. The record overloads wrap their record in a
// one-row frame and run the same code, so both forms agree. A PipSizes is built once per frame and
// handed to the row functions. The daily series and the elapsed years take the last row as the
// latest close, so the rows must be in close order.
double direction(const TradeFrame& f, std::size_t i) { return f.sell[i] ? -1.0 : 1.0; }

template <typename F>
double of_record(const store::TradeRecord& t, F&& f) {
  // The temporary frame dies on return, so `f` must hand back a plain value and keep no reference
  // into it.
  const TradeFrame frame = store::frame_of({t});
  return f(frame);
}
}  // namespace

PipSizes::PipSizes(const TradeFrame& frame) : frame_(frame) {
  by_symbol_.reserve(frame.symbols.size());
  for (std::uint32_t s = 0; s < frame.symbols.size(); ++s) {
    // The price 0 is a placeholder: a symbol that no rule knows comes back `estimated`, and of()
    // then sizes it from each row's own open price.
    by_symbol_.push_back(pip_spec(frame.symbols.text(s), 0.0));
  }
}

double PipSizes::of(std::size_t row) const {
  const PipSpec& s = by_symbol_[frame_.symbol[row]];
  // One unknown symbol can have two sizes in the same frame: opened at 900 its pip is 0.01, at
  // 1100 it is 1.0.
  return s.estimated ? price_scaled_pip(frame_.open_price[row]).pip_size : s.pip_size;
}

double trade_pips(const TradeFrame& f, std::size_t i, const PipSizes& pips) {
  if (f.has(i, store::kHasPips)) return f.pips[i];
  if (!f.has(i, store::kHasOpenPrice) || !f.has(i, store::kHasClosePrice)) return kNaN;
  // A sell from 1.1000 to 1.0950 with a pip of 0.0001 gives -1 × -0.0050 / 0.0001 = 50 pips.
  return direction(f, i) * (f.close_price[i] - f.open_price[i]) / pips.of(i);
}

double stop_pips(const TradeFrame& f, std::size_t i, const PipSizes& pips) {
  if (!f.has(i, store::kHasSl) || f.sl[i] == 0.0 || !f.has(i, store::kHasOpenPrice)) return kNaN;
  // The distance has no sign, so a stop moved past the entry still gives a number here, while
  // r_multiple answers NaN for it.
  return std::fabs(f.open_price[i] - f.sl[i]) / pips.of(i);
}

double r_multiple(const TradeFrame& f, std::size_t i) {
  if (!f.has(i, store::kHasSl) || f.sl[i] == 0.0 || !f.has(i, store::kHasOpenPrice) ||
      !f.has(i, store::kHasClosePrice)) {
    return kNaN;
  }
  // A statement keeps the stop as it was at the close. Once it was moved to the entry or past it,
  // it no longer tells what the trade risked, and the trade has no R multiple.
  const double risk = direction(f, i) * (f.open_price[i] - f.sl[i]);
  // The negated test also catches a NaN risk, which `risk <= 0.0` would let through.
  if (!(risk > 0.0)) return kNaN;
  return direction(f, i) * (f.close_price[i] - f.open_price[i]) / risk;
}

double trade_pips(const store::TradeRecord& t) {
  return of_record(t, [](const TradeFrame& f) { return trade_pips(f, 0, PipSizes(f)); });
}
double stop_pips(const store::TradeRecord& t) {
  return of_record(t, [](const TradeFrame& f) { return stop_pips(f, 0, PipSizes(f)); });
}
double r_multiple(const store::TradeRecord& t) {
  return of_record(t, [](const TradeFrame& f) { return r_multiple(f, 0); });
}

std::size_t trading_days(std::span<const std::int64_t> close_times) {
  std::size_t days = 0;
  std::int64_t last = 0;
  for (const std::int64_t close : close_times) {
    const std::int64_t day = epoch_day(close);
    if (days > 0 && day < last) {  // out of order after all: count them one by one
      std::set<std::int64_t> all;
      for (const std::int64_t u : close_times) all.insert(epoch_day(u));
      return all.size();
    }
    // Days 5, 5, 7 count as 2 here; days 5, 7, 5 would count as 3, which is why a step back
    // switches to the set.
    if (days == 0 || day != last) ++days;
    last = day;
  }
  return days;
}

DailyPnl daily_pnl(const TradeFrame& f) { return daily_pnl(f, 0, f.size()); }

DailyPnl daily_pnl(const TradeFrame& f, std::size_t begin, std::size_t end) {
  DailyPnl d;
  end = std::min(end, f.size());
  if (begin >= end) return d;
  const std::int64_t first = epoch_day(f.close_time[begin]);
  const std::int64_t last = epoch_day(f.close_time[end - 1]);
  // Both end days are included: closes on days 10 and 12 give three slots, the middle one staying
  // at zero. A close outside first..last would index past the vectors.
  const auto span = static_cast<std::size_t>(last - first + 1);
  d.days.resize(span);
  d.pnl.assign(span, 0.0);
  d.trades.assign(span, 0);
  for (std::size_t i = 0; i < span; ++i) d.days[i] = first + static_cast<std::int64_t>(i);
  for (std::size_t k = begin; k < end; ++k) {
    const auto i = static_cast<std::size_t>(epoch_day(f.close_time[k]) - first);
    d.pnl[i] += f.profit_net[k];
    ++d.trades[i];
  }
  return d;
}

double elapsed_years(const TradeFrame& f) {
  if (f.empty()) return 0.0;
  std::int64_t first = f.open_time.front();
  // Rows are ordered by close, not by open, so the earliest open has to be searched for.
  for (const std::int64_t t : f.open_time) first = std::min(first, t);
  const double years = static_cast<double>(f.close_time.back() - first) / (365.25 * 86400.0);
  return std::fmax(0.0, std::fmin(1000.0, years));
}

std::vector<double> daily_returns(const DailyPnl& daily, double initial_balance) {
  return period_returns(daily.pnl, initial_balance);
}

std::vector<double> period_returns(std::span<const double> pnl, double initial_balance) {
  return compute::period_returns(pnl, initial_balance);
}

std::int64_t month_of(std::int64_t unix_seconds) {
  const CivilDate c = civil_from_days(epoch_day(unix_seconds));
  return static_cast<std::int64_t>(c.year) * 12 + static_cast<std::int64_t>(c.month) - 1;
}

std::string month_label(std::int64_t month) {
  // Rounds down for negative months too: month -1 gives year -1 and month 12, where plain division
  // would give year 0 and month 0.
  const std::int64_t y = month >= 0 ? month / 12 : (month - 11) / 12;
  const auto m = static_cast<int>(month - y * 12) + 1;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02d", static_cast<long long>(y), m);
  return buf;
}

}  // namespace kovra::engine::analysis
