// The JSON parameters of a compute-core method over a selection: its family's data series, for the
// in-process engine call ("computecore.snapshot_params") and for callers who send series of their
// own, which replace the frame's.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

// The caller's own parameters with the selection removed, over the selection's initial balance:
// the settings the typed runs read.
nlohmann::json core_settings(const AnalysisData& data, const nlohmann::json& caller_params);

// The caller's own parameters (selection removed) over the data series `core_method` reads; only
// the settings when the core has no such method.
nlohmann::json prepare_core_params(std::string_view core_method, const AnalysisData& data,
                                   const nlohmann::json& caller_params);

}  // namespace kovra::engine::analysis
