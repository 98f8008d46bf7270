/*
 * Supplies the coach methods with a JSON series writer and a typed run that picks the computation
 * by the part of the name after the dot.
 */
#include "analysis/core_family_parts.hpp"
#include "analysis/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  behaviour_series(p, d, false);
}

Outcome run(std::string_view method, const AnalysisData& d, const Json& caller,
            const Json& settings) {
  // The typed request takes these columns from the frame, so a caller sending its own is declined
  // here.
  if (sends_any(caller, {"lots", "duration_sec", "gap_minutes", "symbol", "open_hour"}))
    return std::nullopt;
  auto r = coach_request(d);
  std::vector<double> candidates;
  auto request = coach::with_options(method, std::move(r.request), settings, candidates);
  if (!request) return JsonResult(std::move(request).take_error());
  r.request = std::move(*request);
  // "coach.sl_curve" gives "sl_curve"; a name without a dot stays whole, since npos + 1 wraps to
  // 0.
  const std::string_view name = method.substr(method.find('.') + 1);
  if (name == "summary") return coach::summary(r);
  if (name == "optimal_sl") return coach::optimal_sl(r);
  if (name == "optimal_tp") return coach::optimal_tp(r);
  if (name == "optimal_holding") return coach::optimal_holding(r);
  if (name == "sl_curve") return coach::sl_curve(r);
  if (name == "symbol_blacklist") return coach::symbol_blacklist(r);
  if (name == "session_blacklist") return coach::session_blacklist(r);
  if (name == "entry_cooldown") return coach::entry_cooldown(r);
  // An unknown name is declined as well, not reported as an error.
  return std::nullopt;
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(coach, {"coach.", series, run},
                       {"coach.sl_curve", series, run, "coach.simulate_sl_curve"})

}  // namespace kovra::engine::analysis
