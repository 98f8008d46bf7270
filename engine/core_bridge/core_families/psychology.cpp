// The psychology summary over a selection, with the revenge samples named from the frame.
#include "analysis/revenge_samples.hpp"
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  behaviour_series(p, d, true);
}

Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json& settings) {
  if (sends_any(caller, {"lots", "duration_sec", "gap_minutes", "open_hour", "open_weekday",
                         "open_dom", "intraday_idx"}))
    return std::nullopt;
  return with_settings(
      psychology_request(d),
      [](auto r, const Json& s) { return psychology::with_options(std::move(r), s); }, settings,
      [&d](const auto& r) {
        // The core counts the revenge trades; the rows that name them come from the frame.
        auto out = psychology::compute(r);
        if (out.has_value() && (*out)["revenge_trading"].value("available", false))
          (*out)["revenge_trading"]["samples"] = revenge_samples(d.frame(), r);
        return out;
      });
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(psychology, {"psychology.summary", series, run})

}  // namespace kovra::engine::analysis
