// Strategy lifecycle: rolling per-trade Sharpe ratios and win rates over windows of trades, and the
// stage (incubating, growing, stable, decaying, dying) that the recent window shows against.
#include "analysis/lifecycle.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

struct Window {
  double mean = 0, sd = 0;
  std::size_t n = 0, wins = 0;
  double gross_win = 0, gross_loss = 0;
};

// Figures of the trades [begin, end) from prefix sums.
struct Prefix {
  // Entry i covers the first i trades, so each vector has one more entry than x and a range is a
  // single subtraction. For results 10, -5, 20, sum is 0, 10, 5, 25, and the last two trades give
  // 25 - 10 = 15.
  std::vector<double> sum, sq;
  std::vector<std::size_t> wins;
  explicit Prefix(const std::vector<double>& x)
      : sum(x.size() + 1), sq(x.size() + 1), wins(x.size() + 1) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      sum[i + 1] = sum[i] + x[i];
      sq[i + 1] = sq[i] + x[i] * x[i];
      // Only a result above zero is a win; break-even trades count in the length of the range but
      // not here.
      wins[i + 1] = wins[i] + (x[i] > 0);
    }
  }
  // Mean over sample standard deviation per trade, not annualised. NaN stands for no answer: fewer
  // than two trades or no spread.
  double sharpe(std::size_t b, std::size_t e) const {
    const double n = double(e - b);
    if (n < 2) return std::nan("");
    const double m = (sum[e] - sum[b]) / n;
    // For -5 and 20 the squares add up to 425 and the mean is 7.5, so the variance is (425 - 2 *
    // 56.25) / 1 = 312.5 and the ratio about 0.42. Rounding can push the difference slightly below
    // zero, hence the max before the square root.
    const double var = std::max(0.0, (sq[e] - sq[b] - n * m * m) / (n - 1));
    return var > 0 ? m / std::sqrt(var) : std::nan("");
  }
  // A fraction from 0 to 1, not a percentage.
  double win_rate(std::size_t b, std::size_t e) const {
    return e > b ? double(wins[e] - wins[b]) / double(e - b) : std::nan("");
  }
};

double profit_factor(const std::vector<double>& x, std::size_t b, std::size_t e) {
  double w = 0, l = 0;
  // Losses gather in l as a negative sum, which is why the return negates it; without a loss the
  // result is NaN.
  for (std::size_t i = b; i < e; ++i) (x[i] > 0 ? w : l) += x[i];
  return l < 0 ? w / -l : std::nan("");
}

std::string day_text(std::int64_t t) { return format_utc(t).substr(0, 10); }

}  // namespace

Json lifecycle(const store::TradeFrame& f, const LifecycleSettings& s) {
  const std::size_t n = f.size();
  if (n < kLifecycleMinTrades) {
    return {{"available", false},
            {"n_trades", n},
            {"lifecycle_stage", "unknown"},
            {"reason", "insufficient_trades"},
            {"message", "At least " + std::to_string(kLifecycleMinTrades) + " trades are needed"}};
  }
  const std::vector<double>& x = f.profit_net;
  const Prefix pre(x);

  // Sample points: evenly spaced, the last trade included.
  std::vector<std::size_t> points;
  const std::size_t count = std::min(n, kLifecycleMaxPoints);
  // Integer steps from the first trade to the last: 5 trades and 3 points give 0, 2, 4. With no
  // more trades than points, each trade is its own point. A single point is handled apart because
  // count - 1 would be zero.
  for (std::size_t k = 0; k < count; ++k)
    points.push_back(count == 1 ? n - 1 : (n - 1) * k / (count - 1));

  Json dates = Json::array(), cumulative = Json::array();
  for (std::size_t i : points) {
    dates.push_back(day_text(f.close_time[i]));
    cumulative.push_back(json_number(pre.sum[i + 1]));
  }
  Json sharpe = Json::object(), win_rate = Json::object();
  for (std::size_t w : s.windows) {
    Json sh = Json::array(), wr = Json::array();
    for (std::size_t i : points) {
      // Fewer than w trades lie behind this point. A null is pushed so that every series stays
      // aligned with dates.
      if (i + 1 < w) {
        sh.push_back(nullptr);
        wr.push_back(nullptr);
        continue;
      }
      sh.push_back(json_number(pre.sharpe(i + 1 - w, i + 1)));
      wr.push_back(json_number(pre.win_rate(i + 1 - w, i + 1)));
    }
    sharpe[std::to_string(w)] = std::move(sh);
    win_rate[std::to_string(w)] = std::move(wr);
  }

  // The recent window against the rolling history of the same window, every trade counted.
  const std::size_t w = std::min(s.windows[s.windows.size() / 2], n);
  const double recent = pre.sharpe(n - w, n);
  double m = 0, m2 = 0;
  std::size_t k = 0;
  // Running mean and squared deviations (Welford's method) over every window end, the recent
  // window included. Ratios of 1 and 3 give m = 2, m2 = 2 and a deviation of 1.41.
  for (std::size_t e = w; e <= n; ++e) {
    const double v = pre.sharpe(e - w, e);
    if (!std::isfinite(v)) continue;
    ++k;
    const double d = v - m;
    m += d / double(k);
    m2 += d * (v - m);
  }
  const double sd = k > 1 ? std::sqrt(m2 / double(k - 1)) : std::nan("");
  // The comparison with sd is false for NaN as well, so one usable window or a constant history
  // gives no z.
  const double z = sd > 0 && std::isfinite(recent) ? (recent - m) / sd : std::nan("");
  const double wr_recent = pre.win_rate(n - w, n), wr_full = pre.win_rate(0, n);
  const double pf_recent = profit_factor(x, n - w, n);
  const double full = pre.sharpe(0, n);

  std::string stage;
  Message reason{};
  const std::size_t largest = s.windows.back();
  // The order of the tests decides the stage. Too short a history comes first, whatever the
  // figures say; largest is the last window, so the windows must be ascending.
  if (n < std::max<std::size_t>(largest, 90)) {
    stage = "incubating";
    reason =
        message(MessageCode::LifecycleIncubating,
                "仅 " + std::to_string(n) + " 笔交易：历史太短，尚不能判断所处阶段", {{"n", n}});
  } else if (!std::isfinite(recent) || !std::isfinite(z)) {
    stage = "unknown";
    reason = message(MessageCode::LifecycleFlat, "近期结果波动不足，无法计算夏普比率");
  } else if (recent < 0 && z < -2) {
    stage = "dying";
    reason = message(MessageCode::LifecycleDying, "近期夏普为负，且低于历史均值超过 2 个标准差");
  } else if (z < -1 || recent <= 0) {
    stage = "decaying";
    reason = message(MessageCode::LifecycleDecaying, "近期夏普低于其历史区间");
  } else if (z > 1) {
    stage = "growing";
    reason = message(MessageCode::LifecycleGrowing, "近期夏普高于历史均值超过 1 个标准差");
  } else {
    stage = "stable";
    reason = message(MessageCode::LifecycleStable, "近期夏普处于历史均值 1 个标准差以内");
  }

  Json alerts = Json::array();
  // Alerts are judged apart from the stage, so an incubating strategy can have some too.
  auto alert = [&](const char* level, const Message& m) {
    alerts.push_back({{"level", level}, {"msg", m.text}, {"msg_code", message_json(m)}});
  };
  if (std::isfinite(z) && z < -2)
    alert("high",
          message(MessageCode::LifecycleAlertSharpe, "近期夏普低于历史均值超过 2 个标准差"));
  // A window without losses has no factor and raises nothing.
  if (std::isfinite(pf_recent) && pf_recent < 1.0)
    alert(pf_recent < 0.8 ? "high" : "medium",
          message(MessageCode::LifecycleAlertProfitFactor,
                  "近期盈利因子低于 1：最近 " + std::to_string(w) + " 笔交易整体亏损",
                  {{"window", w}}));
  // Both rates are fractions: 0.55 overall against 0.44 recently differs by 0.11 and raises the
  // alert.
  if (std::isfinite(wr_recent) && wr_full - wr_recent > 0.1)
    alert("medium",
          message(MessageCode::LifecycleAlertWinRate, "近期胜率比全部历史低 10 个百分点以上"));

  // When no window gave a finite ratio, k is 0 and the mean is passed as NaN, not as the 0 it
  // started from.
  return {{"available", true},
          {"n_trades", n},
          {"lifecycle_stage", stage},
          {"stage_reason", reason.text},
          {"stage_reason_code", message_json(reason)},
          {"windows", s.windows},
          {"current_metrics",
           {{"sharpe_recent", json_number(recent)},
            {"n_recent", w},
            {"window", w},
            {"win_rate_recent", json_number(wr_recent)},
            {"pf_recent", json_number(pf_recent)}}},
          {"historical_metrics",
           {{"sharpe_full", json_number(full)},
            {"sharpe_mean", json_number(k ? m : std::nan(""))},
            {"sharpe_std", json_number(sd)},
            {"z_score_sharpe", json_number(z)},
            {"win_rate_full", json_number(wr_full)}}},
          {"alerts", std::move(alerts)},
          {"rolling",
           {{"dates", std::move(dates)},
            {"sharpe", std::move(sharpe)},
            {"win_rate", std::move(win_rate)},
            {"cumulative_pnl", std::move(cumulative)}}}};
}

namespace {

constexpr std::int64_t kMaxLifecycleWindow = 10000;
// The error text in lifecycle_settings spells out this 5, so the two change together.
constexpr std::size_t kMaxLifecycleWindows = 5;

Result<LifecycleSettings> lifecycle_settings(const Json& p) {
  LifecycleSettings s;
  auto it = p.find("windows");
  // Missing or null windows keep the defaults.
  if (it == p.end() || it->is_null()) return s;
  if (!it->is_array() || it->empty() || it->size() > kMaxLifecycleWindows)
    return invalid_params("windows must be a list of 1 to 5 integers, or null");
  // The set sorts and removes repeats, which lifecycle relies on for its middle and largest
  // window: 50, 20, 50 becomes 20, 50.
  std::set<std::size_t> windows;
  for (const Json& w : *it) {
    // The type is tested first, so get is called only on integers; a ratio needs at least 2
    // trades.
    if (!w.is_number_integer() || w.get<std::int64_t>() < 2 ||
        w.get<std::int64_t>() > kMaxLifecycleWindow)
      return invalid_params("windows must hold integers from 2 to " +
                            std::to_string(kMaxLifecycleWindow));
    windows.insert(std::size_t(w.get<std::int64_t>()));
  }
  s.windows.assign(windows.begin(), windows.end());
  return s;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(lifecycle) {
  return {{"lifecycle.compute",
           methods::over_selection(lifecycle_settings,
                                   [](const AnalysisData& d, const LifecycleSettings& s)
                                       -> Result<Json> { return lifecycle(d.frame(), s); }),
           linear_bench()}};
}

}  // namespace kovra::engine::analysis
