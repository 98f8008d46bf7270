// The summary of a Monte Carlo run: distribution tables, shares, representative paths and the
// result object.
#include "montecarlo/montecarlo_summary.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kovra/numeric.hpp"

namespace kovra::compute::montecarlo {
namespace {

using Json = nlohmann::json;

// Sent as distribution_note only when summarize sees reshuffle together with fixed_lot; any other
// pairing sends an empty string, so the key is present either way.
constexpr const char* kDegenerateNote =
    "重排(reshuffle)+固定手数下，终值与顺序无关、恒等于『初始资金+总盈亏』，因此终值分布退化为一个"
    "点、盈亏概率非 0 即 100%；此模式只反映『回撤路径』敏感性。若要看终值的分散度，请改用 "
    "bootstrap(有放回重抽样)模式。";

// One ascending copy serves every percentile of a series.
class Sorted {
 public:
  explicit Sorted(std::span<const double> series) {
    // An empty series is treated like one holding a NaN. v_ is then left empty, and every accessor
    // must test nan_ before touching it, since front() and back() need at least one element.
    nan_ = series.empty() || any_nan(series);
    if (!nan_) v_ = sorted_copy(series);
  }
  // q is a percentage, as in at(95), not a fraction.
  double at(double q) const {
    if (nan_) return std::numeric_limits<double>::quiet_NaN();
    // A single path is its own percentile for every q.
    if (v_.size() == 1) return v_[0];
    return percentile_of_sorted(v_, q);
  }
  double min() const { return nan_ ? std::nan("") : v_.front(); }
  double max() const { return nan_ ? std::nan("") : v_.back(); }

 private:
  bool nan_ = true;
  std::vector<double> v_;
};

// Negative zero is the neutral start for a sum: -0.0 + -0.0 stays -0.0, where a start of 0.0 would
// turn it into 0.0. An empty series divides by zero and yields NaN, so table_of tests for it
// first.
double mean_from_negative_zero(std::span<const double> series) {
  double s = -0.0;
  for (double x : series) s += x;
  return s / static_cast<double>(series.size());
}

// Share of paths whose value meets the condition; a NaN never does.
template <class Pred>
double share(std::span<const double> series, Pred&& pred) {
  // Needs at least one path, as the count is divided by the series size. Three matches among four
  // paths give 0.75.
  std::size_t count = 0;
  for (double x : series) count += pred(x) ? 1 : 0;
  return static_cast<double>(count) / static_cast<double>(series.size());
}

// Mean drawdown percent of the paths whose final equity passes `pick`; 0 when none does.
template <class Pick>
double mean_drawdown_where(const PathArrays& p, Pick&& pick) {
  double s = -0.0;
  std::size_t count = 0;
  // The index pairs a final equity with the drawdown of the same path, so both arrays must have
  // one length and one path order; PathArrays::resize gives them equal lengths.
  for (std::size_t i = 0; i < p.final_equity.size(); ++i) {
    if (!pick(p.final_equity[i])) continue;
    s += p.max_dd_pct[i];
    ++count;
  }
  // When the threshold inside pick is NaN, no comparison succeeds, so the result is 0.0 and not
  // NaN.
  return count == 0 ? 0.0 : s / static_cast<double>(count);
}

// sorted must have been built from this same series: it supplies the extremes and percentiles,
// while mean and std are taken from the unsorted values. Passing it in lets summarize reuse one
// sort for several figures. The deviation uses one degree of freedom, so fewer than two values
// report 0.
Json table_of(std::span<const double> series, const Sorted& sorted) {
  return Json{{"min", json_f64(sorted.min())},
              {"p1", json_f64(sorted.at(1))},
              {"p5", json_f64(sorted.at(5))},
              {"p25", json_f64(sorted.at(25))},
              {"p50", json_f64(sorted.at(50))},
              {"p75", json_f64(sorted.at(75))},
              {"p95", json_f64(sorted.at(95))},
              {"p99", json_f64(sorted.at(99))},
              {"max", json_f64(sorted.max())},
              {"mean", json_f64(series.empty() ? std::nan("") : mean_from_negative_zero(series))},
              {"std", json_f64(series.size() >= 2 ? std_dev(series, 1) : 0.0)}};
}

// n counts trades, not paths. Both bounds are exclusive: 29 gets the first text, 30 and 99 the
// second, and 100 gives nullptr, which summarize turns into JSON null.
const char* sample_warning(std::size_t n) {
  if (n < 30) return "样本少于 30 笔，结果只能作为压力观察，不能作为稳定概率。";
  if (n < 100) return "样本少于 100 笔，尾部概率容易被少数交易影响。";
  return nullptr;
}

}  // namespace

// Unlike a vector's own resize, this also resets values already held, so an object used again
// starts from zeros in all its arrays.
void PathArrays::resize(std::size_t n) {
  for (auto* v : {&final_equity, &min_equity, &max_equity, &max_dd_abs, &max_dd_pct, &dd_duration,
                  &recovery_duration}) {
    v->assign(n, 0.0);
  }
}

Json percentile_table(std::span<const double> series) { return table_of(series, Sorted(series)); }

Json summarize(const RunFacts& f, const PathArrays& p,
               const std::vector<std::pair<std::uint64_t, std::vector<double>>>& curves) {
  // These two series are read several times below, for thresholds, medians and tables, so each is
  // sorted once here; the others are sorted inside percentile_table.
  const Sorted final_sorted(p.final_equity);
  const Sorted dd_pct_sorted(p.max_dd_pct);
  const double ib = f.ib;
  const double p5 = final_sorted.at(5), p95 = final_sorted.at(95);

  Json curve_obj = Json::object();
  for (const auto& [path, points] : curves) {
    // time is the position within the given curve, starting at 0, so on a thinned curve it is not
    // a trade number.
    Json arr = Json::array();
    for (std::size_t j = 0; j < points.size(); ++j) {
      arr.push_back(Json{{"time", j}, {"value", json_f64(points[j])}});
    }
    // Path 7 becomes key "s7". The JSON object orders its keys as text, so "s10" comes before
    // "s2".
    curve_obj["s" + std::to_string(path)] = std::move(arr);
  }
  // Only the listed final equities are capped: 2500 paths list the first 1000, 400 paths list all
  // 400. Tables and shares still use every path.
  const std::size_t shown = std::min<std::size_t>(1000, p.final_equity.size());
  const bool degenerate = f.mode == "reshuffle" && f.sizing_mode == "fixed_lot";
  const char* warning = sample_warning(f.n);

  // Ruin, target and double are judged on the extremes of a path, not on its end: with ib 10000, a
  // path that peaks at 20000 and ends at 9000 counts in both prob_double and prob_loss. A path
  // ending exactly at ib is neither profit nor loss, so those two shares need not add up to 1. The
  // visualization counts read curves, which moving curve_obj leaves intact.
  Json out{{"assumptions",
            {{"sample_trades", f.n},
             {"sampling_mode", f.mode},
             {"sizing_mode", f.sizing_mode},
             {"risk_pct_per_trade", json_f64(f.risk_pct_per_trade)},
             {"ruin_floor_pct", json_f64(f.floor_pct)},
             {"target_balance", json_f64(f.target)},
             {"typical_loss", json_f64(f.typical_loss)}}},
           {"curves", std::move(curve_obj)},
           {"distribution_note", degenerate ? kDegenerateNote : ""},
           {"final_equity", json_f64_array(std::span(p.final_equity).first(shown))},
           {"final_equity_degenerate", degenerate},
           {"initial_balance", json_f64(ib)},
           {"iterations", f.iterations},
           {"max_drawdown_abs", percentile_table(p.max_dd_abs)},
           {"mean_final", json_f64(mean_from_negative_zero(p.final_equity))},
           {"median_final", json_f64(final_sorted.at(50))},
           {"mode", f.mode},
           {"percentiles_drawdown", table_of(p.max_dd_pct, dd_pct_sorted)},
           {"percentiles_drawdown_duration", percentile_table(p.dd_duration)},
           {"percentiles_equity", table_of(p.final_equity, final_sorted)},
           {"percentiles_recovery_duration", percentile_table(p.recovery_duration)},
           {"prob_double", share(p.max_equity, [&](double x) { return x >= ib + ib; })},
           {"prob_loss", share(p.final_equity, [&](double x) { return x < ib; })},
           {"prob_profit", share(p.final_equity, [&](double x) { return x > ib; })},
           {"prob_ruin", share(p.min_equity, [&](double x) { return x <= f.ruin_floor; })},
           {"prob_target", share(p.max_equity, [&](double x) { return x >= f.target; })},
           {"representative_paths",
            {{"worst_5pct",
              {{"final_threshold", json_f64(p5)},
               {"avg_drawdown_pct",
                json_f64(mean_drawdown_where(p, [&](double x) { return x <= p5; }))}}},
             {"typical",
              {{"final", json_f64(final_sorted.at(50))},
               {"drawdown_pct", json_f64(dd_pct_sorted.at(50))}}},
             {"best_5pct",
              {{"final_threshold", json_f64(p95)},
               {"avg_drawdown_pct",
                json_f64(mean_drawdown_where(p, [&](double x) { return x >= p95; }))}}}}},
           {"risk_pct_per_trade", json_f64(f.risk_pct_per_trade)},
           {"ruin_floor", json_f64(f.ruin_floor)},
           {"ruin_floor_pct", json_f64(f.floor_pct)},
           {"sample_warning", warning == nullptr ? Json(nullptr) : Json(warning)},
           {"sizing_mode", f.sizing_mode},
           {"target_balance", json_f64(f.target)},
           {"typical_loss", json_f64(f.typical_loss)},
           {"visualization",
            {{"paths_requested", f.iterations},
             {"paths_rendered", curves.size()},
             {"paths_sampled", curves.size() < p.final_equity.size()},
             {"max_curve_points", f.curve_points}}}};
  return out;
}

// Built without any path arrays, because the shares and means above would divide by zero. The
// balance levels follow ib: 1000 gives a target of 2000 and a ruin floor of 500, and mean and
// median equal the untouched start.
Json empty_result(double ib) {
  return Json{{"iterations", 0},
              {"mode", "reshuffle"},
              {"sizing_mode", "fixed_lot"},
              {"initial_balance", json_f64(ib)},
              {"target_balance", json_f64(ib + ib)},
              {"ruin_floor", json_f64(0.5 * ib)},
              {"ruin_floor_pct", 50},
              {"risk_pct_per_trade", 2},
              {"final_equity", Json::array()},
              {"percentiles_equity", Json::object()},
              {"percentiles_drawdown", Json::object()},
              {"max_drawdown_abs", Json::object()},
              {"percentiles_drawdown_duration", Json::object()},
              {"percentiles_recovery_duration", Json::object()},
              {"curves", Json::object()},
              {"representative_paths", Json::object()},
              {"visualization",
               {{"paths_requested", 0},
                {"paths_rendered", 0},
                {"paths_sampled", false},
                {"max_curve_points", 0}}},
              {"prob_loss", 0.0},
              {"prob_profit", 0.0},
              {"prob_ruin", 0.0},
              {"prob_target", 0.0},
              {"prob_double", 0.0},
              {"median_final", json_f64(ib)},
              {"mean_final", json_f64(ib)},
              {"sample_warning", "无交易样本"}};
}

}  // namespace kovra::compute::montecarlo
