// The "coach.*" methods over a selection: the behaviour columns go to the core typed.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  behaviour_series(p, d, false);
}

// Nullopt hands the call over to the JSON road. That happens when the caller sends a behaviour
// column of their own, or when typed_run knows no typed form of the method.
Outcome run(std::string_view method, const AnalysisData& d, const Json& caller,
            const Json& settings) {
  if (sends_any(caller, {"lots", "duration_sec", "gap_minutes", "symbol", "open_hour"}))
    return std::nullopt;
  const coach::TypedRun typed = coach::typed_run(method);
  if (typed == nullptr) return std::nullopt;
  auto r = coach_request(d, method);
  // Declared out here so that whatever with_options writes into it is still alive when typed(r)
  // runs.
  std::vector<double> candidates;
  auto request = coach::with_options(method, std::move(r.request), settings, candidates);
  // Settings that with_options refuses are answered with its error at once; nullopt would instead
  // leave the call unanswered here.
  if (!request) return JsonResult(std::move(request).take_error());
  r.request = std::move(*request);
  return typed(r);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(coach, {"coach.", series, run})

}  // namespace kovra::engine::analysis
