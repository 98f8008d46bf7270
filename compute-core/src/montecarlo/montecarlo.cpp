// "montecarlo.run_montecarlo": equity paths from reshuffled, resampled or thinned trade orders.
// Every trade order is drawn on the calling thread in path order; the pool only evaluates them,
// so the result never depends on the number of threads.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kovra/montecarlo_request.hpp"
#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "kovra/readers.hpp"
#include "kovra/rng.hpp"
#include "method_rows.hpp"
#include "montecarlo/block_pipeline.hpp"
#include "montecarlo/montecarlo_paths.hpp"
#include "montecarlo/montecarlo_summary.hpp"
#include "typed_rows.hpp"

namespace kovra::compute::montecarlo {
namespace {

// Paths per block: at most 1,024, fewer when a block's trade orders would pass this many indices
// (the block size does not change the stream). A block is one task on the pool; up to kSlots
// blocks are in flight while the next ones are drawn, so the memory stays a few small blocks.
constexpr std::size_t kBlockPaths = 1024;
constexpr std::size_t kBlockIndices = std::size_t{1} << 15;
constexpr std::size_t kSlots = 12;

enum class Sampling { Reshuffle, Bootstrap, Skip };

// Any unrecognised mode is treated as Skip; none is rejected.
Sampling sampling_of(std::string_view mode) {
  if (mode == "reshuffle") return Sampling::Reshuffle;
  if (mode == "bootstrap") return Sampling::Bootstrap;
  return Sampling::Skip;
}

// NaN needs its own answer because std::max and std::min would pass it through here.
double clamp_or(double x, double lo, double hi, double nan_value) {
  if (std::isnan(x)) return nan_value;
  return std::min(std::max(x, lo), hi);
}

// Falls back step by step: the median size of the losses, then the spread of all absolute profits,
// then their median, then 1% of the starting balance. Non-finite profits are ignored. For {5, 5,
// 5} there is no loss and no spread, so the result is 5. The floor of 1e-9 keeps the result usable
// as a divisor.
double typical_loss_of(std::span<const double> profits, double ib) {
  std::vector<double> losses, all;
  for (double x : profits) {
    if (!std::isfinite(x)) continue;
    all.push_back(std::fabs(x));
    if (x < 0.0) losses.push_back(std::fabs(x));
  }
  const auto at_least = [](double v) { return v > 1e-9 ? v : 1e-9; };
  if (!losses.empty()) return at_least(percentile(losses, 50));
  if (all.empty()) return at_least(0.01 * ib);
  const double s = std_dev(all, 0);
  if (s != 0.0) return at_least(s);
  const double m = percentile(all, 50);
  return at_least(m != 0.0 ? m : 0.01 * ib);
}

// The sorted path numbers whose curves are returned.
std::vector<std::uint64_t> kept_paths(std::int64_t c, std::int64_t n) {
  std::vector<std::uint64_t> out;
  if (c <= 0) return out;
  if (c >= n) {
    out.resize(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
    return out;
  }
  // A single curve is the first path; the step below would divide by c - 1 = 0.
  if (c == 1) return {0};
  // Spreads the picks evenly from the first path to the last: c = 3 of n = 10 gives a step of 4.5
  // and the paths 0, 4 and 9.
  const double step = static_cast<double>(n - 1) / static_cast<double>(c - 1);
  for (std::int64_t k = 0; k < c; ++k) {
    const auto p = static_cast<std::uint64_t>(std::trunc(static_cast<double>(k) * step));
    if (out.empty() || out.back() != p) out.push_back(p);
  }
  return out;
}

// One block of trade orders: path i of the block takes the indices [offset[i], offset[i+1]).
// Reshuffled paths hold their permutation's swaps, turned into the order where the path runs.
struct Block {
  // Number of the block's first path within the whole run; adding i gives the index into the
  // result arrays.
  std::uint64_t first = 0;
  bool swaps = false;
  std::vector<std::uint32_t> indices;
  // Has one entry more than there are paths, so the leading 0 must be present before paths are
  // added.
  std::vector<std::size_t> offset{0};
  std::vector<double> uniforms;
};

// Advances the shared generator, so blocks must be drawn one after another in block order. The
// Block is refilled in place, which reuses its buffers.
void draw_block(Pcg64& g, Sampling sampling, std::span<const double> profits, double skip_pct,
                std::uint64_t first, std::size_t count, Block& b) {
  const std::size_t n = profits.size();
  b.first = first;
  b.swaps = sampling == Sampling::Reshuffle;
  b.offset.assign(1, 0);
  // Room for the largest case, n indices per path. Skipping may leave a stale tail, which no
  // offset reaches.
  b.indices.resize(count * n);
  std::size_t end = 0;
  for (std::size_t p = 0; p < count; ++p) {
    const std::span<std::uint32_t> slot(b.indices.data() + end, n);
    if (sampling == Sampling::Reshuffle) {
      permutation_swaps_into(g, slot);
      end += n;
    } else if (sampling == Sampling::Bootstrap) {
      random_indices_into(g, static_cast<std::uint32_t>(n), slot);
      end += n;
    } else {
      b.uniforms.resize(n);
      // One number is drawn per trade whether or not it is kept, so the generator's position after
      // a path does not depend on skip_pct.
      random_doubles_into(g, b.uniforms);
      for (std::size_t i = 0; i < n; ++i) {
        // skip_pct is compared with the draw directly, so it works as a fraction: at 0.25 a draw
        // of 0.2 drops the trade and 0.25 keeps it. Kept trades stay in their original order, and
        // a path may end up with none.
        if (b.uniforms[i] >= skip_pct) b.indices[end++] = static_cast<std::uint32_t>(i);
      }
    }
    b.offset.push_back(end);
  }
}

using Curves = std::vector<std::pair<std::uint64_t, std::vector<double>>>;

// Evaluates a block's paths in turn, each path writing only its own slots.
struct BlockRun {
  const PathSettings& settings;
  std::span<const double> profits;
  // Read by several tasks at once, so it must stay unchanged while blocks are in flight.
  const std::vector<bool>& kept;
  // Must be at full size before the first task starts: tasks write to it concurrently without a
  // lock, each at its own path numbers.
  PathArrays& arrays;

  void operator()(const Block& b, std::vector<std::vector<double>>& curves) const {
    const std::size_t count = b.offset.size() - 1;
    curves.assign(count, {});
    // One buffer serves all paths of the block in turn, and is left empty when the indices already
    // are the order.
    std::vector<std::uint32_t> shuffled(b.swaps ? profits.size() : 0);
    for (std::size_t i = 0; i < count; ++i) path(b, i, shuffled, curves[i]);
  }

  void path(const Block& b, std::size_t i, std::vector<std::uint32_t>& shuffled,
            std::vector<double>& curve) const {
    const std::uint64_t number = b.first + i;
    std::span<const std::uint32_t> order(b.indices.data() + b.offset[i],
                                         b.offset[i + 1] - b.offset[i]);
    if (b.swaps) {
      apply_swaps(order, shuffled);
      order = shuffled;
    }
    // A null curve selects the walk that gathers figures only.
    const PathFigures f = simulate_path(settings, profits, order, kept[number] ? &curve : nullptr);
    arrays.final_equity[number] = f.final_equity;
    arrays.min_equity[number] = f.min_equity;
    arrays.max_equity[number] = f.max_equity;
    arrays.max_dd_abs[number] = f.max_dd_abs;
    arrays.max_dd_pct[number] = f.max_dd_pct;
    arrays.dd_duration[number] = f.dd_duration;
    arrays.recovery_duration[number] = f.recovery_duration;
  }
};

// Expects positive iterations, since they are cast to unsigned. Each test returns a message naming
// its limit.
Check check_work(std::size_t n, std::int64_t iterations, std::size_t kept_count,
                 std::int64_t curve_points) {
  if (iterations > kMaxIterations) {
    return invalid_params_owned(
        fill_template("iterations 不能超过 {}", {int_text(kMaxIterations)}));
  }
  // The cap on iterations has to come first, as it bounds this product.
  if (static_cast<std::uint64_t>(iterations) * n > kMaxPathSteps) {
    return invalid_params_owned(
        fill_template("iterations × profits 数量不能超过 {}；请降低模拟次数或交易笔数",
                      {uint_text(kMaxPathSteps)}));
  }
  // A path has n + 1 points, counting the start. Thinning leaves at most curve_points of them plus
  // the final one, so this is an upper bound: 1000 trades at 240 points count as 241, though a
  // step of 5 returns 201.
  const std::uint64_t per_curve =
      std::min<std::uint64_t>(n + 1, static_cast<std::uint64_t>(curve_points) + 1);
  if (kept_count * per_curve > kMaxCurveValues) {
    return invalid_params_owned(
        fill_template("返回曲线的总点数不能超过 {}；请降低 max_curves 或 max_curve_points",
                      {uint_text(kMaxCurveValues)}));
  }
  return std::nullopt;
}

}  // namespace

JsonResult run(const Request& r) {
  // Balances below 1 are raised to 1, so later shares of the balance have a positive base.
  const double ib = std::isnan(r.initial_balance) ? 1.0 : std::max(r.initial_balance, 1.0);
  const std::span<const double> profits = r.profits;
  const std::size_t n = profits.size();
  if (auto e = check_max_items("profits", n, kMaxProfits)) return *e;
  if (n == 0 || r.iterations <= 0) return empty_result(ib);

  RunFacts facts;
  facts.ib = ib;
  facts.n = n;
  facts.iterations = r.iterations;
  facts.mode = r.mode;
  facts.sizing_mode = r.sizing_mode;
  facts.risk_pct_per_trade = r.risk_pct_per_trade;
  // Without a target, or with a target of zero, the goal is to double the starting balance.
  facts.target = r.target_balance && *r.target_balance != 0.0 ? *r.target_balance : ib + ib;
  facts.floor_pct = clamp_or(r.ruin_floor_pct, 0.0, 100.0, 0.0);
  facts.ruin_floor = (ib * facts.floor_pct) / 100.0;
  // Zero asks for the default of 240; 1, 2 and negative values become 2, the start and end of a
  // curve.
  facts.curve_points =
      r.max_curve_points >= 3 ? r.max_curve_points : (r.max_curve_points == 0 ? 240 : 2);
  const std::vector<std::uint64_t> kept_list = kept_paths(r.max_curves, r.iterations);
  // Runs before the per-path arrays are allocated, so an oversized request is refused first.
  if (auto e = check_work(n, r.iterations, kept_list.size(), facts.curve_points)) return *e;
  facts.typical_loss = typical_loss_of(profits, ib);

  // The percentage becomes a fraction: 2 gives 0.02, held within 0.0001..1. The facts keep the
  // percentage as requested.
  PathSettings settings{.ib = ib,
                        .sizing = sizing_of(r.sizing_mode),
                        .risk = clamp_or(r.risk_pct_per_trade / 100.0, 0.0001, 1.0, 0.0001),
                        .typical_loss = facts.typical_loss,
                        .curve_points = facts.curve_points};
  // Reads the balance, sizing, risk and typical loss, so it must follow their setting. The result
  // selects the walk without NaN tracking.
  settings.finite_points = points_stay_finite(settings, profits);
  const auto total = static_cast<std::uint64_t>(r.iterations);
  std::vector<bool> kept(total, false);
  for (std::uint64_t p : kept_list) kept[p] = true;
  PathArrays arrays;
  arrays.resize(total);
  Curves curves;
  curves.reserve(kept_list.size());

  Pcg64 g = seed_pcg64(r.seed);
  const Sampling sampling = sampling_of(r.mode);
  // 100 trades give 32768 / 100 = 327 paths per block, 10 trades hit the cap of 1024, and more
  // than 32768 trades still give one path.
  const std::size_t block_paths = std::clamp<std::size_t>(kBlockIndices / n, 1, kBlockPaths);
  // Holds references to these locals, which must stay alive until run_in_flight has waited for its
  // last task.
  const BlockRun evaluate{settings, profits, kept, arrays};

  // Rounds up so that a partial last block counts: 5000 paths in blocks of 327 need 16, the last
  // holding 95.
  const std::uint64_t block_count = (total + block_paths - 1) / block_paths;
  const auto slots = static_cast<std::size_t>(std::min<std::uint64_t>(kSlots, block_count));
  std::vector<Block> blocks(slots);
  std::vector<std::vector<std::vector<double>>> block_curves(slots);
  run_in_flight(
      block_count, slots,
      [&](std::size_t k, std::size_t slot) {
        const std::uint64_t first = k * block_paths;
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(block_paths, total - first));
        draw_block(g, sampling, profits, r.skip_pct, first, count, blocks[slot]);
      },
      [&](std::size_t, std::size_t slot) { evaluate(blocks[slot], block_curves[slot]); },
      [&](std::size_t, std::size_t slot) {
        const Block& b = blocks[slot];
        for (std::size_t i = 0; i + 1 < b.offset.size(); ++i) {
          // Blocks finish here in order and i ascends, so the curves end up sorted by path number.
          // Moving them out is fine because the next evaluation in this slot assigns fresh ones.
          if (kept[b.first + i]) curves.emplace_back(b.first + i, std::move(block_curves[slot][i]));
        }
      });
  return summarize(facts, arrays, curves);
}

namespace {

// Only a non-negative integer literal is a seed; anything else (42.0, -1, text) reads as 0.
std::uint64_t read_seed(const Json& params) {
  const Json* v = find_member(params, "seed");
  if (v == nullptr) return 0;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  // The JSON parser stores non-negative literals as unsigned; this covers values built in code
  // from signed integers.
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(v->get<std::int64_t>());
  }
  return 0;
}

// value_as_f64 with a default for an absent member or one it does not accept.
double number_or(const Json& params, std::string_view key, double def) {
  const Json* v = find_member(params, key);
  if (v == nullptr) return def;
  return value_as_f64(*v).value_or(def);
}

struct Owned {
  std::vector<double> profits;
};

Check read_run_montecarlo(const Json& params, Owned& owned, Request& r) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  const Json* list = find_member(params, "profits");
  if (list == nullptr || !list->is_array()) return invalid_params("缺少 profits 数组");
  // Checked before reserving and reading, so an oversized list costs nothing more. run checks
  // again because it takes a finished Request.
  if (auto e = check_max_items("profits", list->size(), kMaxProfits)) return e;
  owned.profits.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto x = value_as_f64((*list)[i]);
    if (!x) return invalid_params_owned(fill_template("profits[{}] 非法", {uint_text(i)}));
    owned.profits.push_back(*x);
  }
  r.profits = owned.profits;
  // with_options leaves profits alone, so the list set just before survives.
  r = with_options(std::move(r), params);
  return std::nullopt;
}

}  // namespace

// Fills everything but the profits. A null target_balance counts as absent and leaves the value
// already in r; one that is not readable as a number clears it, and run then uses the doubled
// balance.
Request with_options(Request r, const Json& params) {
  if (const Json* t = find_member(params, "target_balance"); t != nullptr && !t->is_null()) {
    r.target_balance = value_as_f64(*t);
  }
  r.seed = read_seed(params);
  r.mode = param_string(params, "mode", "reshuffle");
  // Zero or a negative count is not an error: run answers it with the empty result.
  r.iterations = param_i64(params, "iterations", 5000);
  r.initial_balance = number_or(params, "initial_balance", 10000.0);
  r.skip_pct = number_or(params, "skip_pct", 0.0);
  r.sizing_mode = param_string(params, "sizing_mode", "fixed_lot");
  r.risk_pct_per_trade = number_or(params, "risk_pct_per_trade", 2.0);
  r.ruin_floor_pct = number_or(params, "ruin_floor_pct", 50.0);
  r.max_curves = param_i64(params, "max_curves", 1000);
  r.max_curve_points = param_i64(params, "max_curve_points", 240);
  return r;
}

namespace {

constexpr TypedRow<Owned, Request> kRows[] = {
    {"montecarlo.run_montecarlo", "profits", read_run_montecarlo, run},
};

}  // namespace

}  // namespace kovra::compute::montecarlo

namespace kovra::compute {
std::span<const MethodEntry> montecarlo_method_rows() {
  // Static storage keeps the returned span valid after the call.
  static constexpr auto kEntries = method_entries<montecarlo::kRows>();
  return kEntries;
}
}  // namespace kovra::compute
