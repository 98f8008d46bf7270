// The analyses of an optimisation table.
#include "analysis/optimization_analyses.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// More distinct values than this on an axis is a sampled cloud, not a grid.
constexpr std::size_t kMaxGridAxis = 500;
// Fewer paired rows than this say nothing about overfitting.
constexpr std::size_t kMinOverfitSamples = 5;

// The common answer of the three analyses when they cannot run: callers test "available" before
// reading any other key.
Json unavailable(std::string message) {
  return Json{{"available", false}, {"message", std::move(message)}};
}

std::string missing_param(const std::string& name) { return "优化文件中没有参数列: " + name; }
std::string missing_kpi(const std::string& name) { return "优化文件中没有结果列: " + name; }

// Takes its own copy, so callers can move a vector in. Values must be free of NaN, which would
// break the ordering std::sort relies on. Duplicates are dropped by exact equality: {3, 1, 3}
// becomes {1, 3}.
std::vector<double> distinct_sorted(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Only meaningful for a value that is in the list; any other would yield the position of the next
// larger one, or the size.
std::size_t index_of(const std::vector<double>& sorted, double v) {
  return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), v) -
                                  sorted.begin());
}

Json view_keys(const OptimizationView& v) {
  return Json{{"param_x", v.param_x},
              {"param_y", v.param_y ? Json(*v.param_y) : Json(nullptr)},
              {"kpi_field", v.kpi_field}};
}

// The pointers refer to columns owned by the table and last only as long as it does. When problem
// is empty, x and kpi are set, and y is set exactly when a second parameter was asked for.
struct Columns {
  const OptimizationColumn* x = nullptr;
  const OptimizationColumn* y = nullptr;
  const OptimizationColumn* kpi = nullptr;
  std::string problem;
};

// Looks up x, then y, then the result, and stops at the first one missing, so problem names a
// single column.
Columns columns_of(const OptimizationTable& t, const OptimizationView& v) {
  Columns c;
  c.x = t.param(v.param_x);
  if (c.x == nullptr) c.problem = missing_param(v.param_x);
  if (v.param_y && c.problem.empty()) {
    c.y = t.param(*v.param_y);
    if (c.y == nullptr) c.problem = missing_param(*v.param_y);
  }
  if (c.problem.empty()) {
    c.kpi = t.kpi(v.kpi_field);
    if (c.kpi == nullptr) c.problem = missing_kpi(v.kpi_field);
  }
  return c;
}

// Needs at least one value: an empty vector would divide zero by zero.
double mean_of(const std::vector<double>& v) {
  return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Pearson's correlation; none for fewer than three pairs or a constant column.
std::optional<double> pearson(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() < 3) return std::nullopt;
  const double ma = mean_of(a), mb = mean_of(b);
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  if (saa <= 0 || sbb <= 0) return std::nullopt;
  // Rounding can carry the quotient slightly past 1 in size, hence the clamp. For {1, 2, 3}
  // against {2, 4, 6} the sums are 4, 2 and 8, giving 4 / sqrt(16) = 1.
  return std::clamp(sab / std::sqrt(saa * sbb), -1.0, 1.0);
}

}  // namespace

// The vector must not be empty, since size() - 1 would wrap around.
double sorted_quantile(const std::vector<double>& sorted, double q) {
  if (sorted.size() == 1) return sorted.front();
  // For {10, 20, 40} and q = 0.25 the position is 0.5, halfway between the first two values, so
  // the result is 15.
  const double at = q * static_cast<double>(sorted.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(at));
  // Keeps the upper neighbour inside the vector when q is 1 and lo is already the last index.
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

// Returns a surface when two parameters form a usable grid, and otherwise a plain list of points.
// The "type" key tells the caller which keys follow.
Json optimization_scatter(const OptimizationTable& t, const OptimizationView& v) {
  const Columns c = columns_of(t, v);
  if (!c.problem.empty()) return unavailable(c.problem);
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < t.n_rows; ++i) {
    // A cell without a readable number is NaN in the table, so a row counts only if every column
    // in use has a value.
    if (std::isfinite(c.x->values[i]) && std::isfinite(c.kpi->values[i]) &&
        (c.y == nullptr || std::isfinite(c.y->values[i])))
      rows.push_back(i);
  }
  if (rows.empty()) return unavailable("所选参数与结果列没有同时有值的行");
  Json out = view_keys(v);
  out["available"] = true;
  out["n_points"] = rows.size();
  if (c.y != nullptr) {
    std::vector<double> xs, ys;
    for (auto i : rows) {
      xs.push_back(c.x->values[i]);
      ys.push_back(c.y->values[i]);
    }
    xs = distinct_sorted(std::move(xs));
    ys = distinct_sorted(std::move(ys));
    // A surface needs two distinct values on each axis. The upper limit also bounds the output, as
    // the matrix has a cell for every pair of values, tried or not. A failed test falls through to
    // the point list.
    if (xs.size() >= 2 && ys.size() >= 2 && xs.size() <= kMaxGridAxis &&
        ys.size() <= kMaxGridAxis) {
      // Each cell holds the best result of its parameter pair; a pair never tried stays null.
      std::vector<std::vector<double>> best(xs.size(), std::vector<double>(ys.size(), NAN));
      for (auto i : rows) {
        // x picks the outer index and y the inner one, so z_vals[i][j] belongs to x_vals[i] and
        // y_vals[j].
        double& cell = best[index_of(xs, c.x->values[i])][index_of(ys, c.y->values[i])];
        // The NaN test must come along, because a comparison with NaN is false and an untouched
        // cell would never be filled.
        if (std::isnan(cell) || c.kpi->values[i] > cell) cell = c.kpi->values[i];
      }
      Json z = Json::array();
      for (const auto& row : best) {
        Json zr = Json::array();
        for (double cell : row) zr.push_back(std::isnan(cell) ? Json(nullptr) : Json(cell));
        z.push_back(std::move(zr));
      }
      out["type"] = "surface_3d";
      out["x_vals"] = xs;
      out["y_vals"] = ys;
      out["z_vals"] = std::move(z);
      return out;
    }
  }
  Json points = Json::array();
  for (auto i : rows) {
    Json p{{"x", c.x->values[i]}, {"kpi", c.kpi->values[i]}};
    if (c.y != nullptr) p["y"] = c.y->values[i];
    points.push_back(std::move(p));
  }
  out["type"] = "scatter";
  out["points"] = std::move(points);
  return out;
}

// Ranks the rows by result, takes the top share and describes where each parameter lies within it
// by median and quartiles.
Json optimization_plateau(const OptimizationTable& t, const OptimizationView& v, double top_pct) {
  const Columns c = columns_of(t, v);
  if (!c.problem.empty()) return unavailable(c.problem);
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < t.n_rows; ++i)
    if (std::isfinite(c.kpi->values[i])) rows.push_back(i);
  if (rows.empty()) return unavailable(missing_kpi(v.kpi_field));
  // Best first; equal results keep file order, so the top group is the same on every call.
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    return c.kpi->values[a] > c.kpi->values[b];
  });
  // Rounds up and keeps at least one row: 25 rows at 10 percent give 2.5, so 3 rows, and 7 rows
  // give 1.
  const auto n_top = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::ceil(static_cast<double>(rows.size()) * top_pct / 100.0)), 1,
      rows.size());
  Json center = Json::object();
  Json spread = Json::object();
  for (const OptimizationColumn* p : t.params()) {
    std::vector<double> vals;
    for (std::size_t k = 0; k < n_top; ++k)
      if (std::isfinite(p->values[rows[k]])) vals.push_back(p->values[rows[k]]);
    // A parameter with no number in the top rows is left out of center and spread; sorted_quantile
    // could not take an empty list.
    if (vals.empty()) continue;
    std::sort(vals.begin(), vals.end());
    // Each median is taken on its own, so the centre as a whole need not be a parameter set that
    // was ever tested.
    center[p->name] = sorted_quantile(vals, 0.5);
    spread[p->name] =
        Json{{"p25", sorted_quantile(vals, 0.25)}, {"p75", sorted_quantile(vals, 0.75)}};
  }
  Json out = view_keys(v);
  out["available"] = true;
  out["top_pct"] = top_pct;
  out["best_kpi"] = c.kpi->values[rows.front()];
  // The lowest result that still made the top group.
  out["threshold_kpi"] = c.kpi->values[rows[n_top - 1]];
  out["n_top"] = n_top;
  // Counts the rows with a finite result, which can be fewer than the table's rows.
  out["n_total"] = rows.size();
  out["center"] = std::move(center);
  out["spread"] = std::move(spread);
  return out;
}

// Compares the mean out-of-sample result with the mean in-sample one and turns their ratio into a
// rating. The correlation is reported beside it but has no influence on the rating.
Json overfitting_score(const OptimizationTable& t, const std::string& is_kpi,
                       const std::string& oos_kpi) {
  const OptimizationColumn* is = t.kpi(is_kpi);
  if (is == nullptr) return unavailable(missing_kpi(is_kpi));
  const OptimizationColumn* oos = t.kpi(oos_kpi);
  if (oos == nullptr) return unavailable(missing_kpi(oos_kpi));
  std::vector<double> a, b;
  for (std::size_t i = 0; i < t.n_rows; ++i) {
    // Rows are kept in pairs, so both means and the correlation cover the same parameter sets.
    if (std::isfinite(is->values[i]) && std::isfinite(oos->values[i])) {
      a.push_back(is->values[i]);
      b.push_back(oos->values[i]);
    }
  }
  if (a.empty()) return unavailable("样本内与样本外结果列没有同时有值的行");
  const double avg_is = mean_of(a), avg_oos = mean_of(b);
  double scale = 0;
  // The mean absolute value gives the column's size even when gains and losses cancel: 100 and
  // -100 have mean 0 but scale 100.
  for (double x : a) scale += std::abs(x);
  scale /= static_cast<double>(a.size());
  // A mean this close to zero next to the column's own size makes the ratio meaningless.
  const bool ratio_defined = avg_is > 1e-9 * std::max(scale, 1e-300);
  const std::optional<double> ratio =
      ratio_defined ? std::optional<double>(avg_oos / avg_is) : std::nullopt;
  const std::optional<double> rho = pearson(a, b);

  std::string rating, advice;
  // The sample count is tested first, so with too few rows that is the advice given even if the
  // ratio is undefined as well.
  if (a.size() < kMinOverfitSamples || !ratio) {
    rating = "inconclusive";
    advice = a.size() < kMinOverfitSamples ? "样本太少，无法判断是否过拟合。"
                                           : "样本内平均结果不为正，无法计算衰减比例。";
  } else if (*ratio < 0.3) {
    // Each limit belongs to the milder band, so exactly 0.3 is already moderate. A negative
    // out-of-sample mean gives a negative ratio and lands here. In-sample mean 150 against 60
    // gives 0.4, which is moderate.
    rating = "severe_overfitting";
    advice = "样本外结果远低于样本内，参数很可能过度拟合历史数据。";
  } else if (*ratio < 0.6) {
    rating = "moderate_overfitting";
    advice = "样本外结果明显衰减，建议缩小参数范围或延长测试区间。";
  } else if (*ratio < 0.85) {
    rating = "mild_overfitting";
    advice = "样本外结果略有衰减，参数基本可用，建议继续前向验证。";
  } else {
    rating = "robust";
    advice = "样本外结果与样本内相当，参数表现稳健。";
  }
  // The means, and the ratio and correlation where defined, are returned even for an inconclusive
  // rating; an undefined ratio or correlation is null.
  return Json{{"available", true},
              {"is_kpi", is_kpi},
              {"oos_kpi", oos_kpi},
              {"n_samples", a.size()},
              {"avg_is_kpi", avg_is},
              {"avg_oos_kpi", avg_oos},
              {"degradation_ratio", ratio ? Json(*ratio) : Json(nullptr)},
              {"is_oos_correlation", rho ? Json(*rho) : Json(nullptr)},
              {"rating", rating},
              {"advice", advice}};
}

}  // namespace kovra::engine::analysis
