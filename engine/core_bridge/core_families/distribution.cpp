// The distribution over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"
#include "core_bridge/core_series.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json& caller) {
  const Json by = caller.is_object() ? caller.value("by", Json("profit")) : Json("profit");
  // A `by` that is no text stays the caller's, for the core to report.
  const std::string basis = by.is_string() ? by.get<std::string>() : "profit";
  p["values"] = distribution_values(d, basis);
  p["by"] = basis;
}

Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller, {"by", "bins"})) return std::nullopt;
  const Json by = caller.is_object() ? caller.value("by", Json("profit")) : Json("profit");
  const Json bins = caller.is_object() ? caller.value("bins", Json(50)) : Json(50);
  if (!by.is_string() || !bins.is_number_integer()) return std::nullopt;
  return distribution::compute(
      distribution_request(d, by.get<std::string>(), bins.get<std::int64_t>()));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(distribution, {"distribution.compute", series, run})

}  // namespace kovra::engine::analysis
