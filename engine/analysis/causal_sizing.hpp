// A position-sizing replay in which every trade is sized only from trades already closed when it
// opened: Kelly (win rate and payoff of the history), Optimal-f (Vince: the fraction that
// maximises the history's terminal wealth relative) or a fixed fraction, scaled, capped and
// turned into lots through the trade's money risk per lot.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct CausalSizingSettings {
  std::string model = "kelly";     // "kelly", "optimal_f", "fixed_fractional"
  std::string mode = "expanding";  // "expanding" or "rolling" (the last `window` trades)
  double initial_balance = 10000.0;
  std::size_t min_history = 20, window = 100;
  double min_lots = 0.01, max_lots = 1000000.0;
  double max_risk_pct = 5.0, fraction_mult = 0.5, risk_pct = 1.0, fallback_sl_pips = 50.0;
};

// The most per-trade decisions and equity points the answer lists; longer replays keep evenly
// spaced ones (the figures use every trade).
inline constexpr std::size_t kMaxReplayTrace = 2000;

// The history's wins and losses (per-lot outcomes), summed.
struct CausalTally {
  double wins = 0, losses = 0, win_sum = 0, loss_sum = 0, finite = 0;
};

// What a replay reads of the trades that no sizing setting but the fallback stop changes, so
// that many replays of one selection share it.
struct CausalHistory {
  std::vector<double> lots;            // as recorded
  std::vector<double> per_lot, risk;   // result and money risked per lot; NaN when unknown
  std::vector<const char*> source;     // where the risk per lot came from
  std::vector<std::size_t> closed;     // rows closed no later than each row opened
  std::vector<CausalTally> prefix;     // running tallies over the rows, n + 1 of them
  std::vector<std::size_t> finite_at;  // finite outcomes before each row, n + 1 of them
  std::vector<double> finite;          // the finite outcomes in row order
  std::size_t actual = 0, fallback = 0, unavailable = 0;
  double loss_basis = 0.0;  // median money risk per lot; NaN without any
};

CausalHistory causal_history(const store::TradeFrame& f, double fallback_sl_pips);

struct CausalReplay {
  std::size_t trade_count = 0, warmup_count = 0;
  double fraction_avg = 0, final_equity = 0, return_pct = 0, max_drawdown_pct = 0;
  double lots_avg = 0, lots_max = 0;
  bool ruined = false;
};

// Replays the rows from `begin` on as an account of their own: a trade's history holds only
// rows of that segment. With `detail` it also gathers the curve, trace and risk sources.
CausalReplay replay_causal(const CausalHistory& h, const CausalSizingSettings& s, std::size_t begin,
                           nlohmann::json* detail = nullptr);

nlohmann::json causal_positioning(const store::TradeFrame& f, const CausalSizingSettings& s);

}  // namespace kovra::engine::analysis
