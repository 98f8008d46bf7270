// An engine method answered by the compute core over the selection: the core method its family
// names for the engine name, on the selection's trade frame with the caller's settings. The core
// checks its own settings and bounds.
#pragma once

#include <string_view>

#include "core_bridge/core_bridge.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::methods {

inline Handler through_core(std::string_view engine_method) {
  return over_selection([engine_method](const analysis::AnalysisData& data, const Json& p) {
    return run_core_on(engine_method, data, p);
  });
}

}  // namespace kovra::engine::methods
