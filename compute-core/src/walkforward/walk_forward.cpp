// "robustness.walk_forward_plus": consecutive segments of the trade sequence, each split into an
// in-sample and a following out-of-sample part, and the stability of the out-of-sample parts.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"
#include "kovra/readers.hpp"
#include "kovra/timestamps.hpp"
#include "kovra/walkforward_request.hpp"
#include "method_rows.hpp"
#include "metric_passes.hpp"
#include "typed_rows.hpp"
#include "walkforward/segment_readers.hpp"

namespace kovra::compute {
namespace wf = walkforward;
namespace {

// Cuts a profit series into equal consecutive segments, measures the earlier and later part of
// each, and reports how steady the later parts are. The JSON road reads its columns into
// WalkForwardOwned, and with_options adds the checked options; the typed entry takes a ready
// request and checks it whole. Both end in analysis_of, which turns down short series and
// otherwise calls segments_result. The indexing there relies on those checks: the ranges of
// n_segments and is_ratio, the ten trades per segment, and one time per trade.
constexpr std::size_t kMaxTimeBytes = 128;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SegmentMetrics {
  std::size_t trade_count = 0;
  double net_profit = 0.0, win_rate = 0.0, profit_factor = 0.0, expectancy = 0.0,
         max_drawdown_pct = 0.0, sharpe = 0.0;
};

// One pass feeds both the drawdown walk and the sums, and every slice starts again from the full
// balance. An empty slice gives all zeros. Profit factor is 0 when there is no losing trade, the
// same figure as for no gains, and sharpe is 0 for a single trade or a spread of zero. Gains of
// 300 against losses of -200 give a factor of 1.5.
SegmentMetrics walk_forward_metrics(std::span<const double> v, double balance) {
  SegmentMetrics m;
  const std::size_t n = v.size();
  if (n == 0) return m;
  // Equity as balance plus the running sum of the slice (from +0.0).
  DrawdownPctWalk drawdown(balance);
  double running = 0.0;
  PnlSums sums;
  for (const double x : v) {
    running += x;
    drawdown.point(running + balance);
    sums.add(x);
  }
  const double net = sums.net;
  const double nd = static_cast<double>(n);
  m.trade_count = n;
  m.net_profit = net;
  m.win_rate = static_cast<double>(sums.wins) / nd * 100.0;
  m.profit_factor = sums.losing > 0 && sums.losses != 0 ? sums.gains / std::fabs(sums.losses) : 0.0;
  m.expectancy = net / nd;
  const double s = sample_std_dev(v, net);
  m.sharpe = n != 1 && s > 0 ? (net / nd) / s : 0.0;
  m.max_drawdown_pct = drawdown.finish();
  return m;
}

// sharpe and trade_sharpe carry the same number; sharpe_basis states that it is per trade and not
// annualized, so a change to how it is computed has to touch all three.
Json metrics_json(const SegmentMetrics& m) {
  return Json{{"trade_count", m.trade_count},
              {"net_profit", json_f64(m.net_profit)},
              {"win_rate", json_f64(m.win_rate)},
              {"profit_factor", json_f64(m.profit_factor)},
              {"expectancy", json_f64(m.expectancy)},
              {"max_drawdown_pct", json_f64(m.max_drawdown_pct)},
              {"sharpe", json_f64(m.sharpe)},
              {"trade_sharpe", json_f64(m.sharpe)},
              {"sharpe_basis", "per_trade_unannualized"}};
}

constexpr const char* kMethodNote =
    "本分析是把单条交易序列按时间切成 IS/OOS 连续段做对比，IS 段并未做参数优化/拟合。因此 "
    "oos_efficiency(=OOS 期望/IS "
    "期望)衡量的是『时序一致性』，不是参数级 Walk-Forward 的过拟合稳健性；效率<1 "
    "表示后段走弱，可能来自行情变化或噪声。分段内 sharpe "
    "字段是逐笔均值/样本标准差（不年化），仅用于同口径分段比较。";

// Trade i's close time as its text: as given, or written from its Unix seconds.
std::string time_text(const wf::Request& r, std::size_t i) {
  // ISO text wins when both columns are there. Dereferencing the Unix column relies on
  // check_pairing, which refuses trades without either column and a column in use whose length
  // differs.
  return r.close_time_iso ? (*r.close_time_iso)[i] : format_epoch_seconds((*r.close_time_unix)[i]);
}

Json segments_result(const wf::Request& r) {
  const std::span<const double> p = r.profit_net;
  const std::size_t n = p.size(), k = static_cast<std::size_t>(r.n_segments);
  const std::size_t size = n / k;
  const bool anchored = r.mode == "anchored";
  const double b = r.initial_balance;
  // In-sample covers [is_from, split) and out-of-sample [split, end). The structured binding
  // further down goes by position, so moving a field here can change meanings without a compile
  // error.
  struct Segment {
    std::size_t start, end, split, is_from, is_len;
    SegmentMetrics is, oos;
  };
  // The segments' metrics are independent: computed side by side, then reported in order.
  const std::vector<Segment> parts = parallel_map(k, [&](std::size_t i) {
    Segment g;
    g.start = i * size;
    // The last segment also takes the remainder: 65 trades in 6 segments give five of 10 and a
    // last one of 15, from 50 to 65.
    g.end = i + 1 == k ? n : (i + 1) * size;
    // Truncation favours the later part: at a ratio of 0.7 a segment of 15 gives 10.5, so 10
    // in-sample trades and 5 after them. With at least 10 trades and a ratio from 0.1 to 0.9
    // neither part can be empty.
    g.is_len =
        static_cast<std::size_t>(std::trunc(static_cast<double>(g.end - g.start) * r.is_ratio));
    g.split = g.start + g.is_len;
    // Anchored in-sample parts grow from the first trade: in that same example the last one holds
    // trades 0 to 59, against 50 to 59 when rolling.
    g.is_from = anchored ? 0 : g.start;
    g.is = walk_forward_metrics(p.subspan(g.is_from, g.split - g.is_from), b);
    g.oos = walk_forward_metrics(p.subspan(g.split, g.end - g.split), b);
    return g;
  });
  Json segments = Json::array();
  std::vector<double> expectancies, win_rates, factors, overall;
  for (std::size_t i = 0; i < k; ++i) {
    const auto& [start, end, split, is_from, is_len, is, oos] = parts[i];
    overall.insert(overall.end(), p.begin() + static_cast<std::ptrdiff_t>(split),
                   p.begin() + static_cast<std::ptrdiff_t>(end));
    expectancies.push_back(oos.expectancy);
    win_rates.push_back(oos.win_rate);
    factors.push_back(oos.profit_factor);
    segments.push_back(
        {{"segment", i + 1},
         {"is_count", anchored ? split : is_len},
         {"oos_count", end - split},
         {"is_kpi", metrics_json(is)},
         {"oos_kpi", metrics_json(oos)},
         // The ratio whatever the training expectancy's sign; the page reads it as a share kept
         // only when training earned.
         {"oos_efficiency", json_f64(is.expectancy != 0 ? oos.expectancy / is.expectancy : 0.0)},
         {"is_start_time", time_text(r, is_from)},
         {"oos_start_time", split < n ? Json(time_text(r, split)) : Json(nullptr)},
         {"oos_end_time", time_text(r, end - 1)}});
  }
  const double expectancy_std = std_dev(expectancies, 1);
  // -0.0 is the neutral start for a floating-point sum: a sum of only -0.0 values keeps its sign,
  // where +0.0 would lose it.
  double sum = -0.0;
  for (const double a : expectancies) sum += a;
  const double mean = sum / static_cast<double>(k);
  // Around a mean of zero the spread has no relative size: no CV and no score.
  double cv = NAN, score = NAN;
  if (mean != 0) {
    // The absolute mean lets a steadily losing series score too: a mean of -50 with a deviation of
    // 20 gives cv 0.4 and score 60. A spread of 100 percent or more, or NaN, gives score 0.
    cv = expectancy_std / std::fabs(mean);
    const double spread = cv * 100.0;
    score = 100.0 - (std::isnan(spread) ? 100.0 : std::min(spread, 100.0));
  }
  return Json{{"available", true},
              {"mode", r.mode},
              {"n_segments", r.n_segments},
              {"is_ratio", json_f64(r.is_ratio)},
              {"segments", std::move(segments)},
              {"stability",
               {{"expectancy_mean", json_f64(mean)},
                {"expectancy_std", json_f64(expectancy_std)},
                {"expectancy_cv", json_f64(cv)},
                {"win_rate_std", json_f64(std_dev(win_rates, 1))},
                {"profit_factor_std", json_f64(std_dev(factors, 1))},
                {"consistency_score", json_f64(score)}}},
              {"overall_oos_kpi",
               overall.empty() ? Json::object() : metrics_json(walk_forward_metrics(overall, b))},
              {"method_note", kMethodNote}};
}

ComputeError keyed(std::string_view tmpl, std::string_view key) {
  return invalid_params_owned(fill_template(tmpl, {key}));
}

ComputeError time_fault(std::size_t i) {
  return invalid_params_owned(fill_template(
      "{}[{}] 最多允许 {} 字节", {"close_time_iso", uint_text(i), uint_text(kMaxTimeBytes)}));
}

// The element checks of times in memory; read_times bounds the count of what comes as JSON.
Check check_times(std::span<const std::string> c) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].size() > kMaxTimeBytes) return time_fault(i);
  return std::nullopt;
}

Check check_pairing(const wf::Request& r) {
  const bool unix_only = !r.close_time_iso && r.close_time_unix;
  if (!r.close_time_iso && !unix_only && !r.profit_net.empty())
    return invalid_params("profit_net 非空时 close_time_iso 不能缺失");
  // With neither column the count falls back to the profit length and passes; the check above
  // leaves that case only for an empty series. When both columns are given, the ISO one decides
  // and the Unix one is not read.
  const std::size_t times = r.close_time_iso ? r.close_time_iso->size()
                            : unix_only      ? r.close_time_unix->size()
                                             : r.profit_net.size();
  if (times != r.profit_net.size())
    return invalid_params("close_time_iso 长度必须与 profit_net 一致");
  return std::nullopt;
}

Check check_mode(const std::string& mode) {
  if (mode.size() > 16) return invalid_params("mode 最多允许 16 字节");
  if (mode != "rolling" && mode != "anchored")
    return invalid_params("mode 必须是 rolling 或 anchored");
  return std::nullopt;
}

// The range also guards later arithmetic: the cast to size_t needs a value that is not negative,
// and the division one that is not zero.
Check check_segments(std::int64_t k) {
  if (k >= 2 && k <= 100) return std::nullopt;
  return invalid_params_owned(fill_template("{} 必须在 {} 到 {} 之间", {"n_segments", "2", "100"}));
}

// Everything after the parameter checks.
Json analysis_of(const wf::Request& r) {
  if (r.profit_net.empty())
    return Json{{"available", false}, {"segments", Json::array()}, {"summary", Json::object()}};
  const std::size_t n = r.profit_net.size();
  // Ten trades per segment: 6 segments need 60, so 59 trades return the message and 60 give
  // segments of 10.
  const auto need = static_cast<std::size_t>(r.n_segments) * 10;
  if (n < need) {
    return Json{{"available", false},
                {"message", fill_template("样本太少（需要至少 {} 笔，当前 {}）",
                                          {uint_text(need), uint_text(n)})},
                {"segments", Json::array()},
                {"summary", Json::object()}};
  }
  return segments_result(r);
}

// The order decides which fault is reported when there are several, and it matches with_options. A
// rule added to one has to be added to the other, as the JSON road does not pass through here.
Check check_request(const wf::Request& r) {
  if (auto e = check_bounded_profit(r.profit_net)) return e;
  if (r.close_time_iso) {
    if (auto e = check_times(*r.close_time_iso)) return e;
  }
  if (auto e = check_pairing(r)) return e;
  if (auto e = check_mode(r.mode)) return e;
  if (auto e = check_segments(r.n_segments)) return e;
  if (auto e = check_f64_between("is_ratio", r.is_ratio, 0.1, 0.9)) return e;
  return check_f64_between("initial_balance", r.initial_balance, 1, 1e15);
}

// --- The JSON road ---

Result<std::optional<std::vector<std::string>>> read_times(const Json& params) {
  const Json* v = find_member(params, "close_time_iso");
  // Absent and null mean no column, while an empty array is a column of length zero and fails the
  // pairing check when there are trades.
  if (v == nullptr || v->is_null()) return std::optional<std::vector<std::string>>();
  if (!v->is_array()) return keyed("{} 必须为数组或 null", "close_time_iso");
  if (auto e = check_max_items("close_time_iso", v->size())) return *e;
  std::vector<std::string> out;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_string()) {
      return invalid_params_owned(
          fill_template("{}[{}] 必须是字符串", {"close_time_iso", uint_text(i)}));
    }
    if (e.get_ref<const std::string&>().size() > kMaxTimeBytes) return time_fault(i);
    out.push_back(e.get<std::string>());
  }
  return std::optional<std::vector<std::string>>(std::move(out));
}

struct WalkForwardOwned {
  std::vector<double> profit;
  std::optional<std::vector<std::string>> times;
};

Check read_walk_forward_plus(const Json& params, WalkForwardOwned& owned, wf::Request& r) {
  KOVRA_TRY(owned.profit, read_bounded_profit(params));
  KOVRA_TRY(owned.times, read_times(params));
  r.profit_net = owned.profit;
  // The span points into owned.times, so owned has to outlive the request and stay unchanged while
  // it is used.
  if (owned.times) r.close_time_iso = std::span<const std::string>(*owned.times);
  KOVRA_TRY(r, wf::with_options(std::move(r), params));
  return std::nullopt;
}

}  // namespace

Result<wf::Request> wf::with_options(Request r, const Json& params) {
  if (auto e = check_bounded_profit(r.profit_net)) return *e;
  if (r.close_time_iso) {
    if (auto e = check_times(*r.close_time_iso)) return *e;
  }
  if (auto e = check_pairing(r)) return *e;
  if (const Json* m = find_member(params, "mode"); m != nullptr) {
    if (!m->is_string()) return invalid_params("mode 必须是字符串");
    r.mode = m->get<std::string>();
  }
  // Runs even when mode is absent, since the value the request came with is then kept.
  if (auto e = check_mode(r.mode)) return *e;
  if (const Json* k = find_member(params, "n_segments"); k != nullptr) {
    auto whole = read_whole_number(*k);
    if (!whole) return keyed("{} 必须是整数", "n_segments");
    r.n_segments = *whole;
  }
  if (auto e = check_segments(r.n_segments)) return *e;
  KOVRA_TRY(r.is_ratio, param_f64_between(params, "is_ratio", r.is_ratio, 0.1, 0.9));
  KOVRA_TRY(r.initial_balance,
            param_f64_between(params, "initial_balance", r.initial_balance, 1, 1e15));
  return r;
}

JsonResult wf::walk_forward_plus(const Request& r) {
  if (auto e = check_request(r)) return *e;
  return analysis_of(r);
}

namespace {

// `read` makes the typed entry's checks, so the JSON road runs the analysis straight after it.
constexpr TypedRow<WalkForwardOwned, wf::Request> kWalkForwardRows[] = {
    {"robustness.walk_forward_plus",
     "profit_net",
     read_walk_forward_plus,
     wf::walk_forward_plus,
     {},
     {.bench = {BenchClass::Linear, R"({"mode": "rolling", "n_segments": 6, "is_ratio": 0.7})"}},
     run_of<analysis_of>},
};

}  // namespace

std::span<const MethodEntry> walkforward_method_rows() {
  // static keeps the table alive after the return, as the span only points to it.
  static constexpr auto kEntries = method_entries<kWalkForwardRows>();
  return kEntries;
}

}  // namespace kovra::compute
