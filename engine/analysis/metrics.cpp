// The "metrics.*" methods: the headline metrics, drawdown, distribution, sessions and monthly
// returns of the selection.
#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "common/params.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

// drawdown_of takes the headline metrics as input, so they are computed first.
Result<Json> drawdown(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json metrics, basic_metrics(d));
  return drawdown_of(d, metrics);
}

Result<Json> distribution(const AnalysisData& d, const Json& p) {
  // The bin count defaults to 50 and is limited to the range 1 to 1000.
  KOVRA_TRY(const std::int64_t bins, methods::integer(p, "bins", 50, 1, 1000));
  // The default is a Json value, so a `by` of another type is returned unconverted and reaches the
  // string test below, where it is refused with a clear message.
  auto by = p.value("by", Json("profit"));
  if (!by.is_string() ||
      (by != "profit" && by != "pips" && by != "r_multiple" && by != "duration_h")) {
    return invalid_params("by must be profit, pips, r_multiple or duration_h");
  }
  // Passes on only the two checked values, so other parameters of the request do not reach the
  // calculation.
  return distribution_of(d, Json{{"by", by}, {"bins", bins}});
}

}  // namespace

// Ties each method name to its handler. The distribution row also gives its benchmark explicit
// parameters, which have to satisfy the checks above.
KOVRA_ANALYSIS_ROWS(metrics) {
  return {
      {"metrics.basic",
       methods::over_selection([](const AnalysisData& d, const Json&) { return basic_metrics(d); }),
       linear_bench()},
      {"metrics.drawdown", methods::over_selection(drawdown), linear_bench()},
      {"metrics.distribution", methods::over_selection(distribution),
       linear_bench(R"({"bins": 50, "by": "profit"})")},
      {"metrics.sessions",
       methods::over_selection([](const AnalysisData& d, const Json&) { return sessions_of(d); }),
       linear_bench()},
      {"metrics.monthly_returns",
       methods::over_selection([](const AnalysisData& d, const Json&) { return monthly_of(d); }),
       linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
