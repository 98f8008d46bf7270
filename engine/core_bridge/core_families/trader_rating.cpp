// The trader rating over a selection: the core reads the gathered inputs as JSON only.
#include "core_bridge/core_family_parts.hpp"

namespace kovra::engine::analysis {

namespace {

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(trader_rating, {"trader_rating.rating", series})

}  // namespace kovra::engine::analysis
