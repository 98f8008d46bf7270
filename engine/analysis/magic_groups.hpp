// Trades split into virtual sub-accounts by the magic number an EA stamps on them (trades that
// carry none fall under 0): the figures of each group, its crossings with symbols and market
// sessions, its balance curve and the correlation of the groups' daily returns.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// The group of every row, and the magic numbers in ascending order (group g is magics[g]).
// Both are work columns kept with the frame: made by the first analysis that asks, then read.
struct MagicIndex {
  const std::vector<std::int64_t>& magics;
  const std::vector<std::uint32_t>& group;  // per row
  explicit MagicIndex(const store::TradeFrame& frame);
  // The group of a magic number, or -1 when no trade carries it.
  std::int64_t group_of(std::int64_t magic) const;
};

// {groups: [{magic, trade_count, net_profit, gross_profit, gross_loss, win_rate (percent),
//  profit_factor (null without a loss), expectancy, symbols (by trade count, most first),
//  first_trade, last_trade}]}, best net profit first.
nlohmann::json magic_groups(const store::TradeFrame& frame);

// {magics, symbols, matrix: [{magic, symbol, net_profit, trade_count}]}: one cell per pair that
// holds trades; magics ascending, symbols by name.
nlohmann::json magic_symbol_matrix(const store::TradeFrame& frame);

// The same by the market session of each trade's open: {magics, sessions, matrix: [{magic,
// session, net_profit, trade_count}]}, sessions in the order of the trading day.
nlohmann::json magic_session_matrix(const store::TradeFrame& frame);

// For each listed magic number in the order given: its balance after each close starting from
// `initial_balance` (thinned to about `max_points`), and its figures. {series: [{magic, points:
// [{time, equity}]}], kpis: [{magic, trade_count, net_profit, win_rate, profit_factor,
// expectancy, max_drawdown_pct, return_pct}]}. A magic number without trades has an empty
// curve and zero counts.
nlohmann::json magic_compare(const store::TradeFrame& frame,
                             const std::vector<std::int64_t>& magics, double initial_balance,
                             std::size_t max_points = 2000);

// One magic number in full: its figures, its balance curve, its symbols and sessions. Answers
// available false when no trade carries it.
nlohmann::json magic_detail(const store::TradeFrame& frame, std::int64_t magic,
                            double initial_balance);

// Pearson correlation of the groups' daily returns (each group's closed profit of a UTC day over
// its own balance at the start of that day, days without closes counting as 0 over every day any
// chosen group closed a trade). `magics` empty: every group. {magics, matrix: [{magic_a, magic_b,
// rho}], days}; with fewer than two groups holding trades, or fewer than three days, a `message`
// says why and the matrix is empty.
nlohmann::json magic_correlation(const store::TradeFrame& frame,
                                 const std::vector<std::int64_t>& magics, double initial_balance);

}  // namespace kovra::engine::analysis
