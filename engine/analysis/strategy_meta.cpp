// The strategy health check ("strategy_meta.summary"): one answer bundling the late-period decay
// proxy (the compute core's), the rolling stability trend, rule clues, conflicts between EAs and
// the fingerprint similarity of magic groups. "strategy_meta.pbo" keeps the core's name and is a
// row of the compute group.
#include "analysis/analysis_rows.hpp"
#include "analysis/ea_conflicts.hpp"
#include "analysis/rule_inference.hpp"
#include "analysis/strategy_fingerprint.hpp"
#include "analysis/strategy_lifespan.hpp"
#include "core_bridge/through_core.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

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

}  // namespace

// The bundle's members each answer on their own from the files of their computations, after it.
KOVRA_ANALYSIS_ROWS_AT(strategy_meta, strategy_meta, 1) {
  return {{"strategy_meta.summary", methods::over_selection(summary), linear_bench()}};
}

}  // namespace kovra::engine::analysis
