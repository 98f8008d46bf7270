// The trades' maximum favourable and adverse excursions (in pips) with their results and stop
// distances, as the excursion analyses read them.
#pragma once

#include <vector>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

struct ExcursionSeries {
  std::vector<double> mfe, mae, pips, sl;  // index-aligned; sl 0 means no stop
};

// The trades that carry both excursions and a result in pips.
ExcursionSeries excursion_series(const AnalysisData& data);

}  // namespace kovra::engine::analysis
