// The engine's road into the linked compute core.
#pragma once

#include <kovra/error.hpp>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common/result.hpp"
#include "frame/analysis_data.hpp"

namespace kovra::engine::methods {

// A core computation's outcome in the engine's error form.
Result<nlohmann::json> core_outcome(kovra::compute::JsonResult outcome);

// Runs a core method on parameters that already carry its data series.
Result<nlohmann::json> run_core(std::string_view core_method, const nlohmann::json& params);

// Runs a core method, or the core method of an engine name, over the selection `data`: its family's
// input built from the trade frame, with the caller's settings.
Result<nlohmann::json> run_core_on(std::string_view core_method, const analysis::AnalysisData& data,
                                   const nlohmann::json& caller_params);

}  // namespace kovra::engine::methods
