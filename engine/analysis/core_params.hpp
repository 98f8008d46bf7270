// Parameters for a compute-core method, prepared from stored trades so that the engine and
// the in-process road compute from the same data series.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_data.hpp"

namespace kovra::engine::analysis {

// The core method that computes an engine method (a core method maps to itself); nullopt when
// the core has no such computation.
std::optional<std::string> core_method_for(std::string_view engine_method);

// The caller's own parameters with the selection removed, over the selection's initial balance:
// the settings part of prepare_core_params, for roads that hand the series over typed.
nlohmann::json core_settings(const AnalysisData& data, const nlohmann::json& caller_params);

// The caller's own parameters (selection removed) plus the data series `core_method` reads.
nlohmann::json prepare_core_params(std::string_view core_method, const AnalysisData& data,
                                   const nlohmann::json& caller_params);

}  // namespace kovra::engine::analysis
