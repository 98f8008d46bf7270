// The typed request of "basic.compute_metrics": the per-trade series as columns, for callers that
// hold them in memory and need not write them out as JSON first.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::basic {

// Times are Unix seconds, read as UTC wall-clock time. 0, the instant of the missing-time
// marker "1970-01-01T00:00:00Z", stands for "no time known". Results print times in the form
// YYYY-MM-DDThh:mm:ssZ.
inline constexpr std::int64_t kNoTime = 0;

// One event list as columns of equal length. An empty text column means every element is empty.
struct EventColumns {
  std::span<const std::int64_t> time;
  std::span<const double> amount;
  std::span<const std::string> ticket;
  std::span<const std::string> account_id;
};

// Every member holds what the JSON member of the same name would carry; an absent member is an
// empty optional. The columns are read in place, never copied, and have no limit on their length.
// The event lists may come in any order.
struct Request {
  std::span<const double> profits;
  double initial_balance = 10000.0;
  std::optional<std::span<const std::int64_t>> close_times;
  std::optional<std::span<const std::int64_t>> open_times;
  std::optional<std::span<const double>> duration_secs;
  std::optional<std::span<const double>> r_multiples;  // NaN: no figure for the trade
  std::optional<EventColumns> trade_events;
  std::optional<EventColumns> cash_flow_events;
  std::optional<nlohmann::json> report_summaries;  // the few imported report summaries, as sent
};

// Columns owned together, for a caller that builds them for one call.
struct EventLists {
  std::vector<std::int64_t> time;
  std::vector<double> amount;
  std::vector<std::string> ticket;
  std::vector<std::string> account_id;
};

struct Columns {
  std::vector<double> profits;
  double initial_balance = 10000.0;
  std::optional<std::vector<std::int64_t>> close_times;
  std::optional<std::vector<std::int64_t>> open_times;
  std::optional<std::vector<double>> duration_secs;
  std::optional<std::vector<double>> r_multiples;
  std::optional<EventLists> trade_events;
  std::optional<EventLists> cash_flow_events;
  std::optional<nlohmann::json> report_summaries;

  // The request reading these columns; valid while they live.
  Request request() const;
};

// Runs the checks and the computation of "basic.compute_metrics" on the request: the same errors
// and the same result as the method given these values as JSON parameters (times printed in the
// form above), except that the 250000-item limit of the JSON form does not apply.
JsonResult compute_metrics(const Request& request);
inline JsonResult compute_metrics(const Columns& columns) {
  return compute_metrics(columns.request());
}

}  // namespace kovra::compute::basic
