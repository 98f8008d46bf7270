#include <kovra/distribution_plus_request.hpp>

#include "analysis/analysis_data.hpp"
#include "analysis/core_requests.hpp"
#include "methods/core_bridge.hpp"
#include "methods/method_groups.hpp"
#include "methods/over_selection.hpp"
#include "methods/params.hpp"

namespace kovra::engine::methods {

namespace {

namespace dp = kovra::compute::distribution_plus;

// Replays the selection's trades with each stop-loss distance (pips) the caller lists; the core
// checks the list (present, numbers in range, bounded length).
Result<Json> sl_simulation(const analysis::AnalysisData& data, const Json& p) {
  Json settings = Json::object();
  if (p.contains("sl_pips_test") && !p["sl_pips_test"].is_null())
    settings["sl_pips_test"] = p["sl_pips_test"];
  return run_core_on("mfe_mae.sl_simulation", data, settings);
}

// The sections that describe the shape of the chosen series; on the R basis they are taken over
// the trades' R multiples instead of their profits.
Status reshape_over_r(Json& out, std::span<const double> r_multiples) {
  dp::Request r;
  r.profit_net = r_multiples;
  constexpr std::pair<const char*, kovra::compute::JsonResult (*)(const dp::Request&)> kShape[] = {
      {"lift_curve", dp::lift_curve},
      {"normality_test", dp::normality_test},
      {"qq_plot", dp::qq_plot},
      {"streak_depth", dp::streak_depth},
      {"transition_matrix", dp::transition_matrix}};
  for (const auto& [key, build] : kShape) {
    KOVRA_TRY(out[key], core_outcome(build(r)));
  }
  out["qq_plot"]["by"] = "r_multiple";
  return ok_status();
}

// The extended distribution of the selection's trades on the profit or the R basis: the core's
// summary with the streak statistics also under the names the page reads.
Result<std::string> distribution_basis(const Json& p) {
  KOVRA_TRY(const auto by_given, optional_text(p, "by"));
  std::string by = by_given.value_or("profit");
  if (by != "profit" && by != "r_multiple")
    return invalid_params("by must be \"profit\" or \"r_multiple\"");
  return by;
}

Result<Json> distribution_plus(const analysis::AnalysisData& data, const std::string& by) {
  const analysis::DistributionPlusRequest request = analysis::distribution_plus_request(data);
  KOVRA_TRY(Json out, core_outcome(dp::summary(request)));
  if (by == "r_multiple") KOVRA_TRY_VOID(reshape_over_r(out, request.r_multiples));
  Json& streaks = out["streak_depth"];
  const Json& stats = streaks["stats"];
  if (stats.contains("win")) streaks["win_stats"] = stats["win"];
  if (stats.contains("loss")) streaks["loss_stats"] = stats["loss"];
  out["by"] = by;
  return out;
}

}  // namespace

MethodRows advanced_method_rows() {
  return {
      {"advanced.distribution_plus", over_selection(distribution_basis, distribution_plus)},
      {"advanced.sl_simulation", over_selection(sl_simulation)},
  };
}

}  // namespace kovra::engine::methods
