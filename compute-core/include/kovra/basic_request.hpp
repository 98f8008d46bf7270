// The typed request of "basic.compute_metrics", for callers that hold the series in memory and
// need not write them out as JSON first.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::basic {

struct MetricsEvent {
  std::string time;
  std::string kind;  // "trade" or "cash_flow"
  std::string ticket;
  std::string account_id;
  double amount = 0.0;
};

// Every member holds what the JSON member of the same name would carry; an absent member is an
// empty optional. The event lists may come in any order.
struct Request {
  std::vector<double> profits;
  double initial_balance = 10000.0;
  std::optional<std::vector<std::string>> close_times;
  std::optional<std::vector<std::string>> open_times;
  std::optional<std::vector<double>> duration_secs;
  std::optional<std::vector<double>> r_multiples;  // NaN: no figure for the trade
  std::optional<std::vector<MetricsEvent>> trade_events;
  std::optional<std::vector<MetricsEvent>> cash_flow_events;
  std::optional<nlohmann::json> report_summaries;  // the few imported report summaries, as sent
};

// Runs the checks and the computation of "basic.compute_metrics" on the request: the same errors
// and the same result as the method given these values as JSON parameters.
JsonResult compute_metrics(Request request);

}  // namespace kovra::compute::basic
