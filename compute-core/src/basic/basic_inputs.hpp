// The request of "basic.compute_metrics" on its two roads: the JSON form decoded and checked, the
// typed columns checked, and the one view of either that the computation reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kovra/basic_request.hpp"
#include "kovra/readers.hpp"

namespace kovra::compute::basic {

// ---- The JSON form, as decoded ----

// Seconds of a text that is no valid timestamp (or longer than 64 bytes).
inline constexpr std::int64_t kBadTime = INT64_MIN;

// Timestamp texts, each parsed once while decoding.
struct TextTimes {
  std::vector<std::string> texts;
  std::vector<std::int64_t> seconds;  // kBadTime where the text fails its check
};

// An event list of the JSON form, one column per member; `kind` holds what each element said.
struct JsonEvents {
  std::vector<std::string> time;
  std::vector<std::int64_t> seconds;  // kBadTime where the time text fails its check
  std::vector<double> amount;
  std::vector<std::string> kind;
  std::vector<std::string> ticket;
  std::vector<std::string> account_id;

  std::size_t size() const { return time.size(); }
};

struct JsonRequest {
  std::vector<double> profits;
  double initial_balance = 10000.0;
  std::optional<TextTimes> close_times;
  std::optional<TextTimes> open_times;
  std::optional<std::vector<double>> duration_secs;
  std::optional<std::vector<double>> r_multiples;
  std::optional<JsonEvents> trade_events;
  std::optional<JsonEvents> cash_flow_events;
  std::optional<Json> report_summaries;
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
  JsonRequest request;
  std::optional<DecodeFault> fault;
};

// Reads the JSON form: only what JSON can get wrong (a list that is no array, a number that is no
// number, an unknown event member ...) is a fault here; every check of the values is
// check_request's. Fails outright only when the parameters are not an object.
Result<DecodedRequest> decode_request(const Json& params);

// Every check of the JSON form in reading order, the first failure reported. `stop` limits them
// to what was decoded before a fault, so that the fault is reported only if nothing before it
// failed.
Check check_request(const JsonRequest& r, Stage stop = Stage::kComplete,
                    std::size_t event_steps = kEventSteps);
// The same checks of the typed columns, without the limits on the number of items.
Check check_typed_request(const Request& r);

// Decoders and checks of the event lists and report summaries.
Check decode_metric_events(const Json& params, std::string_view name, std::string_view kind,
                           std::optional<JsonEvents>& out, std::size_t& event_steps);
Check check_metric_events(const std::optional<JsonEvents>& events, std::string_view name,
                          std::string_view kind, std::size_t last_steps);
Check check_event_columns(const std::optional<EventColumns>& events, std::string_view name);
Check check_report_summaries(const std::optional<Json>& summaries);

// ---- What the computation reads ----

// A time column: seconds, and on the JSON road the texts, which are printed verbatim and, for
// events, compared as texts. Without texts a time is printed as YYYY-MM-DDThh:mm:ssZ.
struct TimeColumn {
  std::span<const std::int64_t> seconds;
  std::span<const std::string> texts;

  std::size_t size() const { return seconds.size(); }
  bool missing(std::size_t i) const {
    return texts.empty() ? seconds[i] == kNoTime : texts[i] == kMissingTimeText;
  }
  std::string_view text(std::size_t i) const {
    return texts.empty() ? std::string_view() : std::string_view(texts[i]);
  }
  static constexpr std::string_view kMissingTimeText = "1970-01-01T00:00:00Z";
  // The first and last day numbers of the known times among rows [0, n), none when all are
  // missing.
  std::optional<std::pair<std::int64_t, std::int64_t>> known_days(std::size_t n) const;
};

// A time as printed: the text when there is one, else the seconds written out.
std::string time_text(std::string_view text, std::int64_t seconds);

// One event list's columns.
struct EventSource {
  std::span<const std::int64_t> seconds;
  std::span<const double> amount;
  std::span<const std::string> time_texts;  // JSON road only
  std::span<const std::string> ticket;      // empty: every ticket empty
  std::span<const std::string> account_id;  // empty: every account empty

  std::size_t size() const { return seconds.size(); }
  std::string_view ticket_of(std::size_t i) const {
    return ticket.empty() ? std::string_view() : std::string_view(ticket[i]);
  }
  std::string_view account_of(std::size_t i) const {
    return account_id.empty() ? std::string_view() : std::string_view(account_id[i]);
  }
  std::string_view text_of(std::size_t i) const {
    return time_texts.empty() ? std::string_view() : std::string_view(time_texts[i]);
  }
};

// An event of the timeline: which list (cash flow or trade) and which element.
struct EventRef {
  std::uint32_t index;
  bool cash_flow;
};

// The two lists and the order of their events.
struct Timeline {
  const EventSource* trades = nullptr;
  const EventSource* flows = nullptr;

  const EventSource& source(EventRef e) const { return e.cash_flow ? *flows : *trades; }
  std::int64_t seconds(EventRef e) const { return source(e).seconds[e.index]; }
  double amount(EventRef e) const { return source(e).amount[e.index]; }
  std::string_view text(EventRef e) const { return source(e).text_of(e.index); }
  std::string printed(EventRef e) const { return time_text(text(e), seconds(e)); }
  // Time, then ticket, then kind ("cash_flow" before "trade"). Times are compared as texts on
  // the JSON road and as instants on the typed one: the same order for the printed form.
  bool less(EventRef a, EventRef b) const;
};

struct Mt5Sharpe {
  enum class State { kNotApplicable, kMissing, kValue } state = State::kNotApplicable;
  double value = 0.0;
};

// A request that passed its checks, its event lists in time order, with the report facts.
struct Inputs {
  std::span<const double> profits;
  double initial_balance = 10000.0;
  std::optional<TimeColumn> close_times;
  std::optional<TimeColumn> open_times;
  std::optional<std::span<const double>> duration_secs;
  std::optional<std::span<const double>> r_multiples;
  std::optional<EventSource> trade_source, flow_source;
  Timeline timeline;
  // Each list's events in event order; absent when the list is.
  std::optional<std::vector<EventRef>> trade_events, cash_flow_events;
  std::optional<Json> report_view;
  Mt5Sharpe mt5_sharpe;
};

// The view of a request that passed its checks; it reads the request's columns in place.
void build_inputs(const JsonRequest& r, Inputs& out);
void build_inputs(const Request& r, Inputs& out);

std::optional<double> finite_number_of(const Json* value);

}  // namespace kovra::compute::basic
