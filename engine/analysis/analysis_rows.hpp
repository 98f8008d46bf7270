// An analysis file ends with its own rows, the methods it answers:
//
//   KOVRA_ANALYSIS_ROWS(glossary) {
//     return {{"glossary.list", [](MethodContext&, const Json&) -> Result<Json> { ... }}};
//   }
//
// inside namespace kovra::engine::analysis. The build finds that line in every analysis/**.cpp
// and lists the stems in analysis_list.inc, so a new analysis is its file alone; the method
// table takes the joined rows beside the method groups'.
//
// The rows are listed by section, then place: a file's section is its path under analysis/.
// An analysis whose method prefix has its rows spread over the files of their computations
// names the prefix's section and its place there instead, so the prefix's methods stay
// together in the table's order:
//
//   KOVRA_ANALYSIS_ROWS_AT(cost_transparency, retail, 1) {
//     return {{"retail.cost_transparency", methods::over_frame(cost_transparency), ...}};
//   }
#pragma once

#include "common/method_row.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;
using methods::capped_bench;
using methods::Handler;
using methods::Lane;
using methods::linear_bench;
using methods::MethodContext;
using methods::MethodRows;

#define KOVRA_ANALYSIS_ROWS(stem) ::kovra::engine::methods::MethodRows stem##_analysis_rows()
// The section and place are read by the build alone (engine/CMakeLists.txt).
#define KOVRA_ANALYSIS_ROWS_AT(stem, section, place) KOVRA_ANALYSIS_ROWS(stem)

#define KOVRA_ANALYSIS(stem) KOVRA_ANALYSIS_ROWS(stem);
#include "analysis/analysis_list.inc"
#undef KOVRA_ANALYSIS

// The rows of every analysis file, by section and place.
MethodRows analysis_method_rows();

}  // namespace kovra::engine::analysis
