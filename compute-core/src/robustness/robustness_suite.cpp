// "robustness.run_suite": reads and checks the parameters, then runs the baseline and the five
// tests.
#include <oneapi/tbb/task_group.h>

#include <cmath>
#include <limits>

#include "kovra/parallel.hpp"
#include "kovra/readers.hpp"
#include "kovra/robustness_request.hpp"
#include "method_rows.hpp"
#include "robustness/robustness_tests.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace rb = robustness;
namespace {

// Turns either a JSON parameter object or a typed request into one report: baseline metrics plus
// five stress tests. On the JSON road read_run_suite fills the vectors of SuiteOwned, points the
// request's spans at them, and read_suite_run goes on to suite_of; on the typed road run_suite
// checks the same bounds and then enters the same suite_of. An empty profit series ends both roads
// early with the no-trades answer. The work limit is settled before a test starts, while column
// lengths are compared inside suite_of. The request only views its columns, so their storage must
// outlive it.
constexpr std::size_t kMaxSeries = 1000000;

ComputeError keyed(std::string_view tmpl, std::string_view key) {
  return invalid_params_owned(fill_template(tmpl, {key}));
}
ComputeError indexed(std::string_view tmpl, std::string_view key, std::size_t i) {
  return invalid_params_owned(fill_template(tmpl, {key, uint_text(i)}));
}

// Numbers stored as converted, with no finiteness test (null becomes NaN).
Result<std::optional<std::vector<double>>> read_numeric_array(const Json& params,
                                                              std::string_view key, bool required) {
  // An absent key and an explicit null are treated alike: an error for a required column, an empty
  // optional otherwise. An empty array is different, as it yields a present column of length zero.
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) {
    if (required) return keyed("缺少 {} 数组", key);
    return std::optional<std::vector<double>>();
  }
  if (!v->is_array()) return keyed("{} 必须是数组", key);
  // The cap comes before the reserve below, so an oversized array is refused before memory is set
  // aside for it.
  if (auto e = check_max_items(key, v->size(), kMaxSeries)) return *e;
  std::vector<double> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto x = value_as_f64((*v)[i]);
    if (!x) return indexed("{}[{}] 非法", key, i);
    out.push_back(*x);
  }
  return std::optional<std::vector<double>>(std::move(out));
}

// A JSON integer that fits a signed 64-bit integer; nothing else is an integer here.
std::optional<std::int64_t> json_i64(const Json& v) {
  // is_number_integer is also true for unsigned values, so the second test leaves only those
  // stored as signed; the unsigned ones need the range check below. A number written as 5.0 is
  // stored as floating point and is refused.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    // A larger value would turn negative in the cast. It yields nullopt instead, so callers report
    // it as not an integer rather than as out of range.
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(u);
  }
  return std::nullopt;
}

Check check_i64_between(std::string_view key, std::int64_t x, std::int64_t min, std::int64_t max) {
  if (x >= min && x <= max) return std::nullopt;
  return invalid_params_owned(
      fill_template("{} 必须在 {} 到 {} 之间", {key, int_text(min), int_text(max)}));
}

Result<std::int64_t> param_i64_between(const Json& params, std::string_view key, std::int64_t def,
                                       std::int64_t min, std::int64_t max) {
  const Json* v = find_member(params, key);
  // The default passes through the same range check as a supplied value, so a setting already held
  // by a typed request is not exempt in with_options.
  std::int64_t x = def;
  if (v != nullptr && !v->is_null()) {
    auto read = json_i64(*v);
    if (!read) return keyed("{} 必须是整数", key);
    x = *read;
  }
  if (auto e = check_i64_between(key, x, min, max)) return *e;
  return x;
}

Result<std::optional<std::vector<std::int64_t>>> read_hours(const Json& params) {
  constexpr std::string_view key = "open_time_hour";
  const Json* v = find_member(params, key);
  if (v == nullptr || v->is_null()) return std::optional<std::vector<std::int64_t>>();
  if (!v->is_array()) return keyed("{} 必须是数组", key);
  if (auto e = check_max_items(key, v->size(), kMaxSeries)) return *e;
  std::vector<std::int64_t> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto h = json_i64((*v)[i]);
    if (!h) return indexed("{}[{}] 必须是整数", key, i);
    // Checking the range while reading means the JSON road does not need check_hours, which serves
    // the typed entries.
    if (*h < 0 || *h > 23) return indexed("{}[{}] 必须在 0 到 23 之间", key, i);
    out.push_back(*h);
  }
  return std::optional<std::vector<std::int64_t>>(std::move(out));
}

// The scalar rules of the suite, shared by both roads; the request's members hold the defaults.
struct Bounds {
  std::string_view key;
  // A pointer to member lets one table serve both roads: read_scalars writes through it and
  // run_suite reads through it.
  double rb::SuiteRequest::*field;
  double min, max;
};
// skip_pct stops short of 1 because a trade is kept when its draw exceeds skip_pct, and at 1 no
// draw would. spread_mult may go below 1: at 0, test_spread_multiplied adds the whole absolute
// commission back to each trade.
constexpr Bounds kRealBounds[] = {
    {"initial_balance", &rb::SuiteRequest::initial_balance, 1, 1e15},
    {"skip_pct", &rb::SuiteRequest::skip_pct, 0, 0.999},
    {"slippage_pips", &rb::SuiteRequest::slippage_pips, 0, 100000},
    {"spread_mult", &rb::SuiteRequest::spread_mult, 0, 100},
};

Check check_work(std::size_t n, std::int64_t n_iterations) {
  const auto iterations = static_cast<std::uint64_t>(n_iterations);
  // Dividing the limit avoids an overflow in n × iterations and refuses the same cases. With a
  // limit of 100 and 30 iterations the quotient is 3: 3 trades (90 visits) pass and 4 (120 visits)
  // are refused.
  if (iterations != 0 && n > rb::kMaxTradeVisits / iterations) {
    return work_refusal(
        "交易笔数 × n_iterations 过大；请缩小分析范围或降低迭代次数",
        "core.work.robustness_iterations",
        {{"trades", n}, {"iterations", iterations}, {"limit", rb::kMaxTradeVisits}});
  }
  return std::nullopt;
}

template <class T>
Check check_length(std::size_t n, const std::optional<std::span<const T>>& s,
                   std::string_view key) {
  // A missing column is handed on as nullopt, which keeps it distinct from a present column of
  // length zero.
  return check_len_matches_profit_net(n, s ? std::optional<std::size_t>(s->size()) : std::nullopt,
                                      key);
}

// Everything after the scalars and the work limit: the lengths, then the baseline and the tests.
JsonResult suite_of(const rb::SuiteRequest& r) {
  const std::size_t n = r.profit_net.size();
  // pip_value_per_lot is not compared here: test_slippage_added falls back to 10 per lot for
  // trades beyond its end.
  if (auto e = check_length(n, r.lots, "lots")) return *e;
  if (auto e = check_length(n, r.commission, "commission")) return *e;
  if (auto e = check_length(n, r.open_time_hour, "open_time_hour")) return *e;
  const double b = r.initial_balance;
  // The blackout draws are few and made first; the fixed changes and the blackout iterations run
  // on the pool while this thread draws the skipped trades.
  const std::vector<rb::HourSet> blackouts =
      r.open_time_hour ? rb::draw_session_blackouts(r.blackout_hours, r.n_iterations)
                       : std::vector<rb::HourSet>();
  // Each task assigns its own variable, so no lock is needed. They are declared ahead of the task
  // group and must not be read until the wait below has returned.
  Json baseline, slippage, spread, blackout, reversal;
  tbb::task_group side;
  // This call only starts the tasks and does not wait for them. They capture locals by reference,
  // so this function must not return before they finish.
  compute_pool().execute([&] {
    side.run(
        [&] { baseline = rb::trade_metrics_json(rb::compute_trade_metrics(r.profit_net, b)); });
    side.run([&] {
      slippage =
          rb::test_slippage_added(r.profit_net, r.lots, r.pip_value_per_lot, r.pip_value_source,
                                  r.pip_value_derived_symbols, r.slippage_pips, b);
    });
    side.run(
        [&] { spread = rb::test_spread_multiplied(r.profit_net, r.commission, r.spread_mult, b); });
    // Without open_time_hour the blackouts list is empty, and the test answers unavailable before
    // looking at it.
    side.run([&] {
      blackout = rb::test_random_session_blackout(r.profit_net, r.open_time_hour, blackouts,
                                                  r.blackout_hours, r.n_iterations, b);
    });
    side.run([&] { reversal = rb::test_order_reversal(r.profit_net, b); });
  });
  Json skip = rb::test_skip_random_trades(r.profit_net, r.skip_pct, r.n_iterations, b);
  // Waiting inside the same pool lets this thread help with the remaining tasks. The moves below
  // depend on it, since a task may still be writing its result until then.
  compute_pool().execute([&] { side.wait(); });
  Json tests{
      {"skip_random", std::move(skip)},        {"slippage", std::move(slippage)},
      {"spread_mult", std::move(spread)},      {"session_blackout", std::move(blackout)},
      {"order_reversal", std::move(reversal)},
  };
  return Json{{"available", true},
              {"baseline", std::move(baseline)},
              {"metric_notes",
               {{"sharpe",
                 "逐笔盈亏的均值/样本标准差，不做年化；不能与按日收益年化的核心 Sharpe "
                 "直接比较。"}}},
              {"tests", std::move(tests)}};
}

Json no_trades() { return Json{{"available", false}, {"message", "无交易数据"}}; }

// The scalar settings and the work limit; a key that is absent leaves its member as it is.
Check read_scalars(const Json& params, rb::SuiteRequest& r) {
  for (const Bounds& b : kRealBounds) {
    KOVRA_TRY(r.*b.field, param_f64_nullable(params, b.key, r.*b.field, b.min, b.max));
  }
  KOVRA_TRY(r.blackout_hours, param_i64_between(params, "blackout_hours", r.blackout_hours, 0, 24));
  KOVRA_TRY(r.n_iterations, param_i64_between(params, "n_iterations", r.n_iterations, 1, 1000));
  // This comes last because it needs the final n_iterations. It also reads the size of profit_net,
  // so callers must set that span before calling read_scalars.
  return check_work(r.profit_net.size(), r.n_iterations);
}

// Both values are only copied into the slippage result and enter no calculation, so wrong types
// are not refused. A source that is not a string leaves the member as it is, while a symbol count
// that is present but not a fitting integer, null included, becomes 0.
void read_pip_value_notes(const Json& params, rb::SuiteRequest& r) {
  if (const Json* s = find_member(params, "pip_value_source"); s != nullptr && s->is_string())
    r.pip_value_source = s->get<std::string>();
  if (const Json* d = find_member(params, "pip_value_derived_symbols"); d != nullptr)
    r.pip_value_derived_symbols = json_i64(*d).value_or(0);
}

// Typed hours are integers already, so only their range is left to check. The first bad entry is
// named: hours 9, 24 are refused at index 1.
Check check_hours(const rb::SuiteRequest& r) {
  if (!r.open_time_hour) return std::nullopt;
  for (std::size_t i = 0; i < r.open_time_hour->size(); ++i) {
    const std::int64_t h = (*r.open_time_hour)[i];
    if (h < 0 || h > 23) return indexed("{}[{}] 必须在 0 到 23 之间", "open_time_hour", i);
  }
  return std::nullopt;
}

// Storage behind the request's spans on the JSON road; it must stay alive and unchanged while the
// request is in use.
struct SuiteOwned {
  std::optional<std::vector<double>> profit_net, lots, pip_values, commission;
  std::optional<std::vector<std::int64_t>> hours;
};

// Without trades the request stays empty, which the suite answers as no trades.
Check read_run_suite(const Json& params, SuiteOwned& o, rb::SuiteRequest& r) {
  KOVRA_TRY(o.profit_net, read_numeric_array(params, "profit_net", true));
  // Returning here leaves the other parameters unread, so a bad setting goes unreported when there
  // are no trades, just as in run_suite.
  if (o.profit_net->empty()) return std::nullopt;
  r.profit_net = *o.profit_net;
  if (auto e = read_scalars(params, r)) return e;
  KOVRA_TRY(o.lots, read_numeric_array(params, "lots", false));
  KOVRA_TRY(o.pip_values, read_numeric_array(params, "pip_value_per_lot", false));
  read_pip_value_notes(params, r);
  KOVRA_TRY(o.commission, read_numeric_array(params, "commission", false));
  KOVRA_TRY(o.hours, read_hours(params));
  // Spans are taken only once every column has been read into its final place. A column that was
  // not given leaves its member unset, and the test that needs it can then answer unavailable.
  if (o.lots) r.lots = std::span<const double>(*o.lots);
  if (o.pip_values) r.pip_value_per_lot = std::span<const double>(*o.pip_values);
  if (o.commission) r.commission = std::span<const double>(*o.commission);
  if (o.hours) r.open_time_hour = std::span<const std::int64_t>(*o.hours);
  return std::nullopt;
}

JsonResult read_suite_run(const rb::SuiteRequest& r) {
  return r.profit_net.empty() ? JsonResult(no_trades()) : suite_of(r);
}

}  // namespace

JsonResult rb::run_suite(const SuiteRequest& r) {
  if (r.profit_net.empty()) return no_trades();
  // The order follows read_scalars, and the cheap scalar and work checks precede check_hours,
  // which walks a whole column.
  for (const Bounds& b : kRealBounds) {
    if (auto e = check_f64_between(b.key, r.*b.field, b.min, b.max)) return *e;
  }
  if (auto e = check_i64_between("blackout_hours", r.blackout_hours, 0, 24)) return *e;
  if (auto e = check_i64_between("n_iterations", r.n_iterations, 1, 1000)) return *e;
  if (auto e = check_work(r.profit_net.size(), r.n_iterations)) return *e;
  if (auto e = check_hours(r)) return *e;
  return suite_of(r);
}

// The columns come from the request and only scalars and notes are taken from params. A request
// without trades is returned untouched, with params unread, and run_suite later gives the
// no-trades answer.
Result<rb::SuiteRequest> rb::with_options(SuiteRequest r, const Json& params) {
  if (r.profit_net.empty()) return r;
  if (auto e = read_scalars(params, r)) return *e;
  read_pip_value_notes(params, r);
  if (auto e = check_hours(r)) return *e;
  return r;
}

namespace {

// `read` makes the typed entry's checks, so the JSON road runs the suite straight after it.
constexpr TypedRow<SuiteOwned, rb::SuiteRequest> kRobustnessRows[] = {
    {"robustness.run_suite",
     "profit_net",
     read_run_suite,
     rb::run_suite,
     {},
     {.bench =
          {BenchClass::Capped,
           R"({"skip_pct": 0.1, "slippage_pips": 1.0, "spread_mult": 1.5, "blackout_hours": 4, "n_iterations": 100})"}},
     run_of<read_suite_run>},
};

}  // namespace

std::span<const MethodEntry> robustness_method_rows() {
  // Static storage keeps the returned span valid after the call.
  static constexpr auto kEntries = method_entries<kRobustnessRows>();
  return kEntries;
}

}  // namespace kovra::compute
