// The "metrics.*" methods: the headline metrics, drawdown, distribution, sessions and monthly
// returns of the selection.
#include "common/params.hpp"
#include "frame/over_selection.hpp"
#include "methods/analysis_parts.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine::methods {

namespace {

using analysis::AnalysisData;

// The drawdown result is built from the basic metrics as well as the trades, so those are computed
// first and their failure ends the call.
Result<Json> drawdown(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json metrics, basic_metrics(d));
  return drawdown_of(d, metrics);
}

Result<Json> distribution(const AnalysisData& d, const Json& p) {
  KOVRA_TRY(const std::int64_t bins, integer(p, "bins", 50, 1, 1000));
  // The default applies only when the key is absent. An explicit null stays null, fails the
  // is_string test below and is refused.
  auto by = p.value("by", Json("profit"));
  if (!by.is_string() ||
      (by != "profit" && by != "pips" && by != "r_multiple" && by != "duration_h")) {
    return invalid_params("by must be profit, pips, r_multiple or duration_h");
  }
  // Passes on a fresh object holding just the two checked values, so other caller parameters stop
  // here.
  return distribution_of(d, Json{{"by", by}, {"bins", bins}});
}

}  // namespace

// The lambdas drop the parameters for analyses that take the data alone.
MethodRows metrics_method_rows() {
  return {
      {"metrics.basic",
       over_selection([](const AnalysisData& d, const Json&) { return basic_metrics(d); })},
      {"metrics.drawdown", over_selection(drawdown)},
      {"metrics.distribution", over_selection(distribution)},
      {"metrics.sessions",
       over_selection([](const AnalysisData& d, const Json&) { return sessions_of(d); })},
      {"metrics.monthly_returns",
       over_selection([](const AnalysisData& d, const Json&) { return monthly_of(d); })},
  };
}

}  // namespace kovra::engine::methods
