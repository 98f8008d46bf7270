// The "ai.*" methods: the rule-based review of the selection (summary, patterns, advice, the full
// review).
#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "analysis/trade_review.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

// The review's parts over the stored trades; the chat with the web account's assistant is not
// made here.
Result<Json> summary(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json m, basic_metrics(d));
  return analysis::review_summary(m, d.initial_balance);
}

Result<Json> patterns(const AnalysisData& d, const Json&) {
  return analysis::review_patterns(d.frame());
}

Result<Json> advice(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json m, basic_metrics(d));
  return analysis::review_advice(d.frame(), m);
}

Result<Json> full_review(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json m, basic_metrics(d));
  Json out = {{"summary", analysis::review_summary(m, d.initial_balance)},
              {"patterns", analysis::review_patterns(d.frame())},
              {"advice", analysis::review_advice(d.frame(), m)},
              {"generated_by", "rules"}};
  out["available"] = out["summary"]["available"];
  if (out["available"] == false) out["unavailable_reason"] = "trade_data_required";
  return out;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(ai_review) {
  return {
      {"ai.summary", methods::over_selection(summary), linear_bench()},
      {"ai.patterns", methods::over_selection(patterns), linear_bench()},
      {"ai.advice", methods::over_selection(advice), linear_bench()},
      {"ai.full_review", methods::over_selection(full_review), linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
