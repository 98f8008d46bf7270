// The what-if transforms over a selection, typed from the frame or as JSON series.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  // The empty object keeps the caller's transforms out of the series; they describe the selection
  // as it stands. The hour, weekday, month and side columns lie in r beside the request, so r must
  // outlive the writes below.
  const auto r = whatif_request(d, Json::object());
  p["profit_net"] = json_list(r.request.profit_net);
  p["open_hour"] = json_list<std::int64_t>(r.open_hour);
  p["close_weekday"] = json_list<std::int64_t>(r.close_weekday);
  p["close_month"] = json_list<std::int64_t>(r.close_month);
  p["side"] = json_list<std::string>(r.side);
}

Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  // Checked before the caller is passed to whatif_request, which derives these four columns from
  // the frame itself.
  if (sends_any(caller, {"open_hour", "close_weekday", "close_month", "side"})) return std::nullopt;
  return whatif::run(whatif_request(d, caller));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(whatif, {"whatif.run", series, run})

}  // namespace kovra::engine::analysis
