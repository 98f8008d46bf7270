// The coaching methods the compute core answers under a name of its own: the stop-loss cap curve
// is the core's "coach.sl_curve", with what the coach page reads of it besides the core's points.
// The other coaching methods keep the core's names and are rows of the compute group.
#include "analysis/analysis_rows.hpp"
#include "core_bridge/through_core.hpp"

namespace kovra::engine::analysis {

namespace {

// Whether the best cap is only the end of the tried range: the simulated totals move one way
// over all the caps, so the best sits at the first or the last cap and says nothing of an optimum.
bool monotonic_artifact(const Json& points) {
  if (!points.is_array() || points.size() < 2) return false;
  bool up = true, down = true;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double a = points[i - 1].value("simulated_total_pnl", 0.0);
    const double b = points[i].value("simulated_total_pnl", 0.0);
    up = up && b >= a;
    down = down && b <= a;
  }
  return up || down;
}

Result<Json> sl_curve(const analysis::AnalysisData& data, const Json& p) {
  KOVRA_TRY(Json curve, methods::run_core_on("coach.simulate_sl_curve", data, p));
  if (curve.is_object() && curve.value("available", false) == true) {
    curve["best_is_monotonic_artifact"] = monotonic_artifact(curve["points"]);
    curve["method_note"] =
        "每个点把历史重放一遍，所有亏损按该每手上限截断（上限取每手亏损的第 10 到第 98 百分位）；"
        "仅为样本内结果，曲线只升或只降时，区间端点的上限不是最优点。";
  }
  return curve;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(coach) {
  return {{"coach.simulate_sl_curve", methods::over_selection(sl_curve),
           linear_bench(R"({"n_points": 30})")}};
}

}  // namespace kovra::engine::analysis
