// The "distribution_plus.*" methods over a selection: one frame request serves all seven.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"
#include "core_bridge/core_trade_columns.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

// Profit and lots go through the shared per-trade helpers, while the other columns are computed
// whole from the frame and written as lists. Trade i has to sit at position i in each of them.
void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["duration_sec"] = json_list<double>(holding_seconds(f));
  p["lots"] = lots_series(d);
  // The capture binds to the column that open_hours returns by reference, so nothing is copied.
  // The braces widen each hour to a 64-bit integer and would not compile for a narrowing type.
  p["open_hour"] =
      per_trade(d, [&hours = open_hours(f)](std::size_t i) { return std::int64_t{hours[i]}; });
  p["open_minute"] = json_list<double>(open_minutes(f));
  p["r_multiple"] = json_list<double>(known_r_multiples(f));
  p["sl_pips"] = json_list<double>(stop_loss_pips(f));
  p["tp_pips"] = json_list<double>(take_profit_pips(f));
  p["wait_hours"] = json_list<double>(wait_hours(f));
}

Outcome run(std::string_view method, const AnalysisData& d, const Json& caller,
            const Json& settings) {
  // These are columns that series would otherwise fill from the frame. A caller's own version of
  // one cannot enter the frame request, so the typed run steps aside.
  if (sends_any(caller, {"duration_sec", "lots", "open_hour", "open_minute", "r_multiple",
                         "sl_pips", "tp_pips", "wait_hours"}))
    return std::nullopt;
  const distribution_plus::TypedRun typed = distribution_plus::typed_run(method);
  if (typed == nullptr) return std::nullopt;
  auto r = distribution_plus_request(d);
  // Only the request inside r is replaced; r itself stays whole because typed takes all of it.
  r.request = distribution_plus::with_options(std::move(r.request), settings);
  return typed(r);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(distribution_plus, {"distribution_plus.", series, run})

}  // namespace kovra::engine::analysis
