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

constexpr double kMaxMagnitude = 1e100;
constexpr std::int64_t kMaxSpanDays = 36600;

ComputeError indexed(std::string_view tmpl, std::string_view name, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {name, uint_text(i)}));
}

// A number list; absent stays empty.
Check decode_numbers(const Json& params, std::string_view name, std::vector<double>& out) {
  return decode_list(params, name, "{} 必须是数组", kMaxItems, out,
                     [&](const Json& e, std::size_t i) -> Check {
                       auto x = value_as_f64(e);
                       if (!x) return indexed("{}[{}] 必须是数字", name, i);
                       out.push_back(*x);
                       return std::nullopt;
                     });
}

Check decode_numbers(const Json& params, std::string_view name,
                     std::optional<std::vector<double>>& out) {
  if (find_member(params, name) == nullptr) return std::nullopt;
  return decode_numbers(params, name, out.emplace());
}

Check check_numbers(std::string_view name, const std::vector<double>& values, bool allow_nan) {
  if (auto e = check_max_items(name, values.size())) return e;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = values[i];
    if (!(allow_nan && std::isnan(x)) && (!std::isfinite(x) || std::fabs(x) > kMaxMagnitude)) {
      return indexed("{}[{}] 必须是有限数字", name, i);
    }
  }
  return std::nullopt;
}

Check check_numbers(std::string_view name, const std::optional<std::vector<double>>& values) {
  return values ? check_numbers(name, *values, true) : std::nullopt;
}

Check decode_timestamp_texts(const Json& params, std::string_view name,
                             std::optional<std::vector<std::string>>& out) {
  const Json* v = find_member(params, name);
  if (v == nullptr) return std::nullopt;
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {name}));
  std::vector<std::string>& list = out.emplace();
  return decode_list(params, name, "{} 必须是数组", kMaxItems, list,
                     [&](const Json& e, std::size_t i) -> Check {
                       if (!e.is_string()) return indexed("{}[{}] 必须是时间字符串", name, i);
                       list.push_back(e.get_ref<const std::string&>());
                       return std::nullopt;
                     });
}

Check check_timestamp_texts(std::string_view name,
                            const std::optional<std::vector<std::string>>& texts) {
  if (!texts) return std::nullopt;
  if (auto e = check_max_items(name, texts->size())) return e;
  return first_failure(texts->size(), [&](std::size_t i) -> Check {
    const std::string& text = (*texts)[i];
    // The label is only built for a failure: this runs for every trade.
    if (text.size() <= kMaxTimestampBytes && parse_timestamp(text)) return std::nullopt;
    return *validate_timestamp_text(fill_template("{}[{}]", {name, uint_text(i)}), text);
  });
}

Check check_len_matches_profits(std::string_view name, std::optional<std::size_t> len,
                                std::size_t profits_len) {
  if (!len || *len == profits_len) return std::nullopt;
  return invalid_params_owned(fill_template("{} 长度必须与 profits 一致", {name}));
}

template <class T>
std::optional<std::size_t> length_of(const std::optional<std::vector<T>>& v) {
  if (!v) return std::nullopt;
  return v->size();
}

Check check_close_times_span(const std::optional<std::vector<std::string>>& close_times) {
  if (!close_times) return std::nullopt;
  std::optional<std::int64_t> lo, hi;
  for (const std::string& t : *close_times) {
    if (t == kMissingTime) continue;
    auto day = timestamp_epoch_day(t);
    if (!day) return invalid_params("close_times 包含无效 ISO 日期时间");
    if (!lo || *day < *lo) lo = day;
    if (!hi || *day > *hi) hi = day;
  }
  if (lo && *hi - *lo > kMaxSpanDays) {
    return invalid_params_owned(
        fill_template("close_times 时间跨度最多允许 {} 天", {int_text(kMaxSpanDays)}));
  }
  return std::nullopt;
}

}  // namespace

Result<DecodedRequest> decode_request(const Json& params) {
  if (!params.is_object()) return invalid_params("params must be object");
  // The event list is the costliest member to read; on a large request it is read beside the
  // series, and its fault is looked at in the usual order.
  struct Events {
    std::optional<std::vector<MetricsEvent>> list;
    std::size_t steps = kEventSteps;
    Check fault;
  };
  const Json* event_list = find_member(params, "trade_events");
  const bool large = event_list != nullptr && event_list->is_array() && event_list->size() > 20000;
  auto trade_events = std::async(large ? std::launch::async : std::launch::deferred, [&params] {
    Events e;
    e.fault = decode_metric_events(params, "trade_events", "trade", e.list, e.steps);
    return e;
  });
  DecodedRequest d;
  Request& r = d.request;
  const auto fail = [&d](Stage stage, ComputeError error, std::size_t steps = kEventSteps) {
    d.fault = DecodeFault{stage, steps, std::move(error)};
    return std::move(d);
  };
  if (auto e = decode_numbers(params, "profits", r.profits)) return fail(Stage::kProfits, *e);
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
  Events trades = trade_events.get();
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

Check check_request(const Request& r, Stage stop, std::size_t event_steps) {
  if (auto e = check_numbers("profits", r.profits, false)) return e;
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

  const std::size_t n = r.profits.size();
  if (auto e = check_len_matches_profits("close_times", length_of(r.close_times), n)) return e;
  if (auto e = check_len_matches_profits("open_times", length_of(r.open_times), n)) return e;
  if (auto e = check_len_matches_profits("duration_secs", length_of(r.duration_secs), n)) return e;
  if (auto e = check_len_matches_profits("r_multiples", length_of(r.r_multiples), n)) return e;

  const auto steps_at = [&](Stage s) { return stop == s ? event_steps : kEventSteps; };
  if (auto e = check_metric_events(r.trade_events, "trade_events", "trade",
                                   steps_at(Stage::kTradeEvents))) {
    return e;
  }
  if (stop == Stage::kTradeEvents) return std::nullopt;
  if (r.trade_events && r.trade_events->size() != n) {
    return invalid_params("trade_events 长度必须与 profits 一致");
  }
  if (auto e = check_metric_events(r.cash_flow_events, "cash_flow_events", "cash_flow",
                                   steps_at(Stage::kCashFlows))) {
    return e;
  }
  if (stop == Stage::kCashFlows) return std::nullopt;
  const std::size_t events =
      length_of(r.trade_events).value_or(0) + length_of(r.cash_flow_events).value_or(0);
  if (events > kMaxItems) {
    return invalid_params_owned(fill_template("trade_events 与 cash_flow_events 合计最多允许 {} 项",
                                              {uint_text(kMaxItems)}));
  }
  if (auto e = check_report_summaries(r.report_summaries)) return e;
  return check_close_times_span(r.close_times);
}

}  // namespace kovra::compute::basic
