// What the compute-core inputs of the JSON parameters and of the typed requests share, so
// that both roads carry the very same values.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

// Whether the selection is small enough for its trade and cash-flow events to be sent.
bool sends_events(const AnalysisData& data);

// The figures a distribution counts (`by`: "profit", "pips", "r_multiple" or "duration_h"), in
// trade order; trades without the figure are left out.
std::vector<double> distribution_values(const AnalysisData& data, std::string_view by);

// The imported reports' figures as the core reads them; empty when none or more than three.
nlohmann::json report_summaries(const AnalysisData& data);

// "YYYY-MM" and "YYYY-MM-DD/YYYY-MM-DD" (Monday to Sunday) of a close time. Trades come in close
// order, so the labels of the previous day are kept and most trades reuse them.
class PeriodLabels {
 public:
  struct Labels {
    int year = 0;
    unsigned month = 0;
    std::string month_period;
    std::string week_period;
  };
  const Labels& of(std::int64_t unix_seconds);

 private:
  std::int64_t day_ = 0;
  bool known_ = false;
  Labels labels_;
};

}  // namespace kovra::engine::analysis
