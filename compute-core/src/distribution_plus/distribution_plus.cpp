// The "distribution_plus.*" methods: read and check the per-trade series, then assemble the
// sections.
#include <oneapi/tbb/task_group.h>

#include <array>
#include <atomic>
#include <cmath>

#include "distribution_plus/sections.hpp"
#include "kovra/distribution_plus_request.hpp"
#include "kovra/parallel.hpp"
#include "kovra/readers.hpp"
#include "method_rows.hpp"
#include "series_readers.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace dp = distribution_plus;
namespace {

using Series = std::optional<std::span<const double>>;

// The JSON road accepts at most a million items per series, while the typed road's rule below sets
// no practical limit. Both give the same message for a value that is not an array.
constexpr FiniteArrayRule kJsonRule{.max_items = 1000000, .not_array = "{} 必须是数组"};
constexpr FiniteArrayRule kTypedRule{.max_items = SIZE_MAX, .not_array = "{} 必须是数组"};
constexpr const char* kBasisError =
    "distribution_plus 仅支持 by=profit；其他口径（如点数、R 倍数）请由分析引擎计算";

// The optional columns in the order the summary reads them.
struct Column {
  std::string_view key;
  // A pointer to member lets one loop over the table read or fill the matching field of any
  // request.
  Series dp::Request::*member;
  bool paired;  // must have the length of profit_net
};
// The order decides which error is reported first when several columns are bad, and the position
// is also the index into ReadColumns::columns.
constexpr std::array<Column, 8> kColumns{{
    {"duration_sec", &dp::Request::duration_sec, true},
    {"lots", &dp::Request::lots, true},
    {"open_hour", &dp::Request::open_hour, true},
    {"open_minute", &dp::Request::open_minute, true},
    {"r_multiple", &dp::Request::r_multiple, false},
    {"sl_pips", &dp::Request::sl_pips, true},
    {"tp_pips", &dp::Request::tp_pips, true},
    {"wait_hours", &dp::Request::wait_hours, false},
}};

// The sections take plain spans, so to them a missing column and an empty one look the same.
std::span<const double> or_empty(const Series& s) { return s ? *s : std::span<const double>(); }

// Passes a missing series and otherwise reports the first value that is not a whole number from 0
// to max. With max 23, 23 passes, while 24, 12.5 and NaN are refused.
Check check_whole_in_range(std::string_view key, const Series& s, double max) {
  if (!s) return std::nullopt;
  // Compared as reals first, so 1e300 is refused without any conversion to an integer; a value
  // in range (a minute or an hour, well inside 32 bits) is whole when truncating it to an integer
  // gives it back. Blocks are checked whole, and only one holding a refused value is searched
  // for the first.
  auto refused = [max](double v) {
    // The single & evaluates both comparisons without a branch, which keeps the block loop simple.
    // A NaN fails both.
    const bool in_range = (v >= 0) & (v <= max);
    // Replaces a value out of range by 0 before the cast, since converting a double that does not
    // fit the integer is undefined behavior.
    const double c = in_range ? v : 0.0;
    return !(in_range & (static_cast<double>(static_cast<std::int32_t>(c)) == c));
  };
  constexpr std::size_t kBlock = 512;
  for (std::size_t begin = 0; begin < s->size(); begin += kBlock) {
    const std::size_t end = std::min(s->size(), begin + kBlock);
    unsigned any = 0;
    // Runs over the whole block without an early exit and only notes that something was refused,
    // not where.
    for (std::size_t i = begin; i < end; ++i) any |= static_cast<unsigned>(refused((*s)[i]));
    if (any == 0) continue;
    // Earlier blocks passed, so the first hit here is the first in the series. A bad value at
    // index 700 is found in the second block, which covers 512 to 1023.
    for (std::size_t i = begin; i < end; ++i) {
      if (refused((*s)[i])) {
        return invalid_params_owned(
            fill_template("{}[{}] 必须是 0..{} 的整数", {key, uint_text(i), num_text(max)}));
      }
    }
  }
  return std::nullopt;
}

// Only "profit" is supported. The summary and the Q-Q plot call this; the other methods do not
// look at the basis.
Check check_basis(const std::string& by) {
  if (by != "profit") return invalid_params(kBasisError);
  return std::nullopt;
}

// A missing series passes; one that is present is held to the typed rule.
Check check_series(std::string_view key, const Series& s) {
  if (!s) return std::nullopt;
  return check_finite_array(key, *s, kTypedRule);
}

// The checks after every series is read: lengths, then hours and minutes, then the basis.
Check check_summary(const dp::Request& r) {
  for (const Column& c : kColumns) {
    const Series& s = r.*c.member;
    // r_multiple and wait_hours are not matched to trades by position, so they may have a length
    // of their own.
    if (!c.paired) continue;
    if (auto e = check_len_matches_profit_net(
            r.profit_net.size(), s ? std::optional<std::size_t>(s->size()) : std::nullopt, c.key))
      return e;
  }
  if (auto e = check_whole_in_range("open_hour", r.open_hour, 23)) return e;
  if (auto e = check_whole_in_range("open_minute", r.open_minute, 59)) return e;
  return check_basis(r.by);
}

// Builds the twelve sections from a request that has already been checked. Each task writes its
// own local variable, so the results need no lock.
Json summary_of(const dp::Request& r) {
  const std::span<const double> p = r.profit_net;
  // The sections are independent: built side by side on the pool. The ranked ones read one
  // ascending copy, the shape ones one set of moments; the Q-Q plot needs both, so whichever of
  // the two is done last starts it. The lift curve is written once its sums and the Gini
  // coefficient are both done.
  Json duration, lift, martingale, normality, lots_corr, qq, r_multiple, sl_tp, streaks, times,
      transitions, wait;
  // The inputs shared by several sections are declared outside the task group, so they outlive
  // every task that refers to them. Each is written by one task, and its readers start only after
  // that.
  HugeBuffer<double> ascending;
  dp::LiftSums lift_sums;
  double gini = 0.0;
  dp::Moments moments;
  // Counts the inputs the Q-Q plot still waits for: the ascending copy and the moments.
  std::atomic<int> qq_inputs{2};
  compute_pool().execute([&] {
    tbb::task_group sections;
    auto input_ready = [&] {
      // fetch_sub returns the value before the subtraction: the first caller sees 2 and does
      // nothing, the second sees 1 and starts the plot. It therefore starts exactly once, with
      // both inputs written.
      if (qq_inputs.fetch_sub(1) == 1)
        sections.run([&] { qq = dp::build_qq_plot({p, ascending}, moments, r.by); });
    };
    sections.run([&] {
      // Must be complete before input_ready and before the Gini task is queued, as both lead to
      // reads of it from other threads. After this line the copy is only read, so the Gini and
      // lift sums can overlap.
      ascending = dp::ascending_copy(p);
      input_ready();
      sections.run([&] { gini = dp::gini_of_ascending(ascending); });
      lift_sums = dp::lift_sums({p, ascending});
    });
    sections.run([&] {
      // Announced as ready straight after the assignment, so the Q-Q plot need not wait for the
      // normality test. Both only read the moments.
      moments = dp::moments_of(p);
      input_ready();
      normality = dp::build_normality_test(moments);
    });
    sections.run([&] { duration = dp::build_duration_scatter(p, or_empty(r.duration_sec)); });
    sections.run([&] { martingale = dp::detect_martingale(p, or_empty(r.lots)); });
    sections.run([&] { lots_corr = dp::build_profit_lots_corr(p, or_empty(r.lots)); });
    sections.run([&] { r_multiple = dp::build_r_multiple(or_empty(r.r_multiple)); });
    sections.run(
        [&] { sl_tp = dp::build_sl_tp_distance(or_empty(r.sl_pips), or_empty(r.tp_pips)); });
    sections.run([&] { streaks = dp::build_streak_depth(p); });
    sections.run(
        [&] { times = dp::build_time_scatter(p, or_empty(r.open_hour), or_empty(r.open_minute)); });
    sections.run([&] { transitions = dp::build_transition_matrix(p); });
    sections.run([&] { wait = dp::build_wait_time(or_empty(r.wait_hours)); });
    // Also waits for the tasks queued from inside other tasks, such as the Gini and the Q-Q plot.
    // It must come before the lambda ends, because the tasks hold references to input_ready.
    sections.wait();
  });
  // Runs after the wait because it needs the ascending copy, the sums and the Gini coefficient,
  // which come from two different tasks.
  lift = dp::build_lift_curve({p, ascending}, lift_sums, gini);
  return Json{
      {"duration_scatter", std::move(duration)},     {"lift_curve", std::move(lift)},
      {"martingale", std::move(martingale)},         {"normality_test", std::move(normality)},
      {"profit_lots_corr", std::move(lots_corr)},    {"qq_plot", std::move(qq)},
      {"r_multiple", std::move(r_multiple)},         {"sl_tp_distance", std::move(sl_tp)},
      {"streak_depth", std::move(streaks)},          {"time_scatter", std::move(times)},
      {"transition_matrix", std::move(transitions)}, {"wait_time", std::move(wait)},
  };
}

// Checks lengths, hours, minutes and basis, but not whether the values are finite. That must have
// been done by the JSON reader or by check_request.
JsonResult run_summary(const dp::Request& r) {
  if (auto e = check_summary(r)) return *e;
  return summary_of(r);
}

// The single-method form of the plot: the sorted copy and the moments are made here one after the
// other, instead of being shared with other sections.
JsonResult run_qq_plot(const dp::Request& r) {
  if (auto e = check_basis(r.by)) return *e;
  const HugeBuffer<double> ascending = dp::ascending_copy(r.profit_net);
  return dp::build_qq_plot({r.profit_net, ascending}, dp::moments_of(r.profit_net), r.by);
}

JsonResult run_lift_curve(const dp::Request& r) {
  const HugeBuffer<double> ascending = dp::ascending_copy(r.profit_net);
  // Views the local sorted copy, so it must not be used beyond this function.
  const dp::RankedSample ranked{r.profit_net, ascending};
  return dp::build_lift_curve(ranked, dp::lift_sums(ranked), dp::gini_of_ascending(ascending));
}

// The lengths are compared first because the lots are matched to the profits by position; without
// lots the detector gets an empty span.
JsonResult run_martingale(const dp::Request& r) {
  if (auto e = check_len_matches_profit_net(
          r.profit_net.size(), r.lots ? std::optional<std::size_t>(r.lots->size()) : std::nullopt,
          "lots"))
    return *e;
  return dp::detect_martingale(r.profit_net, or_empty(r.lots));
}

// The JSON road: each series is read in turn (decoded and checked), then the typed road runs on
// the columns read.
struct ReadColumns {
  std::vector<double> profit_net;
  // One slot for each row of kColumns, at the same index. An empty optional marks a column that
  // was not read, which differs from a column read as an empty list.
  std::array<std::optional<std::vector<double>>, kColumns.size()> columns;
};

Check read_optional(const Json& params, std::string_view key,
                    std::optional<std::vector<double>>& out) {
  // A missing key is no error: out stays unset and so does the request's field.
  if (find_member(params, key) == nullptr) return std::nullopt;
  auto v = read_finite_array(params, key, kJsonRule);
  if (!v) return v.error();
  out = std::move(*v);
  return std::nullopt;
}

// Reads profit_net and the columns whose keys are listed in `wanted` (in the table's order).
Check read_columns(const Json& params, std::initializer_list<std::string_view> wanted,
                   ReadColumns& out, dp::Request& request) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  KOVRA_TRY(out.profit_net, read_finite_array(params, "profit_net", kJsonRule));
  // The request only borrows the numbers, so the ReadColumns object has to stay alive and
  // unchanged while the request is in use.
  request.profit_net = out.profit_net;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    // Columns that were not asked for are skipped without being read, so a malformed one cannot
    // fail a method that ignores it.
    if (std::find(wanted.begin(), wanted.end(), kColumns[c].key) == wanted.end()) continue;
    if (auto e = read_optional(params, kColumns[c].key, out.columns[c])) return e;
    if (out.columns[c]) request.*kColumns[c].member = std::span<const double>(*out.columns[c]);
  }
  // Comes after the columns, so a bad series is reported before an unsupported basis.
  request = dp::with_options(std::move(request), params);
  return std::nullopt;
}

// The empty list means no optional column is read: a "lots" entry in the parameters is ignored
// here.
Check read_profit_only(const Json& params, ReadColumns& out, dp::Request& request) {
  return read_columns(params, {}, out, request);
}

// Names all eight columns. A column added to kColumns must be added here and in dp::summary as
// well, or it is silently left out.
Check read_summary_columns(const Json& params, ReadColumns& out, dp::Request& request) {
  return read_columns(params,
                      {"duration_sec", "lots", "open_hour", "open_minute", "r_multiple", "sl_pips",
                       "tp_pips", "wait_hours"},
                      out, request);
}

Check read_lots_column(const Json& params, ReadColumns& out, dp::Request& request) {
  return read_columns(params, {"lots"}, out, request);
}

JsonResult run_normality(const dp::Request& r) {
  return dp::build_normality_test(dp::moments_of(r.profit_net));
}
JsonResult run_streaks(const dp::Request& r) { return dp::build_streak_depth(r.profit_net); }
JsonResult run_transitions(const dp::Request& r) {
  return dp::build_transition_matrix(r.profit_net);
}

// The typed road checks the values the JSON road's reader checks, in the same order.
Check check_request(const dp::Request& r, std::initializer_list<std::string_view> wanted) {
  // profit_net goes first and the columns follow in table order, whatever the order of wanted, so
  // the first error is the same on both roads.
  if (auto e = check_series("profit_net", r.profit_net)) return e;
  for (const Column& c : kColumns) {
    if (std::find(wanted.begin(), wanted.end(), c.key) == wanted.end()) continue;
    if (auto e = check_series(c.key, r.*c.member)) return e;
  }
  return std::nullopt;
}

}  // namespace

// A missing "by" keeps the value already in the request, and one that is not a string becomes
// "profit". So 5 is accepted as profit, while the text "pips" is kept and check_basis refuses it.
dp::Request dp::with_options(Request r, const Json& params) {
  if (const Json* by = find_member(params, "by"); by != nullptr) {
    r.by = by->is_string() ? by->get<std::string>() : std::string("profit");
  }
  return r;
}

// Typed entry point: it checks that the eight columns and profit_net are finite before run_summary
// compares lengths and ranges. The dp functions below follow the same pattern of check_request and
// then the run function.
JsonResult dp::summary(const Request& r) {
  if (auto e = check_request(r, {"duration_sec", "lots", "open_hour", "open_minute", "r_multiple",
                                 "sl_pips", "tp_pips", "wait_hours"}))
    return *e;
  return run_summary(r);
}
// The empty list limits the check to profit_net, so the other columns of the request may hold
// anything.
JsonResult dp::qq_plot(const Request& r) {
  if (auto e = check_request(r, {})) return *e;
  return run_qq_plot(r);
}
JsonResult dp::lift_curve(const Request& r) {
  if (auto e = check_request(r, {})) return *e;
  return run_lift_curve(r);
}
JsonResult dp::streak_depth(const Request& r) {
  if (auto e = check_request(r, {})) return *e;
  return run_streaks(r);
}
JsonResult dp::normality_test(const Request& r) {
  if (auto e = check_request(r, {})) return *e;
  return run_normality(r);
}
JsonResult dp::transition_matrix(const Request& r) {
  if (auto e = check_request(r, {})) return *e;
  return run_transitions(r);
}
// The values of lots are checked here, and their number afterwards in run_martingale.
JsonResult dp::martingale(const Request& r) {
  if (auto e = check_request(r, {"lots"})) return *e;
  return run_martingale(r);
}

namespace {

// The "distribution_plus.*" methods, in the table's order.
constexpr TypedRow<ReadColumns, dp::Request> kDistributionPlusRows[] = {
    {"distribution_plus.summary",
     "profit_net",
     read_summary_columns,
     dp::summary,
     {},
     {.always_engine = true, .engine_analysis = "advanced.distribution_plus"},
     run_of<run_summary>},
    {"distribution_plus.qq_plot",
     "profit_net",
     read_profit_only,
     dp::qq_plot,
     {},
     kAlwaysEngine,
     run_of<run_qq_plot>},
    {"distribution_plus.lift_curve",
     "profit_net",
     read_profit_only,
     dp::lift_curve,
     {},
     kAlwaysEngine,
     run_of<run_lift_curve>},
    {"distribution_plus.streak_depth",
     "profit_net",
     read_profit_only,
     dp::streak_depth,
     {},
     kAlwaysEngine,
     run_of<run_streaks>},
    {"distribution_plus.normality_test",
     "profit_net",
     read_profit_only,
     dp::normality_test,
     {},
     kAlwaysEngine,
     run_of<run_normality>},
    {"distribution_plus.transition_matrix",
     "profit_net",
     read_profit_only,
     dp::transition_matrix,
     {},
     kAlwaysEngine,
     run_of<run_transitions>},
    {"distribution_plus.martingale",
     "profit_net",
     read_lots_column,
     dp::martingale,
     {},
     kAlwaysEngine,
     run_of<run_martingale>},
};

}  // namespace

// Gives a null pointer for a name that is not in the table, so the result must be tested before it
// is called. The functions named in run_of skip check_request, so the series must already be known
// to be finite.
dp::TypedRun dp::typed_run(std::string_view method) {
  const auto* row = find_typed_row(kDistributionPlusRows, method);
  return row == nullptr ? nullptr : row->run;
}

std::span<const MethodEntry> distribution_plus_method_rows() {
  // Built at compile time and kept in static storage, so the returned span stays valid after the
  // call.
  static constexpr auto kEntries = method_entries<kDistributionPlusRows>();
  return kEntries;
}

}  // namespace kovra::compute
