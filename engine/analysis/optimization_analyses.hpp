// The analyses of an optimisation table: a parameter against a result (a scatter, or a surface
// over a grid of two parameters), the parameter zone of the best rows, and how the out-of-sample
// results follow the in-sample ones.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "analysis/optimization_table.hpp"

namespace kovra::engine::analysis {

struct OptimizationView {
  std::string param_x;
  std::optional<std::string> param_y;
  std::string kpi_field;
};

nlohmann::json optimization_scatter(const OptimizationTable& t, const OptimizationView& v);
// `top_pct` is a percentage in (0, 100].
nlohmann::json optimization_plateau(const OptimizationTable& t, const OptimizationView& v,
                                    double top_pct);
nlohmann::json overfitting_score(const OptimizationTable& t, const std::string& is_kpi,
                                 const std::string& oos_kpi);

// The value at share q (0..1) of sorted values, interpolated linearly between neighbours (the
// common "linear" percentile).
double sorted_quantile(const std::vector<double>& sorted, double q);

}  // namespace kovra::engine::analysis
