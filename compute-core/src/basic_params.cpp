// Parameters of "basic.compute_metrics": per-trade series, balance, timestamps and limits.
#include <cmath>
#include <future>

#include "basic_inputs.hpp"
#include "kovra/format.hpp"
#include "kovra/timestamps.hpp"

namespace kovra::compute::basic {
namespace {

// Turns the JSON parameters of a metrics request into a checked Request, stopping at the first
// failure. The helpers read one series or timestamp list each, and read_request calls them in a
// fixed order that decides which error a caller sees. The length of profits sets the length
// required of the other per-trade columns, so it is read first and compared once they are in. A
// large trade_events list is parsed on another thread, yet its result is examined at its usual
// place in the order.
constexpr double kMaxMagnitude = 1e100;
constexpr std::int64_t kMaxSpanDays = 36600;

ComputeError indexed(std::string_view tmpl, std::string_view name, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {name, uint_text(i)}));
}

// With allow_nan a NaN entry passes and is stored as it is, so a trade can lack a value without
// shifting the others. Infinities and magnitudes above 1e100 are refused either way.
Result<std::vector<double>> read_metric_series(std::string_view name, const Json& value,
                                               bool allow_nan) {
  if (!value.is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {name}));
  if (auto e = check_max_items(name, value.size())) return *e;
  std::vector<double> out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto x = value_as_f64(value[i]);
    if (!x) return indexed("{}[{}] 必须是数字", name, i);
    if (!(allow_nan && std::isnan(*x)) && (!std::isfinite(*x) || std::fabs(*x) > kMaxMagnitude)) {
      return indexed("{}[{}] 必须是有限数字", name, i);
    }
    out.push_back(*x);
  }
  return out;
}

Result<std::optional<std::vector<double>>> read_optional_metric_series(const Json& params,
                                                                       std::string_view name) {
  const Json* v = find_member(params, name);
  if (v == nullptr) return std::optional<std::vector<double>>{};
  auto read = read_metric_series(name, *v, true);
  if (!read) return read.take_error();
  return std::optional<std::vector<double>>(std::move(*read));
}

// Checks that each text parses but stores the original string, so later steps must parse it again
// when they need the time itself.
Result<std::optional<std::vector<std::string>>> read_timestamp_texts(const Json& params,
                                                                     std::string_view name) {
  const Json* v = find_member(params, name);
  if (v == nullptr) return std::optional<std::vector<std::string>>{};
  if (!v->is_array()) return invalid_params_owned(fill_template("{} 必须是数组", {name}));
  if (auto e = check_max_items(name, v->size())) return *e;
  std::vector<std::string> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_string()) return indexed("{}[{}] 必须是时间字符串", name, i);
    const auto& text = e.get_ref<const std::string&>();
    // The label is only built for a failure: this runs for every trade.
    if (text.size() > kMaxTimestampBytes || !parse_timestamp(text)) {
      // The dereference relies on validate_timestamp_text returning an error for any text that the
      // condition above turned down. Keep the two tests in agreement.
      return *validate_timestamp_text(fill_template("{}[{}]", {name, uint_text(i)}), text);
    }
    out.push_back(text);
  }
  return std::optional<std::vector<std::string>>(std::move(out));
}

// An absent column passes, while a present but empty one passes only when profits is empty too.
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
    // Entries equal to kMissingTime carry no day and must not widen the span. If nothing else is
    // listed, lo stays unset and the check passes.
    if (t == kMissingTime) continue;
    auto day = timestamp_epoch_day(t);
    if (!day) return invalid_params("close_times 包含无效 ISO 日期时间");
    if (!lo || *day < *lo) lo = day;
    if (!hi || *day > *hi) hi = day;
  }
  // lo and hi are first set in the same pass, so testing lo covers both. Days 100 and 36700 differ
  // by 36600 and pass; 100 and 36701 are refused.
  if (lo && *hi - *lo > kMaxSpanDays) {
    return invalid_params_owned(
        fill_template("close_times 时间跨度最多允许 {} 天", {int_text(kMaxSpanDays)}));
  }
  return std::nullopt;
}

}  // namespace

Result<Request> read_request(const Json& params) {
  if (!params.is_object()) return invalid_params("params must be object");
  // The event list is the costliest member to read; on a large request it is read beside the
  // series, and its result is looked at in the usual order so the same error is reported first.
  const Json* event_list = find_member(params, "trade_events");
  const bool large = event_list != nullptr && event_list->is_array() && event_list->size() > 20000;
  // The lambda holds params by reference. A future from std::launch::async waits for its thread
  // when destroyed, so an early return below cannot leave the thread reading params after this
  // function ends. In the deferred case the list is read at get(), and not at all after an earlier
  // failure.
  auto trade_events = std::async(large ? std::launch::async : std::launch::deferred, [&params] {
    return read_metric_events(params, "trade_events", "trade");
  });
  Request r;
  if (const Json* p = find_member(params, "profits")) {
    // NaN is not allowed here, unlike in the optional series. Without a profits member the vector
    // stays empty, and any per-trade column supplied must then be empty as well.
    auto read = read_metric_series("profits", *p, false);
    if (!read) return read.take_error();
    r.profits = std::move(*read);
  }
  auto balance = param_f64_between(params, "initial_balance", 10000.0, 1.0, 1e15);
  if (!balance) return balance.take_error();
  r.initial_balance = *balance;

  auto close = read_timestamp_texts(params, "close_times");
  if (!close) return close.take_error();
  r.close_times = std::move(*close);
  auto open = read_timestamp_texts(params, "open_times");
  if (!open) return open.take_error();
  r.open_times = std::move(*open);
  auto durations = read_optional_metric_series(params, "duration_secs");
  if (!durations) return durations.take_error();
  r.duration_secs = std::move(*durations);
  auto rmult = read_optional_metric_series(params, "r_multiples");
  if (!rmult) return rmult.take_error();
  r.r_multiples = std::move(*rmult);

  const std::size_t n = r.profits.size();
  if (auto e = check_len_matches_profits("close_times", length_of(r.close_times), n)) return *e;
  if (auto e = check_len_matches_profits("open_times", length_of(r.open_times), n)) return *e;
  if (auto e = check_len_matches_profits("duration_secs", length_of(r.duration_secs), n)) return *e;
  if (auto e = check_len_matches_profits("r_multiples", length_of(r.r_multiples), n)) return *e;

  auto trades = trade_events.get();
  if (!trades) return trades.take_error();
  r.trade_events = std::move(*trades);
  // The events are matched to profits by count alone at this point; no ticket or amount is
  // compared.
  if (r.trade_events && r.trade_events->size() != n) {
    return invalid_params("trade_events 长度必须与 profits 一致");
  }
  auto flows = read_metric_events(params, "cash_flow_events", "cash_flow");
  if (!flows) return flows.take_error();
  r.cash_flow_events = std::move(*flows);
  // The limit applies to both lists together, so two lists that each fit can still be refused as a
  // pair.
  const std::size_t events =
      length_of(r.trade_events).value_or(0) + length_of(r.cash_flow_events).value_or(0);
  if (events > kMaxItems) {
    return invalid_params_owned(fill_template("trade_events 与 cash_flow_events 合计最多允许 {} 项",
                                              {uint_text(kMaxItems)}));
  }

  auto view = read_report_view(params);
  if (!view) return view.take_error();
  r.report_view = std::move(*view);
  auto sharpe = read_mt5_report_sharpe(params);
  if (!sharpe) return sharpe.take_error();
  r.mt5_sharpe = *sharpe;
  if (auto e = check_close_times_span(r.close_times)) return *e;
  return r;
}

}  // namespace kovra::compute::basic
