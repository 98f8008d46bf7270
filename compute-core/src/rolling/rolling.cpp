// "rolling.compute": cumulative and sliding-window win rate and sliding profit factor, thinned.
#include <cmath>
#include <limits>

#include "kovra/numeric.hpp"
#include "kovra/rolling_request.hpp"
#include "kovra/timestamps.hpp"
#include "method_rows.hpp"
#include "series_readers.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

// Computes win rate and profit factor curves from per-trade profits and lists a thinned set of
// their points. The JSON road reads into RollingOwned through read_rolling and finishes in
// rolling_of_texts, while the typed road checks its columns and window in rolling::compute. Both
// end in the rolling_of template and differ there only in the callable that supplies a close time.
// The typed road formats epoch seconds on demand, so a time text is built only for a listed point.
constexpr std::int64_t kMinWindow = 2;
constexpr std::int64_t kMaxWindow = 10000;

// A JSON integer, or a text of an optional sign and digits; anything else is not a window.
Result<std::int64_t> read_window(const Json& params) {
  const Json* v = find_member(params, "window");
  // Only an absent key gives the default; an explicit null falls through to the last branch and is
  // refused.
  if (v == nullptr) return std::int64_t{50};
  std::int64_t w = 0;
  bool out_of_range = false;
  if (v->is_number_integer() && v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    out_of_range = u > static_cast<std::uint64_t>(kMaxWindow);
    w = out_of_range ? 0 : static_cast<std::int64_t>(u);
  } else if (v->is_number_integer()) {
    w = v->get<std::int64_t>();
  } else if (v->is_string()) {
    std::string_view s = v->get_ref<const std::string&>();
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
      negative = s[0] == '-';
      s.remove_prefix(1);
    }
    if (s.empty()) return invalid_params("window 必须是整数");
    // The accumulator stops growing once it passes 10000, so it reaches 100009 at most and cannot
    // overflow however long the text is. Leading zeros are harmless: "0050" reads as 50.
    std::uint64_t acc = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return invalid_params("window 必须是整数");
      // Past the window range the exact value no longer matters.
      if (acc <= static_cast<std::uint64_t>(kMaxWindow)) acc = acc * 10 + (c - '0');
    }
    out_of_range = acc > static_cast<std::uint64_t>(kMaxWindow);
    w = static_cast<std::int64_t>(out_of_range ? 0 : acc);
    if (negative) w = -w;
  } else {
    return invalid_params("window 必须是整数");
  }
  // Negative values arrive here with their sign, so "-5" gets the range message and not the one
  // for a non-integer.
  if (out_of_range || w < kMinWindow || w > kMaxWindow) {
    return invalid_params("window 必须在 2 到 10000 之间");
  }
  return w;
}

std::size_t thinning_step(std::size_t len) {
  // Whole division keeps every point below 1000 entries and never lists more than 999. For 1200
  // entries the step is 2, which lists 600 points ending at index 1198, so the last entry can be
  // left out.
  const std::size_t step = len / 500;
  return step == 0 ? 1 : step;
}

Json win_rate_point(std::size_t index, const std::string& time, double rate) {
  return Json{{"time", time}, {"trade_index", index}, {"win_rate", json_f64(round_to(rate, 1))}};
}

// The analysis over the checked profits; `time_at(i)` is the close time text of trade i, asked for
// only at the points listed.
template <class TimeAt>
Json rolling_of(std::size_t W, std::span<const double> p, TimeAt&& time_at) {
  const std::size_t n = p.size();
  // The empty answer has neither final_win_rate nor rolling_pf; returning here also keeps
  // cumulative[n - 1] below from indexing an empty vector.
  if (n == 0) {
    return Json{{"cumulative", Json::array()}, {"rolling", Json::array()}, {"window", W}};
  }

  std::vector<double> wins(n);
  // A break-even trade counts as not won. Using 0 and 1 makes every running count a whole number,
  // which a double holds exactly at these sizes.
  for (std::size_t i = 0; i < n; ++i) wins[i] = p[i] > 0 ? 1.0 : 0.0;

  std::vector<double> cumulative(n);
  double s = 0.0;
  for (std::size_t m = 0; m < n; ++m) {
    s = s + wins[m];
    // Profits of 5, -2, 3 give 100, 50 and about 66.7.
    cumulative[m] = s / static_cast<double>(m + 1) * 100.0;
  }
  Json cum = Json::array();
  for (std::size_t m = 0, step = thinning_step(n); m < n; m += step) {
    cum.push_back(win_rate_point(m, time_at(m), cumulative[m]));
  }

  Json rolling = Json::array();
  Json rolling_pf = Json::array();
  // With fewer trades than the window both rolling lists stay empty but are still present in the
  // answer.
  if (n >= W) {
    const std::size_t len = n - W + 1;
    const double wd = static_cast<double>(W);
    std::vector<double> r(len);
    double S = 0.0;
    for (std::size_t i = 0; i < W; ++i) S += wins[i];
    r[0] = S / wd * 100.0;
    for (std::size_t j = 1; j < len; ++j) {
      // Sliding by one trade adds the newcomer and drops the oldest: with W = 3, j = 1 adds
      // wins[3] and removes wins[0]. As the counts are exact, no rounding error builds up along
      // the series.
      S = S + (wins[W - 1 + j] - wins[j - 1]);
      r[j] = S / wd * 100.0;
    }
    const std::size_t step = thinning_step(len);
    for (std::size_t j = 0; j < len; j += step) {
      rolling.push_back(win_rate_point(W - 1 + j, time_at(W - 1 + j), r[j]));
    }
    // Each listed window is summed afresh, since sliding sums of real profits would gather
    // rounding error. The shared step gives both rolling lists the same trade indexes.
    for (std::size_t start = 0; start < len; start += step) {
      double gp = 0.0, gl = 0.0;
      for (std::size_t i = start; i < start + W; ++i) {
        if (p[i] > 0) gp += p[i];
        if (p[i] < 0) gl += p[i];
      }
      double pf = 0.0;
      // Zero here means the window has no loss. Gains alone then report 999, and a window of
      // break-even trades reports 0.
      if (gl != 0) {
        pf = round_to(gp / std::fabs(gl), 2);
      } else if (gp > 0) {
        pf = 999.0;
      }
      const std::size_t last = start + W - 1;
      rolling_pf.push_back(
          Json{{"profit_factor", json_f64(pf)}, {"time", time_at(last)}, {"trade_index", last}});
    }
  }
  return Json{{"cumulative", std::move(cum)},
              {"final_win_rate", json_f64(round_to(cumulative[n - 1], 1))},
              {"rolling", std::move(rolling)},
              {"rolling_pf", std::move(rolling_pf)},
              {"window", W}};
}

// The JSON form's close times are texts, which the typed request (epoch seconds) does not hold.
struct RollingOwned {
  std::vector<double> profits;
  std::vector<std::string> times;
};

Check read_rolling(const Json& params, RollingOwned& owned, rolling::Request& r) {
  KOVRA_TRY(r.window, read_window(params));
  KOVRA_TRY(owned.profits, read_finite_series(params, "profit_net"));
  // Read in place: moving the optional list out of its result trips a false warning of GCC 12.
  auto times_result = read_text_series(params, "times", 128);
  if (!times_result) return times_result.take_error();
  auto& times_read = *times_result;
  const std::size_t n = owned.profits.size();
  // Times may be missing only when there are no trades; if given, their count must match even
  // then.
  if (times_read) {
    if (auto e = check_len_matches_profit_net(n, times_read->size(), "times")) return e;
    owned.times.swap(*times_read);
  } else if (n > 0) {
    return invalid_params("profit_net 非空时 times 不能缺失");
  }
  // The request views owned.profits, so the span is set after that vector is filled, and owned
  // must outlive r. close_time stays unset on this road.
  r.profit_net = owned.profits;
  return std::nullopt;
}

// Takes the place of rolling::compute after read_rolling, because that function's column check
// needs close_time, which the JSON road does not fill.
JsonResult rolling_of_texts(const RollingOwned& owned, const rolling::Request& r) {
  return rolling_of(static_cast<std::size_t>(r.window), owned.profits,
                    [&owned](std::size_t i) -> const std::string& { return owned.times[i]; });
}

Check check_columns(const rolling::Request& r) {
  if (auto e = check_finite_array("profit_net", r.profit_net, kUnboundedFinite)) return e;
  return check_len_matches_profit_net(r.profit_net.size(), r.close_time.size(), "times");
}

Check check_window(std::int64_t w) {
  if (w >= kMinWindow && w <= kMaxWindow) return std::nullopt;
  return invalid_params("window 必须在 2 到 10000 之间");
}

}  // namespace

Result<rolling::Request> rolling::with_options(Request r, const Json& params) {
  if (auto e = check_columns(r)) return *e;
  // Without this test an absent key would make read_window return 50 and overwrite the window
  // already in the request.
  if (find_member(params, "window") != nullptr) {
    KOVRA_TRY(r.window, read_window(params));
  }
  if (auto e = check_window(r.window)) return *e;
  return r;
}

JsonResult rolling::compute(const Request& r) {
  if (auto e = check_columns(r)) return *e;
  // The window must pass before the cast below, which would turn a negative value into a huge
  // unsigned one.
  if (auto e = check_window(r.window)) return *e;
  return rolling_of(static_cast<std::size_t>(r.window), r.profit_net,
                    [&r](std::size_t i) { return format_epoch_seconds(r.close_time[i]); });
}

namespace {

constexpr TypedRow<RollingOwned, rolling::Request> kRollingRows[] = {
    {"rolling.compute",
     "profit_net",
     read_rolling,
     rolling::compute,
     {},
     {.engine_name = "strategy.rolling_win_rate",
      .bench = {BenchClass::Linear, R"({"window": 50})"}},
     rolling_of_texts},
};

}  // namespace

std::span<const MethodEntry> rolling_method_rows() {
  // Static storage keeps the returned span valid after the call.
  static constexpr auto kEntries = method_entries<kRollingRows>();
  return kEntries;
}

}  // namespace kovra::compute
