// A position-sizing replay in which every trade is sized only from trades already closed when it
// opened ("professional.causal_positioning").
#include "analysis/causal_sizing.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/equity_floor.hpp>
#include <limits>
#include <map>

#include "analysis/analysis_rows.hpp"
#include "common/message_codes.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "core_bridge/core_trade_columns.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

using Tally = CausalTally;

// Kelly's f = W - (1 - W) / R from the win rate W and the payoff R of the history; NaN when the
// history has no decided trade.
double kelly_fraction(const Tally& t) {
  // Break-even trades are in neither count, so W is the share of wins among decided trades only.
  if (t.wins + t.losses == 0) return kNaN;
  const double w = t.wins / (t.wins + t.losses);
  // These two cases have no payoff to divide by: without losses the average loss is undefined, and
  // without wins R would be 0. They take the ends of the range, the full stake and none.
  if (t.losses == 0) return 1.0;
  if (t.wins == 0) return 0.0;
  // loss_sum is kept as a positive amount, so the payoff is positive. With 6 wins totalling 600
  // and 4 losses totalling 200, W is 0.6, R is 100 / 50 = 2 and f = 0.6 - 0.4 / 2 = 0.4.
  const double payoff = (t.win_sum / t.wins) / (t.loss_sum / t.losses);
  // Can be negative for a losing history, for example -0.2 at W = 0.4 and R = 1; applied() raises
  // that to 0.
  return w - (1.0 - w) / payoff;
}

// Vince's optimal f: the f in [0, 1] maximising the sum of log(1 + f x / |largest loss|), a
// concave function of f, found by golden-section search.
double optimal_f(const double* x, std::size_t n) {
  if (n == 0) return kNaN;
  double worst = 0.0;
  for (std::size_t i = 0; i < n; ++i) worst = std::min(worst, x[i]);
  // Without a loss there is nothing to scale by and growth only rises with f, so the upper end is
  // returned.
  if (worst >= 0.0) return 1.0;
  auto log_twr = [&](double f) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double g = 1.0 + f * x[i] / -worst;
      // At f = 1 the largest loss takes the whole stake and the logarithm has no value. Minus
      // infinity makes the search move away from that end.
      if (g <= 0.0) return -std::numeric_limits<double>::infinity();
      sum += std::log(g);
    }
    return sum;
  };
  constexpr double kGolden = 0.6180339887498949;
  double lo = 0.0, hi = 1.0;
  // Each step keeps 0.618 of the interval, so 40 steps narrow it to about 4e-9. As the sum is
  // concave, the part beyond the lower of the two probes cannot hold the maximum.
  for (int step = 0; step < 40; ++step) {
    const double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
    if (log_twr(a) < log_twr(b))
      lo = a;
    else
      hi = b;
  }
  const double f = (lo + hi) / 2.0;
  // f = 0 gives a sum of 0, so a result that is not above it means that staking nothing is best.
  // Outcomes of +200 and -100 give 0.25; +100 and -100 give 0.
  return log_twr(f) > 0.0 ? f : 0.0;
}

// Optimal-f reads at most this many of the latest outcomes, so that a replay stays linear.
constexpr std::size_t kOptimalFHistory = 500;

using Model = CausalModel;

// Resolved once per replay, so that the per-trade step compares an enum and not texts.
Model model_of(const CausalSizingSettings& s) {
  if (s.model == "kelly") return Model::kelly;
  if (s.model == "optimal_f") return Model::optimal_f;
  if (s.model == "fixed_fractional") return Model::fixed_fractional;
  return Model::other;
}

// x holds the n outcomes of the history in close order; Optimal-f takes the tail of it, the latest
// ones. Models other than Kelly and Optimal-f ignore the history and stake risk_pct.
double model_fraction(const CausalSizingSettings& s, Model model, const Tally& t, const double* x,
                      std::size_t n) {
  if (model == Model::kelly) return kelly_fraction(t);
  if (model == Model::optimal_f) {
    const std::size_t used = std::min(n, kOptimalFHistory);
    return optimal_f(x + (n - used), used);
  }
  return s.risk_pct / 100.0;
}

// Turns a model's fraction into the one traded: scaled by fraction_mult, except for a fixed
// fraction, then held between 0 and the risk cap. Kelly's 0.4 with a multiplier of 0.5 is 0.2,
// which a cap of 5 % cuts to 0.05. NaN passes through for the caller to handle.
double applied(const CausalSizingSettings& s, Model model, double theoretical) {
  if (!std::isfinite(theoretical)) return kNaN;
  const double scaled =
      model == Model::fixed_fractional ? theoretical : theoretical * s.fraction_mult;
  return std::clamp(scaled, 0.0, s.max_risk_pct / 100.0);
}

}  // namespace

namespace {

// The rows of `close` (ascending) before `i` closed no later than `open`: std::upper_bound over
// [0, i), searched back from `i` first, as most trades open after the rows just before them closed.
std::size_t closed_before(const std::vector<std::int64_t>& close, std::size_t i,
                          std::int64_t open) {
  // The step doubles with each jump back, so a trade that overlaps few others costs a few
  // comparisons. With i = 10 and only rows 8 and 9 closed after the open, the range shrinks to [7,
  // 8) and the answer is 8. A close at the very moment of the open counts as closed.
  std::size_t lo = i, hi = i, step = 1;
  while (lo > 0 && close[lo - 1] > open) {
    hi = lo - 1;
    lo = lo > step ? lo - step : 0;
    step <<= 1;
  }
  // The answer lies in [lo, hi]: row lo - 1 closed in time, row hi (when before i) did not.
  return std::size_t(std::upper_bound(close.begin() + lo, close.begin() + hi, open) -
                     close.begin());
}

}  // namespace

// Of the settings, only the fallback stop distance enters here, so one history can serve many
// replays that differ in model, window or limits.
CausalHistory causal_history(const store::TradeFrame& f, double fallback_sl_pips) {
  const std::size_t n = f.size();
  // Per trade: its result per lot and the money it risked per lot.
  StopRisk stops = stop_risk_per_lot(f, pip_values_per_lot(f), fallback_sl_pips);
  CausalHistory h;
  h.lots = f.lots;
  h.per_lot.resize(n);
  h.risk = std::move(stops.per_lot);
  h.source = std::move(stops.source);
  h.actual = stops.actual, h.fallback = stops.fallback, h.unavailable = stops.missing;
  std::vector<double> bases;
  bases.reserve(n);
  // Running tallies over the rows in close order: the history of a trade is a range of them.
  h.prefix.reserve(n + 1);
  // finite_at[k] counts the finite results among the first k rows. The outcomes of rows [a, b) are
  // thus the entries finite_at[a] to finite_at[b] of finite, without a copy.
  h.finite_at.reserve(n + 1);
  h.closed.resize(n);
  h.finite.reserve(n);
  Tally t;
  // The leading empty entry gives prefix[k] the sum of the first k rows, so any range [a, b) is
  // prefix[b] - prefix[a], also when a is 0.
  h.prefix.push_back(t);
  h.finite_at.push_back(0);
  for (std::size_t i = 0; i < n; ++i) {
    // A row without positive lots or with a non-finite profit gets NaN: it leaves the tallies
    // unchanged, and the replays pass over it.
    const double v =
        f.lots[i] > 0.0 && std::isfinite(f.profit_net[i]) ? f.profit_net[i] / f.lots[i] : kNaN;
    h.per_lot[i] = v;
    if (std::isfinite(h.risk[i])) bases.push_back(h.risk[i]);
    // The search stops at row i, so a trade never finds itself or a later row in its own history.
    h.closed[i] = closed_before(f.close_time, i, f.open_time[i]);
    if (std::isfinite(v)) {
      h.finite.push_back(v);
      if (v > 0.0) t.wins += 1, t.win_sum += v;
      if (v < 0.0) t.losses += 1, t.loss_sum -= v;
    }
    // Pushed for every row, finite or not, so that the indexes of prefix and finite_at stay in
    // step with the frame's rows.
    h.prefix.push_back(t);
    h.finite_at.push_back(h.finite.size());
  }
  h.loss_basis = kNaN;
  if (!bases.empty()) {
    // Takes the middle value without a full sort; for an even count it is the upper of the two
    // middle ones, the third of four. The reordering only touches this local copy.
    std::nth_element(bases.begin(), bases.begin() + bases.size() / 2, bases.end());
    h.loss_basis = bases[bases.size() / 2];
  }
  return h;
}

// The state keeps a pointer to the settings, so they must outlive it.
CausalState causal_start(const CausalHistory& h, const CausalSizingSettings& s, std::size_t begin) {
  const std::size_t n = h.per_lot.size();
  CausalState st;
  st.settings = &s;
  st.model = model_of(s);
  st.rolling = s.mode == "rolling";
  st.begin = begin;
  st.equity = st.peak = s.initial_balance;
  // n + 1 lies beyond every row position and marks that no fraction has been computed yet;
  // causal_step tests for it.
  st.cached_from = st.cached_to = n + 1;
  st.cached_fraction = kNaN;
  return st;
}

CausalView causal_view(const CausalHistory& h, const CausalState& st, std::size_t i) {
  CausalView v;
  // Rows of the segment closed no later than this one opened, in close order.
  v.closed = std::max(h.closed[i], st.begin);
  // The window counts rows, non-finite ones included, so the history may hold fewer outcomes than
  // the window. With begin 0, 150 closed rows and a window of 100, it starts at row 50. The
  // maximum above keeps the unsigned difference from wrapping.
  v.from = st.rolling && v.closed - st.begin > st.settings->window ? v.closed - st.settings->window
                                                                   : st.begin;
  const Tally& a = h.prefix[v.from];
  const Tally& b = h.prefix[v.closed];
  v.tally = {b.wins - a.wins, b.losses - a.losses, b.win_sum - a.win_sum, b.loss_sum - a.loss_sum};
  v.count = h.finite_at[v.closed] - h.finite_at[v.from];
  return v;
}

// The window matters only in rolling mode. Model, limits and balance do not affect which rows are
// read, so runs differing in those can share a view.
bool same_history(const CausalState& a, const CausalState& b) {
  return a.begin == b.begin && a.rolling == b.rolling &&
         (!a.rolling || a.settings->window == b.settings->window);
}

CausalStep causal_step(const CausalHistory& h, CausalState& st, std::size_t i) {
  CausalView v = causal_view(h, st, i);
  return causal_step(h, st, i, v);
}

// Sizes and books one trade. Row i must have a finite per-lot result, which both replay loops
// check, since a NaN profit would spoil the equity for good. Calls must come in row order, as
// equity, peak and the cached fraction carry over.
CausalStep causal_step(const CausalHistory& h, CausalState& st, std::size_t i, CausalView& v) {
  const std::size_t n = h.per_lot.size();
  const CausalSizingSettings& s = *st.settings;
  const std::size_t closed = v.closed, from = v.from;
  CausalStep d;
  d.history_count = v.count;
  d.warmup = d.history_count < s.min_history;
  // Kelly reads running tallies and is exact for every trade; Optimal-f searches its history
  // and is refreshed once the history has moved by 1 % of its length (at least one trade).
  // (Open times are not in close order, so the history can also shrink.)
  auto apart = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
  // Both ends of the history count: a rolling window that slides by one row has moved by 2.
  // Positions are unsigned, hence the absolute difference.
  const std::size_t moved =
      st.cached_to > n ? n + 1 : apart(closed, st.cached_to) + apart(from, st.cached_from);
  // A history of 350 outcomes is searched again after 3 rows of movement, one of 50 after a single
  // row.
  const std::size_t refresh =
      st.model == Model::optimal_f ? std::max<std::size_t>(1, d.history_count / 100) : 1;
  if (!d.warmup && moved >= refresh) {
    st.cached_from = from, st.cached_to = closed;
    double theoretical;
    if (st.model == Model::kelly) {
      // Kelly depends on the history alone: replays of one history share it.
      if (!v.kelly_known) v.kelly = kelly_fraction(v.tally), v.kelly_known = true;
      theoretical = v.kelly;
    } else {
      theoretical = model_fraction(s, st.model, v.tally, h.finite.data() + h.finite_at[from],
                                   h.finite_at[closed] - h.finite_at[from]);
    }
    // The cached value already includes this run's multiplier and cap, so it belongs to the state
    // and not to the shared view.
    st.cached_fraction = applied(s, st.model, theoretical);
  }
  // The warm-up stake is capped like the others but not scaled by fraction_mult.
  d.fraction = d.warmup ? std::min(s.risk_pct, s.max_risk_pct) / 100.0 : st.cached_fraction;
  // A history with no decided trade gives NaN under Kelly. It becomes 0, and a trade with a known
  // risk is then still placed at min_lots by the clamp below.
  if (!std::isfinite(d.fraction)) d.fraction = 0.0;
  // With equity 10000, a fraction of 0.02 and a risk of 500 per lot, the size is 200 / 500 = 0.4
  // lots, before the limits.
  d.sized = std::isfinite(h.risk[i]);
  // A trade without a money risk per lot keeps its recorded lots.
  d.lots =
      d.sized ? std::clamp(st.equity * d.fraction / h.risk[i], s.min_lots, s.max_lots) : h.lots[i];
  d.profit = d.lots * h.per_lot[i];
  CausalReplay& r = st.r;
  st.equity += d.profit;
  // The replay stops at ruin with nothing left.
  if (st.equity <= 0.0) {
    // Set before the peak and drawdown are updated, so the fall is measured down to 0 and not to a
    // negative equity. Stopping is left to the callers, which look at the ruined flag.
    st.equity = 0.0;
    r.ruined = true;
  }
  ++r.trade_count;
  r.warmup_count += d.warmup;
  st.fraction_sum += d.fraction;
  st.lots_sum += d.lots;
  r.lots_max = std::max(r.lots_max, d.lots);
  st.peak = std::max(st.peak, st.equity);
  if (const auto fall = compute::drawdown_fraction(st.peak, st.equity))
    st.worst_dd = std::max(st.worst_dd, *fall);
  return d;
}

// Works on a copy, so the state is left as it was. Averages are over the trades actually replayed
// and are 0 when there were none; the starting balance must not be 0, as the return divides by it.
CausalReplay causal_finish(const CausalState& st) {
  CausalReplay r = st.r;
  const double count = double(r.trade_count);
  const double initial = st.settings->initial_balance;
  r.fraction_avg = r.trade_count ? st.fraction_sum / count : 0.0;
  r.lots_avg = r.trade_count ? st.lots_sum / count : 0.0;
  r.final_equity = st.equity;
  r.return_pct = (st.equity - initial) / initial * 100.0;
  r.max_drawdown_pct = st.worst_dd * 100.0;
  return r;
}

CausalReplay replay_causal(const CausalHistory& h, const CausalSizingSettings& s, std::size_t begin,
                           Json* detail) {
  const std::size_t n = h.per_lot.size();
  // Rounded up, so that the regular samples never exceed kMaxReplayTrace. The minimum keeps a
  // begin past the end from wrapping; the stride is then 0, but the loop that divides by it does
  // not run.
  const std::size_t stride = (n - std::min(begin, n) + kMaxReplayTrace - 1) / kMaxReplayTrace;
  CausalState st = causal_start(h, s, begin);
  // Counted by the source texts' addresses: a handful of distinct literals.
  std::vector<std::pair<const char*, std::size_t>> sources;
  Json curve = Json::array(), trace = Json::array();
  for (std::size_t i = begin; i < n && !st.r.ruined; ++i) {
    if (!std::isfinite(h.per_lot[i])) continue;
    const CausalStep d = causal_step(h, st, i);
    // Without a detail object the walk still books every trade and merely skips the recording, so
    // the figures are the same either way.
    if (detail == nullptr) continue;
    const char* why = d.sized ? h.source[i] : "recorded_lots";
    auto seen = std::find_if(sources.begin(), sources.end(),
                             [why](const auto& c) { return c.first == why; });
    if (seen == sources.end())
      sources.emplace_back(why, 1);
    else
      ++seen->second;
    // The last row and the row of ruin are recorded even off the stride, so that the trace shows
    // how the replay ended.
    if ((i - begin) % stride == 0 || i + 1 == n || st.r.ruined) {
      curve.push_back(st.equity);
      trace.push_back({{"index", i},
                       {"history_count", d.history_count},
                       {"applied_fraction", d.fraction},
                       {"lots", d.lots},
                       {"profit", d.profit},
                       {"equity", st.equity},
                       {"risk_source", why},
                       {"warmup", d.warmup}});
    }
  }
  if (detail != nullptr) {
    // Distinct addresses may hold the same text: merge by text, in the text's order.
    std::map<std::string, std::size_t> counts;
    for (const auto& [why, count] : sources) counts[why] += count;
    (*detail)["equity_curve"] = std::move(curve);
    (*detail)["trace"] = std::move(trace);
    (*detail)["trace_stride"] = stride;
    (*detail)["risk_source_counts"] = counts;
  }
  return causal_finish(st);
}

// Gives each run the figures replay_causal would, but walks the trades once for all of them. Per
// trade, every distinct history is looked up a single time and then used by all runs that read it.
std::vector<CausalReplay> replay_causal_all(const CausalHistory& h,
                                            std::span<const CausalRun> runs) {
  const std::size_t n = h.per_lot.size();
  std::vector<CausalState> states;
  states.reserve(runs.size());
  std::size_t first = n;
  for (const CausalRun& run : runs) {
    states.push_back(causal_start(h, *run.settings, run.begin));
    first = std::min(first, run.begin);
  }
  // Runs that read the same history (segment and window) share each trade's view of it.
  std::vector<std::size_t> group(states.size());
  // These point into states, which must not grow or be reordered from here on.
  std::vector<const CausalState*> heads;
  for (std::size_t k = 0; k < states.size(); ++k) {
    std::size_t g = 0;
    while (g < heads.size() && !same_history(*heads[g], states[k])) ++g;
    if (g == heads.size()) heads.push_back(&states[k]);
    group[k] = g;
  }
  std::vector<CausalView> views(heads.size());
  // The states still trading, in run order; a ruined one leaves the walk.
  std::vector<std::size_t> live(states.size());
  for (std::size_t k = 0; k < live.size(); ++k) live[k] = k;
  for (std::size_t i = first; i < n && !live.empty(); ++i) {
    if (!std::isfinite(h.per_lot[i])) continue;
    // A head that is itself ruined still serves its group, because the view depends only on its
    // start, mode and window, which do not change. Assigning a new view also drops the Kelly value
    // shared for the previous trade.
    for (std::size_t g = 0; g < heads.size(); ++g)
      if (i >= heads[g]->begin) views[g] = causal_view(h, *heads[g], i);
    bool ruin = false;
    for (const std::size_t k : live) {
      CausalState& st = states[k];
      // The walk starts at the earliest segment of all runs; a run with a later one waits until
      // its own first row.
      if (i < st.begin) continue;
      causal_step(h, st, i, views[group[k]]);
      ruin = ruin || st.r.ruined;
    }
    // Done after the inner loop, since erasing inside it would upset the iteration. Only the index
    // leaves; the state stays for the results, which keep the order of the runs.
    if (ruin) std::erase_if(live, [&](std::size_t k) { return states[k].r.ruined; });
  }
  std::vector<CausalReplay> out;
  out.reserve(states.size());
  for (const CausalState& st : states) out.push_back(causal_finish(st));
  return out;
}

Json causal_positioning(const store::TradeFrame& f, const CausalSizingSettings& s) {
  const std::size_t n = f.size();
  const CausalHistory h = causal_history(f, s.fallback_sl_pips);
  const Json coverage = {{"total_count", n},
                         {"actual_count", h.actual},
                         {"fallback_count", h.fallback},
                         {"unavailable_count", h.unavailable},
                         {"legacy_calculation_count", 0}};
  Json out = {{"model", s.model}, {"mode", s.mode}, {"stop_risk_coverage", coverage}};
  const std::vector<Message> notes = {
      message(MessageCode::CausalNoteNoLookAhead,
              "每笔交易只用开仓前已经平仓的交易来决定仓位（不看未来）。"),
      message(MessageCode::CausalNoteSizing,
              "仓位 = 权益 × 风险比例 ÷ "
              "每手风险；每手风险取交易的止损距离，没有止损时取备用止损点数。"),
      message(MessageCode::CausalNoteWarmup,
              "历史不足最少历史笔数时按单笔固定风险比例下单（预热）。"),
      message(MessageCode::CausalNoteOptimalF,
              "Optimal-f 取最近 500 笔的结果，历史每增加 1% 重新计算一次。")};
  const std::vector<Message> limits = {
      message(MessageCode::CausalLimitPipValue,
              "每手的点值取同一品种历史交易的中位数，点差与滑点没有另行计入。"),
      message(MessageCode::CausalLimitRecordedLots, "没有点值可用的交易保留原手数。")};
  out["method_notes"] = message_texts(notes);
  out["method_note_codes"] = message_codes(notes);
  out["limitations"] = message_texts(limits);
  out["limitation_codes"] = message_codes(limits);
  const std::vector<double>& finite = h.finite;
  out["data_quality"] = {{"trade_count", n},
                         {"finite_count", finite.size()},
                         {"nonfinite_excluded", n - finite.size()}};
  // The notes, coverage and data quality are already in the result, so an unavailable answer still
  // explains itself. Ten trades of which three are finite give the second reason, three trades the
  // first.
  if (finite.size() < 4) {
    out["available"] = false;
    out["unavailable_reason"] =
        n < 4 ? "at_least_four_trades_required" : "at_least_four_finite_trades_required";
    return out;
  }
  // This tally covers the whole sample, later trades included, so it serves the diagnostic beside
  // the replay and never sizes a trade.
  Tally all;
  for (double v : finite) {
    if (v > 0.0) all.wins += 1, all.win_sum += v;
    if (v < 0.0) all.losses += 1, all.loss_sum -= v;
  }
  const Model model = model_of(s);
  // Optimal-f is called directly here, since model_fraction would cut the sample to the latest
  // kOptimalFHistory outcomes.
  const double theoretical = model == Model::optimal_f
                                 ? optimal_f(finite.data(), finite.size())
                                 : model_fraction(s, model, all, finite.data(), finite.size());
  out["full_sample_diagnostic"] = {
      {"method", s.model},
      {"sample_count", finite.size()},
      {"theoretical_fraction", std::isfinite(theoretical) ? Json(theoretical) : Json()},
      {"applied_fraction", std::isfinite(applied(s, model, theoretical))
                               ? Json(applied(s, model, theoretical))
                               : Json()},
      {"loss_basis_per_lot", std::isfinite(h.loss_basis) ? Json(h.loss_basis) : Json()}};

  Json replay = Json::object();
  const CausalReplay r = replay_causal(h, s, 0, &replay);
  out["available"] = true;
  // Merged into the object replay_causal has just filled, so the curve, trace and source counts
  // stay beside these figures.
  replay.update({{"trade_count", r.trade_count},
                 {"warmup_count", r.warmup_count},
                 {"applied_fraction_avg", r.fraction_avg},
                 {"ruined", r.ruined},
                 {"final_equity", r.final_equity},
                 {"return_pct", r.return_pct},
                 {"max_drawdown_pct", r.max_drawdown_pct},
                 {"lots_avg", r.lots_avg},
                 {"lots_max", r.lots_max},
                 {"stop_risk_coverage", coverage}});
  out["replay"] = std::move(replay);
  return out;
}

Result<CausalSizingSettings> causal_sizing_settings(const Json& p) {
  analysis::CausalSizingSettings s;
  KOVRA_TRY(s.model,
            methods::one_of(p, "model", "kelly", {"kelly", "optimal_f", "fixed_fractional"}));
  KOVRA_TRY(s.mode, methods::one_of(p, "mode", "expanding", {"expanding", "rolling"}));
  KOVRA_TRY(const auto min_history, methods::integer(p, "min_history", 20, 0, 100000));
  KOVRA_TRY(const auto window, methods::integer(p, "window", 100, 1, 100000));
  // Converted only after the range checks, which rule out the negative values that would wrap to
  // huge sizes.
  s.min_history = std::size_t(min_history);
  s.window = std::size_t(window);
  KOVRA_TRY(s.min_lots, methods::number_above(p, "min_lots", s.min_lots, 0.0, 1e9));
  // The lower bound is the min_lots read just before, so the order of the two matters: std::clamp
  // in causal_step requires min_lots not to exceed max_lots.
  KOVRA_TRY(s.max_lots, methods::number(p, "max_lots", s.max_lots, s.min_lots, 1e9));
  KOVRA_TRY(s.max_risk_pct, methods::number_above(p, "max_risk_pct", s.max_risk_pct, 0.0, 100.0));
  // 0 is allowed: Kelly and Optimal-f then stake nothing after the warm-up, and their sized trades
  // run at min_lots.
  KOVRA_TRY(s.fraction_mult, methods::number(p, "fraction_mult", s.fraction_mult, 0.0, 10.0));
  KOVRA_TRY(s.risk_pct, methods::number_above(p, "risk_pct", s.risk_pct, 0.0, 100.0));
  KOVRA_TRY(s.fallback_sl_pips,
            methods::number_above(p, "fallback_sl_pips", s.fallback_sl_pips, 0.0, 1e6));
  return s;
}

KOVRA_ANALYSIS_ROWS_AT(causal_sizing, professional, 2) {
  return {
      {"professional.causal_positioning",
       methods::with_initial_balance(causal_sizing_settings, causal_positioning),
       linear_bench(
           R"({"model": "kelly", "mode": "expanding", "min_history": 20, "window": 100, "min_lots": 0.01, "max_lots": 1000000.0, "max_risk_pct": 5.0, "fraction_mult": 0.5, "risk_pct": 1.0, "fallback_sl_pips": 50.0})")},
  };
}

}  // namespace kovra::engine::analysis
