// The request of "basic.compute_metrics": decoding its JSON form, checking it, and the facts read
// from it before computing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kovra/basic_request.hpp"
#include "kovra/readers.hpp"

namespace kovra::compute::basic {

// Byte order of time, then ticket, then kind.
bool event_less(const MetricsEvent& a, const MetricsEvent& b);

struct Mt5Sharpe {
  enum class State { kNotApplicable, kMissing, kValue } state = State::kNotApplicable;
  double value = 0.0;
};

// A request that passed its checks, its event lists in time order, with the report facts.
struct CheckedRequest : Request {
  std::optional<Json> report_view;
  Mt5Sharpe mt5_sharpe;
};

// The members that can fail to decode, in the order they are read and checked.
enum class Stage {
  kProfits,
  kBalance,
  kCloseTimes,
  kOpenTimes,
  kDurations,
  kRMultiples,
  kTradeEvents,
  kCashFlows,
  kComplete
};

// The checks of one event, in order: time, amount, kind, ticket, account.
inline constexpr std::size_t kEventSteps = 5;

// Where decoding stopped. The members before `stage` are whole; the list at `stage` holds the
// elements read before the fault, and when the fault is inside an event that event comes last,
// having been read far enough for its first `event_steps` checks.
struct DecodeFault {
  Stage stage = Stage::kComplete;
  std::size_t event_steps = 0;
  ComputeError error;
};

struct DecodedRequest {
  Request request;
  std::optional<DecodeFault> fault;
};

// Reads the JSON form: only what JSON can get wrong (a list that is no array, a number that is no
// number, an unknown event member ...) is a fault here; every check of the values is
// check_request's. Fails outright only when the parameters are not an object.
Result<DecodedRequest> decode_request(const Json& params);

// Every check of the request in reading order, the first failure reported. `stop` limits them to
// what was decoded before a fault, so that the fault is reported only if nothing before it failed.
Check check_request(const Request& r, Stage stop = Stage::kComplete,
                    std::size_t event_steps = kEventSteps);

// Decoders and checks of the event lists and report summaries.
Check decode_metric_events(const Json& params, std::string_view name, std::string_view kind,
                           std::optional<std::vector<MetricsEvent>>& out, std::size_t& event_steps);
Check check_metric_events(const std::optional<std::vector<MetricsEvent>>& events,
                          std::string_view name, std::string_view kind, std::size_t last_steps);
Check check_report_summaries(const std::optional<Json>& summaries);

// Puts the event lists in order and reads the report facts of a request that passed its checks.
CheckedRequest checked_request(Request r);

std::optional<double> finite_number_of(const Json* value);

}  // namespace kovra::compute::basic
