// An analysis file ends with its own rows, the methods it answers:
//
//   KOVRA_ANALYSIS_ROWS(glossary) {
//     return {{"glossary.list", [](MethodContext&, const Json&) -> Result<Json> { ... }}};
//   }
//
// inside namespace kovra::engine::analysis. The build finds that line in every analysis/**.cpp
// and lists the stems in analysis_list.inc, so a new analysis is its file alone; the method
// table takes the joined rows beside the method groups'.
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

#define KOVRA_ANALYSIS(stem) KOVRA_ANALYSIS_ROWS(stem);
#include "analysis/analysis_list.inc"
#undef KOVRA_ANALYSIS

// The rows of every analysis file, in the order of the files' paths.
MethodRows analysis_method_rows();

}  // namespace kovra::engine::analysis
