// A position-sizing replay in which every trade is sized only from trades already closed when it
// opened: Kelly (win rate and payoff of the history), Optimal-f (Vince: the fraction that
// maximises the history's terminal wealth relative) or a fixed fraction, scaled, capped and
// turned into lots through the trade's money risk per lot.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "common/result.hpp"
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
  double wins = 0, losses = 0, win_sum = 0, loss_sum = 0;
};

// What a replay reads of the trades that no sizing setting but the fallback stop changes, so
// that many replays of one selection share it.
struct CausalHistory {
  std::span<const double> lots;        // as recorded: the frame's column, which outlives this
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

// The sizing model, read once from its name rather than at every trade of a replay.
enum class CausalModel { kelly, optimal_f, fixed_fractional, other };

// One replay's running state: stepped trade by trade, so that many replays of one history (a
// grid of settings, a trailing segment) share one walk over its rows.
struct CausalState {
  const CausalSizingSettings* settings = nullptr;
  CausalModel model = CausalModel::other;
  bool rolling = false;
  std::size_t begin = 0;  // the segment's first row: its history holds only rows from here
  double equity = 0, peak = 0, worst_dd = 0, fraction_sum = 0, lots_sum = 0;
  std::size_t cached_from = 0, cached_to = 0;  // the history the cached fraction was taken of
  double cached_fraction = 0;
  CausalReplay r;
};

// One trade's decision.
struct CausalStep {
  std::size_t history_count = 0;
  bool warmup = false, sized = false;
  double fraction = 0, lots = 0, profit = 0;
};

// A replay of the rows from `begin` on, before its first trade. `s` must outlive the state.
CausalState causal_start(const CausalHistory& h, const CausalSizingSettings& s, std::size_t begin);

// What row `i` reads of its history in a state's segment: the rows closed before it opened (the
// last `window` of them when rolling) and their tally. Kelly's fraction of it is taken once, by
// the first replay that needs it.
struct CausalView {
  std::size_t from = 0, closed = 0, count = 0;  // count: the history's finite outcomes
  CausalTally tally;
  double kelly = 0;
  bool kelly_known = false;
};
CausalView causal_view(const CausalHistory& h, const CausalState& st, std::size_t i);

// Whether two states read the same history of every row, and so can share its view.
bool same_history(const CausalState& a, const CausalState& b);

// Sizes row `i` (a row of the state's segment with a finite outcome, the rows taken in order) and
// books it; a ruined state takes no further trade. `v` is the row's view of the state's history.
CausalStep causal_step(const CausalHistory& h, CausalState& st, std::size_t i, CausalView& v);
CausalStep causal_step(const CausalHistory& h, CausalState& st, std::size_t i);

// The replay's figures once its rows are stepped.
CausalReplay causal_finish(const CausalState& st);

// Replays the rows from `begin` on as an account of their own: a trade's history holds only
// rows of that segment. With `detail` it also gathers the curve, trace and risk sources.
CausalReplay replay_causal(const CausalHistory& h, const CausalSizingSettings& s, std::size_t begin,
                           nlohmann::json* detail = nullptr);

struct CausalRun {
  const CausalSizingSettings* settings;
  std::size_t begin;
};

// Every run as replay_causal would answer it, all stepped in one walk over the rows.
std::vector<CausalReplay> replay_causal_all(const CausalHistory& h,
                                            std::span<const CausalRun> runs);

nlohmann::json causal_positioning(const store::TradeFrame& f, const CausalSizingSettings& s);

// The sizing settings of a call (model, mode, history, lot and risk bounds), each checked; the
// parameter lab reads its base sizing the same way.
Result<CausalSizingSettings> causal_sizing_settings(const nlohmann::json& p);

}  // namespace kovra::engine::analysis
