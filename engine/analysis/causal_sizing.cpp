#include "analysis/causal_sizing.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/equity_floor.hpp>
#include <limits>
#include <map>

#include "analysis/core_trade_columns.hpp"
#include "analysis/trade_series.hpp"
#include "common/message_codes.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

using Tally = CausalTally;

// Kelly's f = W - (1 - W) / R from the win rate W and the payoff R of the history; NaN when the
// history has no decided trade.
double kelly_fraction(const Tally& t) {
  if (t.wins + t.losses == 0) return kNaN;
  const double w = t.wins / (t.wins + t.losses);
  if (t.losses == 0) return 1.0;
  if (t.wins == 0) return 0.0;
  const double payoff = (t.win_sum / t.wins) / (t.loss_sum / t.losses);
  return w - (1.0 - w) / payoff;
}

// Vince's optimal f: the f in [0, 1] maximising the sum of log(1 + f x / |largest loss|), a
// concave function of f, found by golden-section search.
double optimal_f(const double* x, std::size_t n) {
  if (n == 0) return kNaN;
  double worst = 0.0;
  for (std::size_t i = 0; i < n; ++i) worst = std::min(worst, x[i]);
  if (worst >= 0.0) return 1.0;
  auto log_twr = [&](double f) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double g = 1.0 + f * x[i] / -worst;
      if (g <= 0.0) return -std::numeric_limits<double>::infinity();
      sum += std::log(g);
    }
    return sum;
  };
  constexpr double kGolden = 0.6180339887498949;
  double lo = 0.0, hi = 1.0;
  for (int step = 0; step < 40; ++step) {
    const double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
    if (log_twr(a) < log_twr(b))
      lo = a;
    else
      hi = b;
  }
  const double f = (lo + hi) / 2.0;
  return log_twr(f) > 0.0 ? f : 0.0;
}

// Optimal-f reads at most this many of the latest outcomes, so that a replay stays linear.
constexpr std::size_t kOptimalFHistory = 500;

// The sizing model, read once from its name rather than at every trade of a replay.
enum class Model { kelly, optimal_f, fixed_fractional, other };

Model model_of(const CausalSizingSettings& s) {
  if (s.model == "kelly") return Model::kelly;
  if (s.model == "optimal_f") return Model::optimal_f;
  if (s.model == "fixed_fractional") return Model::fixed_fractional;
  return Model::other;
}

double model_fraction(const CausalSizingSettings& s, Model model, const Tally& t, const double* x,
                      std::size_t n) {
  if (model == Model::kelly) return kelly_fraction(t);
  if (model == Model::optimal_f) {
    const std::size_t used = std::min(n, kOptimalFHistory);
    return optimal_f(x + (n - used), used);
  }
  return s.risk_pct / 100.0;
}

double applied(const CausalSizingSettings& s, Model model, double theoretical) {
  if (!std::isfinite(theoretical)) return kNaN;
  const double scaled =
      model == Model::fixed_fractional ? theoretical : theoretical * s.fraction_mult;
  return std::clamp(scaled, 0.0, s.max_risk_pct / 100.0);
}

}  // namespace

CausalHistory causal_history(const store::TradeFrame& f, double fallback_sl_pips) {
  const std::size_t n = f.size();
  // Per trade: its result per lot and the money it risked per lot.
  StopRisk stops = stop_risk_per_lot(f, pip_values_per_lot(f), fallback_sl_pips);
  CausalHistory h;
  h.lots = f.lots;
  h.per_lot.assign(n, kNaN);
  h.risk = std::move(stops.per_lot);
  h.source = std::move(stops.source);
  h.actual = stops.actual, h.fallback = stops.fallback, h.unavailable = stops.missing;
  std::vector<double> bases;
  for (std::size_t i = 0; i < n; ++i) {
    if (f.lots[i] > 0.0 && std::isfinite(f.profit_net[i]))
      h.per_lot[i] = f.profit_net[i] / f.lots[i];
    if (std::isfinite(h.risk[i])) bases.push_back(h.risk[i]);
  }
  h.loss_basis = kNaN;
  if (!bases.empty()) {
    std::nth_element(bases.begin(), bases.begin() + bases.size() / 2, bases.end());
    h.loss_basis = bases[bases.size() / 2];
  }
  // Running tallies over the rows in close order: the history of a trade is a range of them.
  h.prefix.assign(n + 1, Tally{});
  h.finite_at.assign(n + 1, 0);
  h.closed.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    h.prefix[i + 1] = h.prefix[i];
    h.finite_at[i + 1] = h.finite_at[i];
    h.closed[i] = std::size_t(
        std::upper_bound(f.close_time.begin(), f.close_time.begin() + i, f.open_time[i]) -
        f.close_time.begin());
    const double v = h.per_lot[i];
    if (!std::isfinite(v)) continue;
    h.finite.push_back(v);
    ++h.finite_at[i + 1];
    h.prefix[i + 1].finite += 1;
    if (v > 0.0) h.prefix[i + 1].wins += 1, h.prefix[i + 1].win_sum += v;
    if (v < 0.0) h.prefix[i + 1].losses += 1, h.prefix[i + 1].loss_sum -= v;
  }
  return h;
}

CausalReplay replay_causal(const CausalHistory& h, const CausalSizingSettings& s, std::size_t begin,
                           Json* detail) {
  const std::size_t n = h.per_lot.size();
  const std::size_t stride = (n - std::min(begin, n) + kMaxReplayTrace - 1) / kMaxReplayTrace;
  CausalReplay r;
  double equity = s.initial_balance, peak = equity, worst_dd = 0.0;
  double fraction_sum = 0.0, lots_sum = 0.0;
  std::map<std::string, std::size_t> sources;
  Json curve = Json::array(), trace = Json::array();
  std::size_t cached_from = n + 1, cached_to = n + 1;
  double cached_fraction = kNaN;
  const Model model = model_of(s);
  const bool rolling = s.mode == "rolling";
  for (std::size_t i = begin; i < n && !r.ruined; ++i) {
    if (!std::isfinite(h.per_lot[i])) continue;
    // Rows of the segment closed no later than this one opened, in close order.
    const std::size_t closed = std::max(h.closed[i], begin);
    const std::size_t from = rolling && closed - begin > s.window ? closed - s.window : begin;
    const Tally& a = h.prefix[from];
    const Tally& b = h.prefix[closed];
    const Tally t{b.wins - a.wins, b.losses - a.losses, b.win_sum - a.win_sum,
                  b.loss_sum - a.loss_sum, b.finite - a.finite};
    const auto history_count = std::size_t(t.finite);
    const bool warmup = history_count < s.min_history;
    // Kelly reads running tallies and is exact for every trade; Optimal-f searches its history
    // and is refreshed once the history has moved by 1 % of its length (at least one trade).
    // (Open times are not in close order, so the history can also shrink.)
    auto apart = [](std::size_t a, std::size_t b) { return a > b ? a - b : b - a; };
    const std::size_t moved =
        cached_to > n ? n + 1 : apart(closed, cached_to) + apart(from, cached_from);
    const std::size_t refresh =
        model == Model::optimal_f ? std::max<std::size_t>(1, history_count / 100) : 1;
    if (!warmup && moved >= refresh) {
      cached_from = from, cached_to = closed;
      cached_fraction = applied(s, model,
                                model_fraction(s, model, t, h.finite.data() + h.finite_at[from],
                                               h.finite_at[closed] - h.finite_at[from]));
    }
    double fraction = warmup ? std::min(s.risk_pct, s.max_risk_pct) / 100.0 : cached_fraction;
    if (!std::isfinite(fraction)) fraction = 0.0;
    const bool sized = std::isfinite(h.risk[i]);
    // A trade without a money risk per lot keeps its recorded lots.
    const double lots =
        sized ? std::clamp(equity * fraction / h.risk[i], s.min_lots, s.max_lots) : h.lots[i];
    const double profit = lots * h.per_lot[i];
    equity += profit;
    // The replay stops at ruin with nothing left.
    if (equity <= 0.0) {
      equity = 0.0;
      r.ruined = true;
    }
    ++r.trade_count;
    r.warmup_count += warmup;
    fraction_sum += fraction;
    lots_sum += lots;
    r.lots_max = std::max(r.lots_max, lots);
    peak = std::max(peak, equity);
    if (const auto fall = compute::drawdown_fraction(peak, equity))
      worst_dd = std::max(worst_dd, *fall);
    if (detail == nullptr) continue;
    const char* why = sized ? h.source[i] : "recorded_lots";
    ++sources[why];
    if ((i - begin) % stride == 0 || i + 1 == n || r.ruined) {
      curve.push_back(equity);
      trace.push_back({{"index", i},
                       {"history_count", history_count},
                       {"applied_fraction", fraction},
                       {"lots", lots},
                       {"profit", profit},
                       {"equity", equity},
                       {"risk_source", why},
                       {"warmup", warmup}});
    }
  }
  const double count = double(r.trade_count);
  r.fraction_avg = r.trade_count ? fraction_sum / count : 0.0;
  r.lots_avg = r.trade_count ? lots_sum / count : 0.0;
  r.final_equity = equity;
  r.return_pct = (equity - s.initial_balance) / s.initial_balance * 100.0;
  r.max_drawdown_pct = worst_dd * 100.0;
  if (detail != nullptr) {
    (*detail)["equity_curve"] = std::move(curve);
    (*detail)["trace"] = std::move(trace);
    (*detail)["trace_stride"] = stride;
    (*detail)["risk_source_counts"] = sources;
  }
  return r;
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
  if (finite.size() < 4) {
    out["available"] = false;
    out["unavailable_reason"] =
        n < 4 ? "at_least_four_trades_required" : "at_least_four_finite_trades_required";
    return out;
  }
  Tally all;
  for (double v : finite) {
    all.finite += 1;
    if (v > 0.0) all.wins += 1, all.win_sum += v;
    if (v < 0.0) all.losses += 1, all.loss_sum -= v;
  }
  const Model model = model_of(s);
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

}  // namespace kovra::engine::analysis
