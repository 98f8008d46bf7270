// A trade history looked at as a strategy: the late-period decay proxy (the compute core's),
// the rolling stability trend, rule clues, conflicts between EAs, the fingerprint similarity of
// strategy groups, the health check that bundles the five, and the degradation warning (the
// core's grading, dated and placed from the frame). "strategy_meta.pbo" keeps the core's name and
// is a row of the compute group.
#include "analysis/analysis_rows.hpp"
#include "analysis/degradation_context.hpp"
#include "analysis/ea_conflicts.hpp"
#include "analysis/rule_inference.hpp"
#include "analysis/strategy_fingerprint.hpp"
#include "analysis/strategy_lifespan.hpp"
#include "common/params.hpp"
#include "core_bridge/through_core.hpp"

namespace kovra::engine::analysis {

namespace {

Result<std::string> grouping(const Json& p) {
  const auto it = p.find("by");
  if (it == p.end() || it->is_null()) return std::string("magic");
  if (!it->is_string() || !analysis::is_fingerprint_grouping(it->get<std::string>()))
    return invalid_params("by must be \"magic\" or \"symbol\"");
  return it->get<std::string>();
}

Result<std::int64_t> window_days(const Json& p) {
  return methods::integer(p, "window_days", 30, analysis::kLifespanMinWindowDays,
                          analysis::kLifespanMaxWindowDays);
}

// The decay proxy as a member of the bundle: a refusal of the core (more trades than it takes)
// makes the member unavailable rather than failing the whole health check.
Json pbo_member(const AnalysisData& data) {
  auto pbo = methods::run_core_on("strategy_meta.pbo", data, Json::object());
  if (pbo) return std::move(*pbo);
  return Json{{"available", false}, {"reason", "core_refused"}, {"message", pbo.error().message}};
}

Result<Json> summary(const AnalysisData& data, const Json&) {
  const auto& f = data.frame();
  return Json{{"pbo", pbo_member(data)},
              {"lifespan", analysis::strategy_lifespan(f, 30)},
              {"rule_inference", analysis::rule_inference(f, data.initial_balance)},
              {"ea_conflicts", analysis::ea_conflicts(f, data.initial_balance)},
              {"fingerprint_by_magic", analysis::strategy_fingerprint(f, "magic")}};
}

// The core grades the windows of the profits; the frame adds their dates and where the recent
// weakness sits.
Result<Json> degradation_warning(const AnalysisData& data, const Json& p) {
  KOVRA_TRY(Json warning, methods::run_core_on("strategy_meta.degradation_warning", data, p));
  analysis::add_degradation_context(warning, data.frame());
  return warning;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(strategy_meta) {
  return {
      {"strategy_meta.summary", methods::over_selection(summary), linear_bench()},
      {"strategy_meta.fingerprint",
       methods::over_selection(grouping,
                               [](const AnalysisData& d, const std::string& by) -> Result<Json> {
                                 return analysis::strategy_fingerprint(d.frame(), by);
                               }),
       linear_bench(R"({"by": "magic"})")},
      {"strategy_meta.lifespan",
       methods::over_selection(window_days,
                               [](const AnalysisData& d, std::int64_t days) -> Result<Json> {
                                 return analysis::strategy_lifespan(d.frame(), days);
                               }),
       linear_bench(R"({"window_days": 30})")},
      {"strategy_meta.ea_conflicts",
       methods::over_selection([](const AnalysisData& d, const Json&) -> Result<Json> {
         return analysis::ea_conflicts(d.frame(), d.initial_balance);
       }),
       linear_bench()},
      {"strategy_meta.rule_inference",
       methods::over_selection([](const AnalysisData& d, const Json&) -> Result<Json> {
         return analysis::rule_inference(d.frame(), d.initial_balance);
       }),
       linear_bench()},
      {"strategy_meta.degradation_warning", methods::over_selection(degradation_warning),
       linear_bench(R"({"window_trades": 30, "recent_windows": 3})")},
  };
}

}  // namespace kovra::engine::analysis
