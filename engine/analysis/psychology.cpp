// The single behaviour analyses, each one section of the compute core's psychology summary over
// the selection: the figures are the core's. The single methods' thresholds are the summary's
// compatible names (loss_threshold_usd, cooldown_minutes, position_jump_pct, streak_min), which
// the core reads and bounds itself.
#include "analysis/analysis_rows.hpp"
#include "core_bridge/through_core.hpp"

namespace kovra::engine::analysis {

namespace {

Handler section_of_summary(const char* section) {
  return methods::over_selection(
      [section](const analysis::AnalysisData& data, const Json& p) -> Result<Json> {
        KOVRA_TRY(Json summary, methods::run_core_on("psychology.summary", data, p));
        auto it = summary.find(section);
        if (it == summary.end()) return Json{{"available", false}, {"reason", "no_data"}};
        return std::move(*it);
      });
}

}  // namespace

KOVRA_ANALYSIS_ROWS(psychology) {
  return {
      {"psychology.revenge", section_of_summary("revenge_trading"),
       linear_bench(
           R"({"loss_threshold_usd": 50.0, "cooldown_minutes": 30.0, "position_jump_pct": 50.0})")},
      {"psychology.overconfidence", section_of_summary("overconfidence"),
       linear_bench(R"({"streak_min": 3, "position_jump_pct": 50.0})")},
      {"psychology.loss_aversion", section_of_summary("loss_aversion"), linear_bench()},
      {"psychology.decision_cooling", section_of_summary("decision_cooling"), linear_bench()},
      {"psychology.fatigue", section_of_summary("fatigue"), linear_bench()},
      {"psychology.weekly_emotion", section_of_summary("weekly_emotion"), linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
