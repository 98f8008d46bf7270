// Typed compute-core requests filled from stored trades: the same values the JSON parameters of
// prepare_core_params carry, handed over without writing and reading them as JSON.
#pragma once

#include <kovra/basic_request.hpp>
#include <kovra/monthly_request.hpp>
#include <kovra/sessions_request.hpp>

#include "analysis/analysis_data.hpp"

namespace kovra::engine::analysis {

compute::basic::Columns basic_request(const AnalysisData& data);
compute::sessions::Request sessions_request(const AnalysisData& data);
compute::monthly::Request monthly_request(const AnalysisData& data);

}  // namespace kovra::engine::analysis
