// The monthly views over a selection: profits with their period labels, typed or as JSON.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"
#include "core_bridge/core_series.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  p["profit_net"] = profit_series(d);
  Json years = Json::array(), months = Json::array(), mp = Json::array(), wp = Json::array();
  PeriodLabels labels;
  for (const std::int64_t close : d.frame().close_time) {
    const auto& l = labels.of(close);
    years.push_back(l.year);
    months.push_back(l.month);
    mp.push_back(l.month_period);
    wp.push_back(l.week_period);
  }
  p["year"] = std::move(years);
  p["month"] = std::move(months);
  p["month_period"] = std::move(mp);
  p["week_period"] = std::move(wp);
}

// The monthly views over the frame's columns; a caller's own `max_lag`, when a whole number, is
// read into the request, anything else is left to the JSON road to report.
template <JsonResult (*Compute)(const monthly::Request&)>
Outcome periods_run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller, {"max_lag"})) return std::nullopt;
  MonthlyRequest owned = monthly_request(d);
  if (caller.is_object()) {
    if (const auto lag = caller.find("max_lag"); lag != caller.end()) {
      if (!lag->is_number_integer()) return std::nullopt;
      owned.request.max_lag = lag->get<std::int64_t>();
    }
  }
  return Compute(owned.request);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(monthly,
                       {"monthly_returns.compute", series,
                        (selection_run<&monthly::compute_returns, &monthly_request>)},
                       {"monthly_autocorr.compute", series,
                        periods_run<&monthly::compute_autocorr>},
                       {"frequency_trend.compute", series,
                        periods_run<&monthly::compute_frequency_trend>},
                       {"monthly_full.compute", series, periods_run<&monthly::compute_full>})

}  // namespace kovra::engine::analysis
