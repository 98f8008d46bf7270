/*
 * Turns stored trades into pips, risk multiples and daily results. The per-trade functions return
 * NaN when a price or stop they need is absent, so a series keeps one entry per trade. daily_pnl
 * sums profit by calendar day, and daily_returns turns those sums into fractions of a running
 * balance.
 */
#include "analysis/trade_series.hpp"

#include "analysis/instrument.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

namespace {
// Any side other than "sell" counts as a buy.
double direction(const store::TradeRecord& t) { return t.side == "sell" ? -1.0 : 1.0; }
}  // namespace

double trade_pips(const store::TradeRecord& t) {
  if (t.pips) return *t.pips;
  if (!t.open_price || !t.close_price) return kNaN;
  const double pip = pip_spec(t.symbol, *t.open_price).pip_size;
  // With a pip of 0.0001, a buy from 1.1000 to 1.1025 gives 25 pips and a sell gives -25.
  return direction(t) * (*t.close_price - *t.open_price) / pip;
}

double stop_pips(const store::TradeRecord& t) {
  if (!t.sl || *t.sl == 0.0 || !t.open_price) return kNaN;
  return std::fabs(*t.open_price - *t.sl) / pip_spec(t.symbol, *t.open_price).pip_size;
}

double r_multiple(const store::TradeRecord& t) {
  if (!t.sl || *t.sl == 0.0 || !t.open_price || !t.close_price) return kNaN;
  const double risk = std::fabs(*t.open_price - *t.sl);
  // A stop at the open price leaves no risk to divide by; the negated test also catches NaN. A
  // sell at 100 with its stop at 102, closed at 95, gives 2.5.
  if (!(risk > 0.0)) return kNaN;
  return direction(t) * (*t.close_price - *t.open_price) / risk;
}

DailyPnl daily_pnl(const std::vector<store::TradeRecord>& trades) {
  DailyPnl d;
  if (trades.empty()) return d;
  // Trades must be sorted by close time: the first and last one set the span, and an earlier or
  // later close in between would index outside it.
  const std::int64_t first = epoch_day(trades.front().close_time);
  const std::int64_t last = epoch_day(trades.back().close_time);
  const auto span = static_cast<std::size_t>(last - first + 1);
  d.days.resize(span);
  d.pnl.assign(span, 0.0);
  d.trades.assign(span, 0);
  for (std::size_t i = 0; i < span; ++i) d.days[i] = first + static_cast<std::int64_t>(i);
  for (const auto& t : trades) {
    const auto i = static_cast<std::size_t>(epoch_day(t.close_time) - first);
    d.pnl[i] += t.profit_net;
    ++d.trades[i];
  }
  return d;
}

std::vector<double> daily_returns(const DailyPnl& daily, double initial_balance) {
  std::vector<double> out;
  out.reserve(daily.pnl.size());
  double balance = initial_balance;
  for (double pnl : daily.pnl) {
    // From 1000, results of 100 and -55 give 0.1 and -0.05, as the second day starts at 1100. Once
    // the balance is used up, the return is 0.
    out.push_back(balance > 0.0 ? pnl / balance : 0.0);
    balance += pnl;
  }
  return out;
}

}  // namespace kovra::engine::analysis
