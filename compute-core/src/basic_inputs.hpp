// The validated request of "basic.compute_metrics" and the readers that build it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute::basic {

struct MetricsEvent {
  std::string time;
  std::string kind;  // "trade" or "cash_flow"
  std::string ticket;
  std::string account_id;
  double amount = 0.0;
};

// Byte order of time, then ticket, then kind.
bool event_less(const MetricsEvent& a, const MetricsEvent& b);

struct Mt5Sharpe {
  enum class State { kNotApplicable, kMissing, kValue } state = State::kNotApplicable;
  double value = 0.0;
};

struct Request {
  std::vector<double> profits;
  double initial_balance = 10000.0;
  std::optional<std::vector<std::string>> close_times;
  std::optional<std::vector<std::string>> open_times;
  std::optional<std::vector<double>> duration_secs;
  std::optional<std::vector<double>> r_multiples;
  std::optional<std::vector<MetricsEvent>> trade_events;
  std::optional<std::vector<MetricsEvent>> cash_flow_events;
  std::optional<Json> report_view;
  Mt5Sharpe mt5_sharpe;
};

Result<Request> read_request(const Json& params);

// Steps of the request reader, each returning its first failure.
Result<std::optional<std::vector<MetricsEvent>>> read_metric_events(const Json& params,
                                                                    std::string_view name,
                                                                    std::string_view kind);
Result<std::optional<Json>> read_report_view(const Json& params);
Result<Mt5Sharpe> read_mt5_report_sharpe(const Json& params);
std::optional<double> finite_number_of(const Json* value);

}  // namespace kovra::compute::basic
