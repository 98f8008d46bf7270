// Parameters of "basic.compute_metrics": decoding and checking the per-trade series, balance,
// timestamps and limits.
#include <cmath>
#include <future>

#include "basic_inputs.hpp"
#include "kovra/format.hpp"
#include "kovra/parallel.hpp"
#include "kovra/timestamps.hpp"

namespace kovra::compute::basic {
namespace {

// Turns JSON parameters into a request and checks its values, in two passes that take the members
// in the same order. decode_request reads one member after another and stops at the first it can't
// read, handing back what it has so far together with the stage of the fault. check_request then
// runs over that possibly partial request up to a given stage, so a bad value in an earlier member
// can surface ahead of a later decoding fault. check_typed_request does the comparable work on
// columns that arrive already typed, where no stage is needed.
constexpr double kMaxMagnitude = 1e100;
// Daily returns hold one value for every calendar day between the first and last known close, so
// this bounds their number however few trades there are.
constexpr std::int64_t kMaxSpanDays = 36600;

// The index is zero-based: a bad fourth profit is named profits[3].
ComputeError indexed(std::string_view tmpl, std::string_view name, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {name, uint_text(i)}));
}

// A number list; absent stays empty.
Check decode_numbers(const Json& params, std::string_view name, std::vector<double>& out) {
  // Values are pushed one at a time, so a bad entry ends the list early; check_request still
  // range-checks what the vector holds at that point.
  return decode_list(params, name, "{} 必须是数组", kMaxItems, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       auto x = value_as_f64(e);
                       if (!x) return indexed("{}[{}] 必须是数字", name, i);
                       out.push_back(*x);
                       return std::nullopt;
                     });
}

// An absent member leaves the optional empty, while a present one engages it even for an empty
// array. The difference matters later: absent skips the length check, but an empty array fails it
// unless profits is empty too.
Check decode_numbers(const Json& params, std::string_view name,
                     std::optional<std::vector<double>>& out) {
  if (find_member(params, name) == nullptr) return std::nullopt;
  return decode_numbers(params, name, out.emplace());
}

// allow_nan is false for profits and true for the optional series, where NaN may stand in an
// entry. limited switches the kMaxItems test off for typed columns.
Check check_numbers(std::string_view name, std::span<const double> values, bool allow_nan,
                    bool limited = true) {
  if (limited) {
    if (auto e = check_max_items(name, values.size())) return e;
  }
  // Within the bound means finite too: NaN and infinity both fail the comparison.
  const auto passes = [&](std::size_t i) {
    const double x = values[i];
    // 1e100 passes and 2e100 does not. NaN fails the first comparison and is let through only by x
    // != x under allow_nan; infinity fails both halves.
    return (std::fabs(x) <= kMaxMagnitude) | (allow_nan & (x != x));
  };
  return first_failure(values.size(), passes, [&](std::size_t i) -> Check {
    const double x = values[i];
    // Has to reject exactly the values that passes refuses. If one condition is changed without
    // the other, a value could be flagged with no error built for it.
    if (!(allow_nan && std::isnan(x)) && (!std::isfinite(x) || std::fabs(x) > kMaxMagnitude)) {
      return indexed("{}[{}] 必须是有限数字", name, i);
    }
    return std::nullopt;
  });
}

Check check_numbers(std::string_view name, const std::optional<std::vector<double>>& values) {
  return values ? check_numbers(name, *values, true) : std::nullopt;
}

Check check_numbers(std::string_view name, const std::optional<std::span<const double>>& values) {
  return values ? check_numbers(name, *values, true, false) : std::nullopt;
}

// Fails only on a non-array, a list decode_list refuses or an entry that is not a string. Text
// that can't be read as a time is kept and marked kBadTime, and check_timestamp_texts turns the
// mark into an error later. texts and seconds grow together, so index i means the same entry in
// both.
Check decode_timestamp_texts(const Json& params, std::string_view name,
                             std::optional<TextTimes>& out) {
  const Json* v = find_member(params, name);
  if (v == nullptr) return std::nullopt;
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {name}));
  TextTimes& list = out.emplace();
  list.seconds.reserve(v->size());
  return decode_list(params, name, "{} 必须是数组", kMaxItems, list.texts,
                     [&](const Json& e, std::size_t i) -> Check {
                       if (!e.is_string()) return indexed("{}[{}] 必须是时间字符串", name, i);
                       const std::string& text = e.get_ref<const std::string&>();
                       list.texts.push_back(text);
                       // Text over the byte limit is not parsed at all and gets the same mark as
                       // text that fails to parse.
                       list.seconds.push_back(text.size() <= kMaxTimestampBytes
                                                  ? timestamp_epoch_seconds(text).value_or(kBadTime)
                                                  : kBadTime);
                       return std::nullopt;
                     });
}

Check check_timestamp_texts(std::string_view name, const std::optional<TextTimes>& times) {
  if (!times) return std::nullopt;
  if (auto e = check_max_items(name, times->texts.size())) return e;
  return first_failure(times->texts.size(), [&](std::size_t i) -> Check {
    // The label is only built for a failure: this runs for every trade.
    if (times->seconds[i] != kBadTime) return std::nullopt;
    // The dereference needs validate_timestamp_text to return an error for each text marked
    // kBadTime, whether too long or unparsable. Loosening that function without
    // timestamp_epoch_seconds would break this.
    return *validate_timestamp_text(fill_template("{}[{}]", {name, uint_text(i)}), times->texts[i]);
  });
}

Check check_seconds(std::string_view name, const std::optional<std::span<const std::int64_t>>& t) {
  if (!t) return std::nullopt;
  const auto passes = [&](std::size_t i) { return within_timestamp_range((*t)[i]); };
  return first_failure(t->size(), passes, [&](std::size_t i) -> Check {
    if (within_timestamp_range((*t)[i])) return std::nullopt;
    return invalid_params_owned(
        fill_template("{}[{}] 必须是有效 ISO 日期时间", {name, uint_text(i)}));
  });
}

// An absent series passes. With three profits, a series of two entries fails, and so does an empty
// one.
Check check_len_matches_profits(std::string_view name, std::optional<std::size_t> len,
                                std::size_t profits_len) {
  if (!len || *len == profits_len) return std::nullopt;
  return invalid_params_owned(fill_template("{} 长度必须与 profits 一致", {name}));
}

// Day numbers of the known close times lie within the span a calendar of daily returns covers.
Check check_close_times_span(const std::optional<TimeColumn>& close_times) {
  if (!close_times) return std::nullopt;
  const auto days = close_times->known_days(close_times->size());
  // The difference is compared, not the inclusive count: closes on days 0 and 36600 pass, 0 and
  // 36601 fail. Without any known day there is nothing to limit.
  if (days && days->second - days->first > kMaxSpanDays) {
    return invalid_params_owned(
        fill_template("close_times 时间跨度最多允许 {} 天", {int_text(kMaxSpanDays)}));
  }
  return std::nullopt;
}

std::optional<TimeColumn> column_of(const std::optional<TextTimes>& t) {
  if (!t) return std::nullopt;
  return TimeColumn{t->seconds, t->texts};
}

std::optional<TimeColumn> column_of(const std::optional<std::span<const std::int64_t>>& t) {
  if (!t) return std::nullopt;
  // Typed times have no original text, so the column carries seconds alone.
  return TimeColumn{*t, {}};
}

template <class T>
std::optional<std::size_t> length_of(const std::optional<T>& v) {
  if (!v) return std::nullopt;
  return v->size();
}

// Chosen over the template for TextTimes because a non-template overload wins. Counting texts is
// enough, as decoding pushes a text and its seconds together.
std::optional<std::size_t> length_of(const std::optional<TextTimes>& v) {
  if (!v) return std::nullopt;
  return v->texts.size();
}

// The checks that compare the members' lengths, in order.
Check check_lengths(std::size_t n, std::optional<std::size_t> close,
                    std::optional<std::size_t> open, std::optional<std::size_t> durations,
                    std::optional<std::size_t> r) {
  if (auto e = check_len_matches_profits("close_times", close, n)) return e;
  if (auto e = check_len_matches_profits("open_times", open, n)) return e;
  if (auto e = check_len_matches_profits("duration_secs", durations, n)) return e;
  return check_len_matches_profits("r_multiples", r, n);
}

}  // namespace

Result<DecodedRequest> decode_request(const Json& params) {
  if (!params.is_object()) return invalid_params("params must be object");
  // The event list is the costliest member to read; on a large request it is read beside the
  // series, and its fault is looked at in the usual order.
  struct Events {
    std::optional<JsonEvents> list;
    std::size_t steps = kEventSteps;
    Check fault;
  };
  const Json* event_list = find_member(params, "trade_events");
  const bool large = event_list != nullptr && event_list->is_array() && event_list->size() > 20000;
  // With 20000 events or fewer the task is deferred: it runs inside get() on this thread, and not
  // at all if an earlier member fails first. With 20001 it runs on its own thread. An early return
  // then still waits, since the destructor of a future from std::async blocks until the task ends,
  // which keeps the captured params reference valid.
  auto trade_events = std::async(large ? std::launch::async : std::launch::deferred, [&params] {
    Events e;
    e.fault = decode_metric_events(params, "trade_events", "trade", e.list, e.steps);
    return e;
  });
  DecodedRequest d;
  JsonRequest& r = d.request;
  // A fault travels inside the decoded request, not as a failed Result, so the members read before
  // it stay available for checking. d is moved from here, so each call must be returned at once.
  const auto fail = [&d](Stage stage, ComputeError error, std::size_t steps = kEventSteps) {
    d.fault = DecodeFault{stage, steps, std::move(error)};
    return std::move(d);
  };
  if (auto e = decode_numbers(params, "profits", r.profits)) return fail(Stage::kProfits, *e);
  // An absent balance keeps the default of the request.
  if (const Json* b = find_member(params, "initial_balance")) {
    auto x = value_as_f64(*b);
    if (!x) return fail(Stage::kBalance, invalid_params("initial_balance 必须是数字"));
    r.initial_balance = *x;
  }
  if (auto e = decode_timestamp_texts(params, "close_times", r.close_times)) {
    return fail(Stage::kCloseTimes, *e);
  }
  if (auto e = decode_timestamp_texts(params, "open_times", r.open_times)) {
    return fail(Stage::kOpenTimes, *e);
  }
  if (auto e = decode_numbers(params, "duration_secs", r.duration_secs)) {
    return fail(Stage::kDurations, *e);
  }
  if (auto e = decode_numbers(params, "r_multiples", r.r_multiples)) {
    return fail(Stage::kRMultiples, *e);
  }
  // Collected only after the four series, so a fault in one of them takes precedence even when the
  // events were read first.
  Events trades = trade_events.get();
  // Moved before the fault is looked at, so that whatever part of the list was read goes along
  // with the fault.
  r.trade_events = std::move(trades.list);
  if (trades.fault) return fail(Stage::kTradeEvents, *trades.fault, trades.steps);
  std::size_t flow_steps = kEventSteps;
  if (auto e = decode_metric_events(params, "cash_flow_events", "cash_flow", r.cash_flow_events,
                                    flow_steps)) {
    return fail(Stage::kCashFlows, *e, flow_steps);
  }
  if (const Json* s = find_member(params, "report_summaries")) r.report_summaries = *s;
  return d;
}

// stop is the stage where decoding ended, and the checks run in the decoding order up to it. An
// empty result at that stage means only that nothing before the decoding fault was wrong, not that
// the request is valid.
Check check_request(const JsonRequest& r, Stage stop, std::size_t event_steps) {
  if (auto e = check_numbers("profits", r.profits, false)) return e;
  // With either stage the balance was not read and still holds its default, so its range must not
  // be judged.
  if (stop == Stage::kProfits || stop == Stage::kBalance) return std::nullopt;
  if (auto e = check_f64_between("initial_balance", r.initial_balance, 1.0, 1e15)) return e;
  if (auto e = check_timestamp_texts("close_times", r.close_times)) return e;
  if (stop == Stage::kCloseTimes) return std::nullopt;
  if (auto e = check_timestamp_texts("open_times", r.open_times)) return e;
  if (stop == Stage::kOpenTimes) return std::nullopt;
  if (auto e = check_numbers("duration_secs", r.duration_secs)) return e;
  if (stop == Stage::kDurations) return std::nullopt;
  if (auto e = check_numbers("r_multiples", r.r_multiples)) return e;
  if (stop == Stage::kRMultiples) return std::nullopt;

  // Lengths are compared only once all four series were read in full; a list cut short by a fault
  // would give a false mismatch.
  const std::size_t n = r.profits.size();
  if (auto e = check_lengths(n, length_of(r.close_times), length_of(r.open_times),
                             length_of(r.duration_secs), length_of(r.r_multiples))) {
    return e;
  }
  // Only the event list where decoding stopped is checked with the caller's step count; the other
  // gets the full kEventSteps.
  const auto steps_at = [&](Stage s) { return stop == s ? event_steps : kEventSteps; };
  if (auto e = check_metric_events(r.trade_events, "trade_events", "trade",
                                   steps_at(Stage::kTradeEvents))) {
    return e;
  }
  // Leaves before the count is compared, as a partly read list would differ from profits for the
  // wrong reason.
  if (stop == Stage::kTradeEvents) return std::nullopt;
  if (r.trade_events && r.trade_events->size() != n) {
    return invalid_params("trade_events 长度必须与 profits 一致");
  }
  if (auto e = check_metric_events(r.cash_flow_events, "cash_flow_events", "cash_flow",
                                   steps_at(Stage::kCashFlows))) {
    return e;
  }
  if (stop == Stage::kCashFlows) return std::nullopt;
  // The limit holds for both lists together, and an absent list counts as 0.
  const std::size_t events =
      length_of(r.trade_events).value_or(0) + length_of(r.cash_flow_events).value_or(0);
  if (events > kMaxItems) {
    return invalid_params_owned(fill_template("trade_events 与 cash_flow_events 合计最多允许 {} 项",
                                              {uint_text(kMaxItems)}));
  }
  if (auto e = check_report_summaries(r.report_summaries)) return e;
  // Comes last because it needs usable seconds: entries marked kBadTime have already been refused
  // by check_timestamp_texts.
  return check_close_times_span(column_of(r.close_times));
}

// Keeps the order of check_request but puts no item limit on the number series and has no joint
// limit on the two event lists.
Check check_typed_request(const Request& r) {
  if (auto e = check_numbers("profits", r.profits, false, false)) return e;
  if (auto e = check_f64_between("initial_balance", r.initial_balance, 1.0, 1e15)) return e;
  if (auto e = check_seconds("close_times", r.close_times)) return e;
  if (auto e = check_seconds("open_times", r.open_times)) return e;
  if (auto e = check_numbers("duration_secs", r.duration_secs)) return e;
  if (auto e = check_numbers("r_multiples", r.r_multiples)) return e;
  const std::size_t n = r.profits.size();
  if (auto e = check_lengths(n, length_of(r.close_times), length_of(r.open_times),
                             length_of(r.duration_secs), length_of(r.r_multiples))) {
    return e;
  }
  if (auto e = check_event_columns(r.trade_events, "trade_events")) return e;
  if (r.trade_events && r.trade_events->time.size() != n) {
    return invalid_params("trade_events 长度必须与 profits 一致");
  }
  if (auto e = check_event_columns(r.cash_flow_events, "cash_flow_events")) return e;
  if (auto e = check_report_summaries(r.report_summaries)) return e;
  return check_close_times_span(column_of(r.close_times));
}

}  // namespace kovra::compute::basic
