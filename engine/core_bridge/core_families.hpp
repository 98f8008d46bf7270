// The one road from a selection's trade frame into the compute core. Each core family (one core
// method, or the methods of a group named by its prefix) has one row, found by the method's name:
// its typed run on the frame's columns where the core has a typed entry, and the JSON series it
// reads, for the prepared parameters of the in-process engine call and for callers who send
// series of their own.
#pragma once

#include <kovra/error.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

// The method run on the frame's columns with the caller's settings (`settings`: the caller's
// parameters without the selection, over the selection's balance); nullopt when the caller sends
// a series or a setting of its own that the typed entry does not take.
using TypedRun = std::optional<compute::JsonResult> (*)(std::string_view core_method,
                                                        const AnalysisData& data,
                                                        const Json& caller, const Json& settings);
// Writes the data series the method reads into its JSON parameters.
using SeriesWriter = void (*)(Json& params, std::string_view core_method, const AnalysisData& data,
                              const Json& caller);

struct CoreFamily {
  std::string_view name;  // a core method, or a group prefix ending in "."
  SeriesWriter series;
  TypedRun typed = nullptr;  // null: the core takes this family's series as JSON only
};

std::span<const CoreFamily> core_families();

// The family of a core method: the row of its own name, else the row of its group's prefix.
const CoreFamily* core_family(std::string_view core_method);

// The core method that computes an engine method, by the core rows' engine names; nullopt when
// the core has no such computation.
std::optional<std::string_view> core_method_for(std::string_view engine_method);

// Runs `core_method` over the selection: typed where its family allows it, else on its JSON
// parameters. nullopt when the core has no such method or declines the parameters.
std::optional<compute::JsonResult> run_over_frame(std::string_view core_method,
                                                  const AnalysisData& data, const Json& caller);

}  // namespace kovra::engine::analysis
