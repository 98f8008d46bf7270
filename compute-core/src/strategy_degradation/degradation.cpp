// "strategy_degradation.warning": the newest trades against the older ones through six signals
// with fixed thresholds, a score, a risk level, action items and the metrics of consecutive
// blocks for a trend chart.
#include <algorithm>
#include <array>
#include <cmath>

#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "kovra/strategy_degradation_request.hpp"
#include "method_rows.hpp"
#include "series_readers.hpp"
#include "strategy_degradation/window_metrics.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace sd = strategy_degradation;
namespace {

// Compares the newest trades with the older ones and reports whether results are getting worse.
// warning_of splits the profits in two, measures each part with sd::window_metrics, grades six
// signals and derives a score, a risk level and advice from them, while rolling_windows measures
// the whole series block by block. JSON arrives through read_warning and with_options, a typed
// request through sd::warning. Both validate before warning_of, which relies on a window size
// above zero.
constexpr std::size_t kMaxRollingItems = 18;

struct Signal {
  const char* key;
  const char* label;
  // `change` has no common unit: it is a relative decline, a plain difference or a ratio minus
  // one, depending on the signal.
  double baseline, recent, change;
  const char* status;
  const char* severity;
  const char* explanation;
};

// Rounding happens only here, after grading on the full values. A change of 0.35001 is written as
// 0.35 although it exceeded a limit of 0.35.
Json make_signal(const Signal& s) {
  return Json{{"key", s.key},
              {"label", s.label},
              {"baseline", json_f64(round_away(s.baseline, 4))},
              {"recent", json_f64(round_away(s.recent, 4))},
              {"change", json_f64(round_away(s.change, 4))},
              {"status", s.status},
              {"severity", s.severity},
              {"explanation", s.explanation}};
}

// A written figure read back: a null (not finite) reads as 0.
double written(double x) { return std::isfinite(x) ? x : 0.0; }

// The share of the baseline that was lost; an improvement gives 0. From 20 to 12 is 8 / 20 = 0.4,
// and from -10 to -15 is 5 / 10 = 0.5, as the divisor is the magnitude. A baseline near zero
// allows no ratio, so a fall from it counts as a full loss of 1.
double relative_decline(double b, double r) {
  if (std::fabs(b) < 1e-9) return b > r ? 1.0 : 0.0;
  return std::max(b - r, 0.0) / std::fabs(b);
}

// Status and severity of a signal from its two conditions.
void grade(Signal& s, bool decaying, bool watch, bool critical = false) {
  // Decaying outranks watch, and `critical` has an effect only together with decaying.
  if (decaying) {
    s.status = "decaying";
    s.severity = critical ? "critical" : "high";
  } else if (watch) {
    s.status = "watch";
    s.severity = "medium";
  } else {
    s.status = "ok";
    s.severity = "info";
  }
}

// Each block below fills one entry by position, so the order of the initialiser and the indexes
// must change together. The empty status and severity are replaced by grade().
std::array<Signal, 6> signals_of(const sd::WindowMetrics& base, const sd::WindowMetrics& recent) {
  std::array<Signal, 6> out{{
      {"expectancy", "期望值", 0, 0, 0, "", "", "近期每笔交易期望相比基准明显走弱。"},
      {"win_rate", "胜率", 0, 0, 0, "", "", "近期胜率下降，可能代表入场质量或市场环境变化。"},
      {"profit_factor", "利润因子", 0, 0, 0, "", "",
       "亏损吞噬盈利的速度变快，需检查成本、止损和行情适配。"},
      {"drawdown", "最大回撤", 0, 0, 0, "", "", "近期回撤深度相对历史基准扩大。"},
      {"loss_streak", "连亏长度", 0, 0, 0, "", "", "连亏段变长，策略可能遇到不适配行情。"},
      {"frequency", "交易频率", 0, 0, 0, "", "",
       "交易频率偏离历史节奏，可能是过度交易或信号枯竭。"},
  }};
  {
    Signal& s = out[0];
    s.baseline = written(base.expectancy);
    s.recent = written(recent.expectancy);
    s.change = relative_decline(s.baseline, s.recent);
    // Decaying needs a negative recent value. From 20 to -5 the change is 25 / 20 = 1.25, which is
    // critical; from 20 to 12 it is 0.4, which is only watch.
    grade(s, s.recent < 0 && (s.baseline > 0 || s.change > 0.35), s.change > 0.35, s.change > 0.7);
  }
  {
    Signal& s = out[1];
    s.baseline = written(base.win_rate);
    s.recent = written(recent.win_rate);
    // An absolute difference, unlike the relative decline above: from 0.55 to 0.40 is 0.15, which
    // is watch.
    s.change = s.baseline - s.recent;
    grade(s, s.change >= 0.18, s.change >= 0.10);
  }
  {
    Signal& s = out[2];
    // The cap keeps a very high baseline from making a good recent factor look like a collapse: 40
    // and 8 become 10 and 8, a decline of 0.2, which is ok.
    s.baseline = std::min(written(base.profit_factor), 10.0);
    s.recent = std::min(written(recent.profit_factor), 10.0);
    s.change = relative_decline(s.baseline, s.recent);
    grade(s, s.baseline >= 1.2 && s.recent<1.0, s.change> 0.35);
  }
  {
    Signal& s = out[3];
    s.baseline = written(base.max_drawdown_pct);
    s.recent = written(recent.max_drawdown_pct);
    // Without a baseline drawdown there is nothing to divide by: a recent drawdown then counts as
    // a ratio of 999, and none as 1, meaning no change.
    const double ratio = s.baseline > 0 ? s.recent / s.baseline : (s.recent > 0 ? 999.0 : 1.0);
    s.change = ratio - 1.0;
    // A recent drawdown of 0.15 is decaying whatever the baseline. From 0.10 to 0.13 the ratio is
    // 1.3, which is watch.
    grade(s, s.recent >= 0.15 || ratio >= 1.8, ratio >= 1.25 && s.recent >= 0.03);
  }
  {
    Signal& s = out[4];
    s.baseline = static_cast<double>(base.max_loss_streak);
    s.recent = static_cast<double>(recent.max_loss_streak);
    s.change = s.recent - s.baseline;
    // Short baselines use a fixed limit of 8, longer ones a margin of 3. From 5 to 7 is watch
    // through the change of 2, while 5 to 8 and 6 to 9 are decaying.
    const bool decaying = s.baseline < 6 ? s.recent >= 8 : s.recent >= s.baseline + 3;
    grade(s, decaying, s.change >= 2);
  }
  {
    Signal& s = out[5];
    s.baseline = static_cast<double>(base.trade_count);
    s.recent = static_cast<double>(recent.trade_count);
    // The baseline part holds at least half of the trades, so the divisor is not zero.
    s.change = std::fabs(s.recent - s.baseline) / s.baseline;
    // Passing false means this signal goes no further than watch, in either direction.
    grade(s, false, s.change >= 0.75);
  }
  return out;
}

// Compared as text, since == on two char pointers would compare addresses.
bool is_ok(const Signal& s) { return std::string_view(s.status) == "ok"; }

// One critical and two medium signals cost 30 + 12 + 12 = 54 and leave a score of 46.
std::int64_t signal_penalty(const std::array<Signal, 6>& signals) {
  std::int64_t penalty = 0;
  for (const Signal& s : signals) {
    if (is_ok(s)) continue;
    const std::string_view sev = s.severity;
    penalty += sev == "critical" ? 30 : sev == "high" ? 22 : sev == "medium" ? 12 : 0;
  }
  return penalty;
}

// The rules run from worst to mildest and the first match wins. Two high signals cost 44 and leave
// 56, which is not below 45, so the count of high signals is what makes that a warning. A lone
// watch leaves 88 and is caught by the last test.
const char* risk_level_of(const std::array<Signal, 6>& signals, std::int64_t score) {
  std::size_t high = 0;
  bool critical = false, watch = false;
  for (const Signal& s : signals) {
    critical |= std::string_view(s.severity) == "critical";
    high += std::string_view(s.severity) == "high" ? 1 : 0;
    watch |= std::string_view(s.status) == "watch";
  }
  if (critical) return "critical";
  if (score < 45) return "warning";
  if (high >= 2) return "warning";
  if (score < 75) return "watch";
  if (watch) return "watch";
  return "normal";
}

Json degradation_action_items(std::string_view risk_level, const std::array<Signal, 6>& signals) {
  if (risk_level == "normal")
    return Json::array({"当前没有明显退化证据，继续按固定窗口跟踪即可。"});
  Json items = Json::array({"把最近窗口单独回测，不要和历史高光期混在一起判断。"});
  // Finds signals by key, so a key renamed in signals_of must be renamed in these lists as well.
  auto any_of = [&](std::initializer_list<std::string_view> keys) {
    for (const Signal& s : signals)
      if (!is_ok(s) && std::find(keys.begin(), keys.end(), s.key) != keys.end()) return true;
    return false;
  };
  if (any_of({"expectancy", "profit_factor"}))
    items.push_back("暂停加仓或扩容，先确认近期负期望是否来自点差、滑点、行情结构变化。");
  if (any_of({"drawdown", "loss_streak"}))
    items.push_back("降低单笔风险或启用冷却期，直到最近窗口恢复到基准风险范围。");
  if (any_of({"frequency"}))
    items.push_back("检查信号数量变化，确认不是参数漂移、过度交易或交易机会枯竭。");
  return items;
}

// Blocks of w trades from the first, each on the equity where the previous one ended; only the
// last items are written.
Json rolling_windows(std::span<const double> p, double balance, std::size_t w) {
  // Rounds up so that leftover trades form a shorter last block: 45 trades in blocks of 20 give 3
  // blocks, the last with 5.
  const std::size_t blocks = (p.size() + w - 1) / w;
  // The comparison comes first because the subtraction is unsigned and would wrap. With 25 blocks
  // the first 7 are skipped.
  const std::size_t first_kept = blocks > kMaxRollingItems ? blocks - kMaxRollingItems : 0;
  Json items = Json::array();
  double running = 0.0;
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t from = b * w, to = std::min(p.size(), from + w);
    const std::span<const double> block = p.subspan(from, to - from);
    if (b < first_kept) {
      // Only the block's sum carries into the next block's starting equity.
      double sum = 0.0;
      for (const double x : block) sum += x;
      running += sum;
      continue;
    }
    // `running` holds the profit of the earlier blocks only, so it must be updated after this
    // call. A balance of 10000 and earlier profits of 500 start the block at 10500.
    const sd::WindowMetrics m = sd::window_metrics(block, balance + running);
    running += m.sum;
    // The index counts skipped blocks too: with 25 blocks the first one written has index 8.
    Json item{{"index", b + 1},
              {"expectancy", json_f64(m.expectancy)},
              {"win_rate", json_f64(m.win_rate)},
              {"profit_factor", json_f64(m.profit_factor)},
              {"net_profit", json_f64(m.net_profit)}};
    sd::write_max_drawdown_pct(m, item);
    items.push_back(std::move(item));
  }
  return items;
}

Json no_trades() {
  return Json{{"available", false}, {"message", "没有交易数据"}, {"reason", "no_trades"}};
}

Json warning_of(const sd::Request& r) {
  const std::span<const double> p = r.profit_net;
  const std::size_t n = p.size(), w = r.window_trades;
  // Two full windows are required so that both parts of the split below get at least w trades.
  if (n < 2 * w) {
    return Json{{"available", false},
                {"reason", "not_enough_trades"},
                {"message", fill_template("至少需要 {} 笔交易才能做退化预警，当前 {} 笔。",
                                          {uint_text(2 * w), uint_text(n)})},
                {"trade_count", n}};
  }
  // Capped at half of the trades, so the baseline is never the shorter part. With 100 trades,
  // windows of 20 and 3 recent windows, 60 is cut to 50.
  const std::size_t recent_len = std::min<std::size_t>(w * r.recent_windows, n / 2);
  const std::size_t base_len = n - recent_len;
  const sd::WindowMetrics base = sd::window_metrics(p.first(base_len), r.initial_balance);
  // The recent part starts from the equity the baseline ended with, not from the initial balance.
  const sd::WindowMetrics recent =
      sd::window_metrics(p.last(recent_len), r.initial_balance + base.sum);
  const std::array<Signal, 6> signals = signals_of(base, recent);
  // The lower limit is reachable: one critical, four high and one medium signal cost 30 + 88 + 12
  // = 130.
  const std::int64_t score = std::clamp<std::int64_t>(100 - signal_penalty(signals), 0, 100);
  const char* risk = risk_level_of(signals, score);
  Json signal_list = Json::array();
  for (const Signal& s : signals) signal_list.push_back(make_signal(s));
  return Json{{"available", true},
              {"risk_level", risk},
              {"score", score},
              {"trade_count", n},
              {"baseline", sd::window_metrics_json(base)},
              {"recent", sd::window_metrics_json(recent)},
              {"signals", std::move(signal_list)},
              {"rolling_windows", rolling_windows(p, r.initial_balance, w)},
              {"action_items", degradation_action_items(risk, signals)},
              {"window_trades", w},
              {"recent_trade_count", recent_len}};
}

// NaN, infinities and fractions get the whole-number message, and only whole values reach the
// range test, whose ends are inclusive.
Check check_whole_between(std::string_view key, double x, double min, double max) {
  if (!std::isfinite(x) || std::trunc(x) != x)
    return invalid_params_owned(fill_template("{} 必须是整数", {key}));
  if (x < min || x > max) {
    return invalid_params_owned(
        fill_template("{} 必须在 {}..{}", {key, num_text(min), num_text(max)}));
  }
  return std::nullopt;
}

Result<std::uint64_t> param_u64_between(const Json& params, std::string_view key, std::uint64_t def,
                                        std::uint64_t min, std::uint64_t max) {
  const Json* v = find_member(params, key);
  // Only an absent member takes the default, which is returned without a range check. A null
  // present in the JSON reads as NaN and is refused below.
  if (v == nullptr) return def;
  const auto x = value_as_f64(*v);
  if (!x) return invalid_params_owned(fill_template("{} 必须是整数", {key}));
  // Checked as a real, so a huge whole number such as 1e300 meets the range rule, not a cast.
  if (auto e = check_whole_between(key, *x, static_cast<double>(min), static_cast<double>(max)))
    return *e;
  // The value is whole and within min..max by now, so the cast drops nothing.
  return static_cast<std::uint64_t>(*x);
}

Check check_balance(double x) {
  // Needed first, because NaN would pass both comparisons of the range test.
  if (!std::isfinite(x)) return invalid_params("initial_balance 必须是有限数字");
  if (x < 1 || x > 1e15) return invalid_params("initial_balance 必须在 1..1000000000000000");
  return std::nullopt;
}

Check check_counts(const sd::Request& r) {
  // The counts are converted to reals so that typed and JSON requests share one rule and one
  // wording.
  if (auto e = check_whole_between("window_trades", static_cast<double>(r.window_trades), 10, 200))
    return e;
  return check_whole_between("recent_windows", static_cast<double>(r.recent_windows), 1, 8);
}

// The two rules differ only in the item limit: one million for JSON, none for a typed column.
constexpr FiniteArrayRule kJsonRule{.max_items = 1000000, .not_array = "{} 必须是数组"};
constexpr FiniteArrayRule kTypedRule{.max_items = SIZE_MAX, .not_array = "{} 必须是数组"};

struct DegradationOwned {
  std::vector<double> profits;
};

// Without trades the request stays empty, which reads as the answer of no trades.
Check read_warning(const Json& params, DegradationOwned& owned, sd::Request& r) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  // Leaves before the options are read, so a wrong option goes unreported when there are no
  // trades.
  if (find_member(params, "profit_net") == nullptr) return std::nullopt;
  KOVRA_TRY(owned.profits, read_finite_array(params, "profit_net", kJsonRule));
  if (owned.profits.empty()) return std::nullopt;
  r.profit_net = owned.profits;
  KOVRA_TRY(r, sd::with_options(std::move(r), params));
  return std::nullopt;
}

JsonResult read_warning_run(const sd::Request& r) {
  return r.profit_net.empty() ? no_trades() : warning_of(r);
}

}  // namespace

// The values already in `r` serve as defaults, so a member absent from params leaves the caller's
// setting in place. The profits are held to the JSON item limit here, and an empty series returns
// before the options are looked at.
Result<sd::Request> sd::with_options(Request r, const Json& params) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  if (auto e = check_finite_array("profit_net", r.profit_net, kJsonRule)) return *e;
  if (r.profit_net.empty()) return r;
  KOVRA_TRY(r.initial_balance,
            param_f64_bounded(params, "initial_balance", r.initial_balance, 1, 1e15));
  KOVRA_TRY(r.window_trades, param_u64_between(params, "window_trades", r.window_trades, 10, 200));
  KOVRA_TRY(r.recent_windows, param_u64_between(params, "recent_windows", r.recent_windows, 1, 8));
  return r;
}

JsonResult sd::warning(const Request& r) {
  if (auto e = check_finite_array("profit_net", r.profit_net, kTypedRule)) return *e;
  // Answered ahead of the balance and count checks, which gives an empty typed request the same
  // result as an empty JSON one.
  if (r.profit_net.empty()) return no_trades();
  if (auto e = check_balance(r.initial_balance)) return *e;
  if (auto e = check_counts(r)) return *e;
  return warning_of(r);
}

namespace {

// `read` makes the typed entry's checks, so the JSON road runs the analysis straight after it.
constexpr TypedRow<DegradationOwned, sd::Request> kDegradationRows[] = {
    {"strategy_degradation.warning",
     "profit_net",
     read_warning,
     sd::warning,
     {},
     {.always_engine = true, .engine_name = "strategy_meta.degradation_warning"},
     run_of<read_warning_run>},
};

}  // namespace

std::span<const MethodEntry> strategy_degradation_method_rows() {
  // Static, so the span returned from it stays valid after the call.
  static constexpr auto kEntries = method_entries<kDegradationRows>();
  return kEntries;
}

}  // namespace kovra::compute
