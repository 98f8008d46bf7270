// The robustness suite and walk-forward over a selection, each on its own frame columns.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"
#include "core_bridge/core_trade_columns.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

// Writes one entry per trade for the suite's columns, then the pip values with the details of how
// they were obtained.
void suite_series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = profit_series(d);
  p["lots"] = lots_series(d);
  p["commission"] = per_trade(d, [&f](std::size_t i) { return f.commission[i]; });
  p["open_time_hour"] =
      per_trade(d, [&hours = open_hours(f)](std::size_t i) { return std::int64_t{hours[i]}; });
  // Computed once and used for all three keys below, so that the source and the derived symbols
  // describe exactly the values that are written.
  PipValues pip = pip_values_per_lot(f);
  p["pip_value_per_lot"] = json_list<double>(pip.per_lot);
  p["pip_value_source"] = pip.source;
  p["pip_value_derived_symbols"] = pip.derived_symbols;
}

Outcome run_suite(std::string_view, const AnalysisData& d, const Json& caller,
                  const Json& settings) {
  if (sends_any(caller, {"lots", "pip_value_per_lot", "commission", "open_time_hour"}))
    return std::nullopt;
  // The frame request comes first, then the step that lays the settings over it, then the run.
  // Request and settings step are given separately, so with_options receives the request by value
  // and can move it on.
  return with_settings(
      robustness_request(d),
      [](auto r, const Json& s) { return robustness::with_options(std::move(r), s); }, settings,
      [](const auto& r) { return robustness::run_suite(r); });
}

void walk_forward_series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  p["close_time_iso"] = Json(close_time_texts(d.frame()));
}

Outcome run_walk_forward(std::string_view, const AnalysisData& d, const Json& caller,
                         const Json& settings) {
  // Walk-forward needs just the close times beside the profits, so this is the one column checked.
  // A caller who sends "lots" stays on the typed run here, while run_suite would return nullopt
  // for it.
  if (sends_any(caller, {"close_time_iso"})) return std::nullopt;
  return with_settings(
      walk_forward_request(d),
      [](auto r, const Json& s) { return walkforward::with_options(std::move(r), s); }, settings,
      [](const auto& r) { return walkforward::walk_forward_plus(r); });
}

}  // namespace

// Each method name is tied to its own series and run; swapping a pair would give the core columns
// meant for the other method.
KOVRA_CORE_FAMILY_ROWS(robustness, {"robustness.run_suite", suite_series, run_suite},
                       {"robustness.walk_forward_plus", walk_forward_series, run_walk_forward})

}  // namespace kovra::engine::analysis
