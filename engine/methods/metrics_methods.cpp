#include "analysis/analysis_data.hpp"
#include "methods/analysis_methods.hpp"
#include "methods/analysis_parts.hpp"
#include "methods/params.hpp"

namespace kovra::engine::methods {

namespace {

template <typename Body>
Handler over_selection(Body body) {
  return [body](MethodContext& ctx, const Json& p) -> Result<Json> {
    KOVRA_TRY(const auto data, analysis::load_analysis_data(ctx, p));
    return body(data, p);
  };
}

}  // namespace

void add_metrics_methods(MethodTable& table) {
  table.add("metrics.basic", over_selection([](const analysis::AnalysisData& d, const Json&) {
              return basic_metrics(d);
            }));
  table.add("metrics.drawdown",
            over_selection([](const analysis::AnalysisData& d, const Json&) -> Result<Json> {
              auto metrics = basic_metrics(d);
              if (!metrics) return metrics;
              return drawdown_of(d, *metrics);
            }));
  table.add("metrics.distribution",
            over_selection([](const analysis::AnalysisData& d, const Json& p) -> Result<Json> {
              KOVRA_TRY(const std::int64_t bins, integer(p, "bins", 50, 1, 1000));
              auto by = p.value("by", Json("profit"));
              if (!by.is_string() ||
                  (by != "profit" && by != "pips" && by != "r_multiple" && by != "duration_h")) {
                return invalid_params("by must be profit, pips, r_multiple or duration_h");
              }
              return distribution_of(d, Json{{"by", by}, {"bins", bins}});
            }));
  table.add("metrics.sessions", over_selection([](const analysis::AnalysisData& d, const Json&) {
              return sessions_of(d);
            }));
  table.add("metrics.monthly_returns", over_selection([](const analysis::AnalysisData& d,
                                                         const Json&) { return monthly_of(d); }));
}

}  // namespace kovra::engine::methods
