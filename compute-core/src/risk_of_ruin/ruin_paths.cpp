// Ruin paths: compounding a fixed share of equity over resampled R multiples until a floor or a
// target is met, and the two estimators built on them.
#include "risk_of_ruin/ruin_paths.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "kovra/readers.hpp"
#include "kovra/rng.hpp"
#include "montecarlo/block_pipeline.hpp"
#include "risk_of_ruin/ruin_lanes.hpp"
#include "stream_store.hpp"

namespace kovra::compute::risk_of_ruin {
namespace {

using Json = nlohmann::json;

// Estimates the chance of ruin by a closed formula in ror_analytical and by simulation in
// ror_monte_carlo. The simulation draws trade indices from a single generator, has batches of
// paths walked by ruin_paths and then reduces the results to shares and percentiles. ruin_paths
// takes the vector walker where the processor has it and ruin_path for what remains; both end in
// ruin_result, which holds the rules for the outcome. Each path has a fixed place in the results,
// so the order in which batches finish does not matter.
constexpr std::int64_t kMaxPaths = 20000;
constexpr std::int64_t kMaxPathSteps = 20000000;
constexpr std::int64_t kMaxSteps = 10000;
// Paths per batch: as many as fill this many indices, at most kMaxBatch (the batch size does not
// change the stream). A batch is one task on the pool; up to kSlots are in flight while the next
// ones are drawn.
constexpr std::int64_t kBatchIndices = 32768;
constexpr std::int64_t kMaxBatch = 512;
constexpr std::size_t kSlots = 12;

}  // namespace

// The event with the lower step decides, and a tie goes to ruin, so exactly one of the three flags
// is set. Ruin at step 5 and target at step 9 is a ruined path; the other way round it reached its
// target.
RuinPathResult ruin_result(const RuinPathEnd& end, const RuinLevels& lv) {
  constexpr std::uint64_t kNone = RuinPathEnd::kNone;
  RuinPathResult out;
  // A decided path keeps the equity of its deciding step, whatever the later steps did.
  out.final_equity = end.stopped ? end.stop_equity : end.last;
  out.ruined =
      end.ruin_step != kNone && (end.target_step == kNone || end.ruin_step <= end.target_step);
  out.reached_target =
      end.target_step != kNone && (end.ruin_step == kNone || end.target_step < end.ruin_step);
  out.neither = !out.ruined && !out.reached_target;
  // The starting equity counts as a point of the path, so one that only rises has its start as the
  // minimum. The NaN test is needed because std::min would return a NaN first argument.
  out.min_equity = std::isnan(lv.initial) ? end.path_min : std::min(lv.initial, end.path_min);
  // A ruined path ends at its ruin with what is left of the equity, never less than nothing.
  if (out.ruined) {
    out.final_equity = std::max(out.final_equity, 0.0);
    out.min_equity = std::max(out.min_equity, 0.0);
  }
  return out;
}

RuinPathResult ruin_path(std::span<const std::uint32_t> indices, std::span<const double> r,
                         const RuinLevels& lv) {
  RuinPathEnd end;
  end.last = lv.initial;
  double growth = 1.0;
  for (std::uint64_t j = 0; j < indices.size(); ++j) {
    // Growth is compounded on its own and then multiplied by the start. ruin_lanes does the same,
    // and regrouping the products in one place only could change the last digits between the two.
    growth *= r[indices[j]] * lv.risk + 1.0;
    double c = lv.initial * growth;
    if (!std::isfinite(c)) c = 0.0;
    bool set_now = false;
    // Two separate tests, not an either-or, because one step can meet both levels when the floor
    // is at or above the target.
    if (j <= lv.step_limit && end.ruin_step == RuinPathEnd::kNone && c <= lv.ruin) {
      end.ruin_step = j;
      set_now = true;
    }
    if (j <= lv.step_limit && end.target_step == RuinPathEnd::kNone && c >= lv.target) {
      end.target_step = j;
      set_now = true;
    }
    // The path ends at the step that decides it: its lowest equity is that of the steps so far.
    if (!end.stopped) end.path_min = std::min(end.path_min, c);
    if (!end.stopped && set_now) {
      end.stopped = true;
      end.stop_equity = c;
    }
    end.last = c;
  }
  return ruin_result(end, lv);
}

// Expects out.size() paths of `steps` indices each, one after another. The factor table turns each
// trade's product and sum into a lookup. With 10 paths, two rounds of four lanes take 8 and
// ruin_path takes the last 2.
void ruin_paths(std::span<const std::uint32_t> indices, std::size_t steps,
                std::span<const double> r, const RuinLevels& lv, std::span<RuinPathResult> out) {
  const std::size_t paths = out.size();
  std::size_t p = 0;
  if (ruin_lanes_available() && paths >= kRuinLanes) {
    std::vector<double> factor(r.size());
    for (std::size_t i = 0; i < r.size(); ++i) factor[i] = r[i] * lv.risk + 1.0;
    for (; p + kRuinLanes <= paths; p += kRuinLanes) {
      ruin_lanes(indices.data() + p * steps, steps, factor.data(), lv, out.data() + p);
    }
  }
  for (; p < paths; ++p) out[p] = ruin_path(indices.subspan(p * steps, steps), r, lv);
}

std::vector<RuinPathResult> simulate_ruin_paths_parallel(std::span<const std::uint32_t> indices,
                                                         std::size_t steps,
                                                         std::span<const double> r,
                                                         const RuinLevels& levels) {
  // Indices that do not fill a whole path are ignored, and zero steps give no paths instead of a
  // division by zero.
  const std::size_t paths = steps == 0 ? 0 : indices.size() / steps;
  return parallel_map(paths, [&](std::size_t p) {
    return ruin_path(indices.subspan(p * steps, steps), r, levels);
  });
}

// Counts in units of the average loss: a win pays b, a loss costs 1, and the result is ((1 - a) /
// (1 + a))^k with a the edge over its deviation. For p = 0.5, w = 200, l = 100: b = 2, edge = 0.5,
// variance = 0.5 + 2 - 0.25 = 2.25, a = 1/3 and the base is 0.5. With 80 units at 10% risk k is 8,
// giving about 0.0039.
Json ror_analytical(double p, double w, double l, double risk_pct, std::int64_t units) {
  Json out{{"method", "analytical"}};
  if (w <= 0.0 || l <= 0.0) {
    out.update(Json{{"ror", 0.0}, {"valid", false}, {"message", "无效的盈亏"}});
    return out;
  }
  const double b = w / l;
  const double edge = p * b - (1.0 - p);
  // Without a positive edge the base of the power would be 1 or more, so ruin is reported as
  // certain right away.
  if (edge <= 0.0) {
    out.update(Json{
        {"ror", 1.0}, {"valid", true}, {"edge", json_f64(edge)}, {"message", "负期望必然破产"}});
    return out;
  }
  const double v = (1.0 - p) + p * b * b - edge * edge;
  if (v == 0.0) {
    out.update(Json{{"ror", 0.0}, {"valid", false}, {"message", "波动率为零"}});
    return out;
  }
  const double s = std::sqrt(v);
  const double a = edge / s;
  // From 1 upwards the base would be zero or negative, so the power is skipped and the chance is
  // 0.
  if (std::fabs(a) >= 1.0) {
    out.update(
        Json{{"ror", 0.0}, {"valid", true}, {"edge", json_f64(edge)}, {"ratio_a", json_f64(a)}});
    return out;
  }
  // The number of average losses from full equity to the floor. The risk has a minimum that rules
  // out division by zero, and k stays within 1 to 1000: 99 units at 0.05% would be 1980 and become
  // 1000.
  const std::int64_t k = std::clamp<std::int64_t>(
      saturating_i64(static_cast<double>(units) / std::max(risk_pct, 0.01)), 1, 1000);
  double ror = std::pow((1.0 - a) / (1.0 + a), static_cast<double>(k));
  ror = std::isnan(ror) ? 0.0 : std::clamp(ror, 0.0, 1.0);
  out.update(Json{{"ror", ror},
                  {"valid", true},
                  {"edge", json_f64(edge)},
                  {"payoff", json_f64(b)},
                  {"volatility", json_f64(s)},
                  {"ratio_a", json_f64(a)},
                  {"units_to_ruin", k}});
  return out;
}

Json ror_monte_carlo(std::span<const double> r_multiples, double initial_balance,
                     double target_balance, double risk_pct, std::int64_t paths_asked,
                     std::int64_t horizon, std::uint64_t seed, double ruin_floor_pct) {
  std::vector<double> r;
  r.reserve(r_multiples.size());
  for (double x : r_multiples) {
    if (std::isfinite(x)) r.push_back(x);
  }
  const std::size_t m = r.size();
  // This result has no p_double or equity statistics, so callers need a fallback for those keys.
  if (m < 5) {
    return Json{{"ror", 0.0}, {"method", "monte_carlo"}, {"valid", false}, {"message", "样本太少"}};
  }
  RuinLevels lv;
  lv.initial = std::max(initial_balance, 1.0);
  // A target of 0 stands for twice the starting balance.
  lv.target = target_balance != 0.0 ? target_balance : 2.0 * lv.initial;
  const std::int64_t paths = std::min(std::max<std::int64_t>(paths_asked, 1), kMaxPaths);
  // The path count is settled first because it divides the step budget: 20000 paths leave 1000
  // steps even if 5000 were asked. The horizon in the result is this reduced value.
  const std::int64_t steps =
      std::min({std::max<std::int64_t>(horizon, 1), kMaxPathSteps / paths, kMaxSteps});
  lv.risk = std::min(std::max(risk_pct / 100.0, 0.0001), 1.0);
  // The floor is a share of the starting balance: 20% of 10000 puts it at 2000.
  lv.ruin = std::min(std::max(ruin_floor_pct, 0.0), 100.0) * lv.initial / 100.0;
  // Step numbers stay below `steps`, so this limit excludes none of them here.
  lv.step_limit = static_cast<std::uint64_t>(steps);

  Pcg64 g = seed_pcg64(seed);
  // At 500 steps a batch has 65 paths, at 10000 steps 3, and at 50 steps the quotient 655 is cut
  // to 512.
  const std::int64_t batch =
      std::min({paths, std::max<std::int64_t>(1, kBatchIndices / steps), kMaxBatch});
  const auto width = static_cast<std::size_t>(steps);
  std::vector<RuinPathResult> results(static_cast<std::size_t>(paths));
  // Rounded up, so the last batch may be short: 1000 paths in batches of 65 make 16 batches, the
  // last with 25 paths.
  const auto batches = static_cast<std::size_t>((paths + batch - 1) / batch);
  const std::size_t slots = std::min(kSlots, batches);
  // Every slot's buffer is written in full by its draw before any read: no zero fill.
  std::vector<std::unique_ptr<std::uint32_t[]>> buffers(slots);
  for (auto& b : buffers) {
    b = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(batch) * width);
  }
  std::array<std::uint32_t, 1024> stage;  // written before each read
  const auto paths_in = [&](std::size_t k) {
    return static_cast<std::size_t>(std::min<std::int64_t>(batch, paths - k * batch));
  };
  // The draw step advances the shared generator, so equal seeds give equal results only if it runs
  // for one batch at a time in rising order of k. The walking step touches just its own slot and
  // its own stretch of the results.
  run_in_flight(
      batches, slots,
      [&](std::size_t k, std::size_t slot) {
        std::uint32_t* buf = buffers[slot].get();
        const std::size_t total = paths_in(k) * width;
        // Path by path: the 32-bit cache carries over, as in one draw of shape (paths, steps).
        // Drawn a piece at a time into a buffer that stays in this core's cache, then streamed.
        for (std::size_t at = 0; at < total; at += stage.size()) {
          const std::span<std::uint32_t> piece(stage.data(), std::min(stage.size(), total - at));
          random_indices_into(g, static_cast<std::uint32_t>(m), piece);
          copy_streaming(piece, buf + at);
        }
      },
      [&](std::size_t k, std::size_t slot) {
        const std::span<const std::uint32_t> buf(buffers[slot].get(), paths_in(k) * width);
        const std::size_t first = k * static_cast<std::size_t>(batch);
        // These stretches do not overlap, so the tasks can write without a lock.
        ruin_paths(buf, width, r, lv, std::span(results).subspan(first, paths_in(k)));
      },
      [](std::size_t, std::size_t) {});

  std::size_t ruined = 0, target = 0, neither = 0;
  std::vector<double> finals, mins;
  finals.reserve(results.size());
  mins.reserve(results.size());
  // Reduced in path order after all batches are done, which keeps the floating-point sums behind
  // the means the same from run to run.
  for (const RuinPathResult& p : results) {
    ruined += p.ruined ? 1 : 0;
    target += p.reached_target ? 1 : 0;
    neither += p.neither ? 1 : 0;
    finals.push_back(p.final_equity);
    mins.push_back(p.min_equity);
  }
  const auto count = static_cast<double>(paths);
  const bool finals_nan = any_nan(finals);
  // One sorted copy per series for all its percentiles (NaN when the series holds a NaN).
  const double nan_value = std::numeric_limits<double>::quiet_NaN();
  const auto percentiles_of = [&](const std::vector<double>& v) {
    const bool has_nan = any_nan(v);
    const std::vector<double> sorted = has_nan ? std::vector<double>{} : sorted_copy(v);
    // The sorted copy is captured by value, so the returned function stays usable once
    // percentiles_of has ended.
    return [has_nan, sorted, nan_value](double q) {
      return has_nan ? nan_value : percentile_of_sorted(sorted, q);
    };
  };
  const auto final_at = percentiles_of(finals);
  const auto min_at = percentiles_of(mins);
  // There is at least one path, so both iterators can be read. With a NaN among the values their
  // positions mean nothing, and the output below uses NaN instead.
  const auto [lo, hi] = std::minmax_element(finals.begin(), finals.end());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // As each path sets exactly one flag, the three shares add up to 1 apart from rounding.
  return Json{{"ror", static_cast<double>(ruined) / count},
              {"p_double", static_cast<double>(target) / count},
              {"p_neither", static_cast<double>(neither) / count},
              {"n_simulations", paths},
              {"method", "monte_carlo"},
              {"valid", true},
              {"horizon", steps},
              {"initial_balance", json_f64(lv.initial)},
              {"target_balance", json_f64(lv.target)},
              {"risk_pct_per_trade", json_f64(risk_pct)},
              {"risk_unit", json_f64(lv.risk)},
              {"ruin_floor", json_f64(lv.ruin)},
              {"r_multiple_count", m},
              {"final_equity_stats",
               {{"mean", json_f64(mean_left(finals))},
                {"median", json_f64(final_at(50))},
                {"p5", json_f64(final_at(5))},
                {"p95", json_f64(final_at(95))},
                {"min", json_f64(finals_nan ? nan : *lo)},
                {"max", json_f64(finals_nan ? nan : *hi)}}},
              {"min_equity_stats",
               {{"mean", json_f64(mean_left(mins))},
                {"median", json_f64(min_at(50))},
                {"p5", json_f64(min_at(5))}}}};
}

}  // namespace kovra::compute::risk_of_ruin
