// Q-Q plot, normality test, lift curve, streaks, win/loss transitions and the martingale check.
#include <algorithm>
#include <array>
#include <cmath>

#include "distribution_plus/moments.hpp"
#include "distribution_plus/sections.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "metric_passes.hpp"

namespace kovra::compute::distribution_plus {
namespace {

constexpr std::size_t kCurvePoints = 5000;
constexpr std::size_t kStreakListCap = 5000;

Json real_or_null(double x) { return json_f64(x); }

std::string join_parts(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += "，";
    out += parts[i];
  }
  return out;
}

constexpr const char* kConstantText = "常数序列没有分布方差，正态性检验无定义";
constexpr const char* kTooFewText = "样本少于 8 个，Jarque-Bera 渐近检验不可靠，未执行检验";

std::string normality_interpretation(bool ran, double p, double s, double k, const char* reason) {
  if (reason != nullptr && std::string_view(reason) == "constant_sample") return kConstantText;
  if (reason != nullptr && std::string_view(reason) == "too_few_samples") return kTooFewText;
  std::vector<std::string> parts;
  parts.emplace_back(ran && p >= 0.05 ? "未发现显著偏离正态" : "拒绝正态假设");
  if (std::fabs(s) > 1) parts.emplace_back(s > 0 ? "显著正偏" : "显著负偏");
  if (k > 3) {
    parts.emplace_back("肥尾（极端值风险较高）");
  } else if (k < -1) {
    parts.emplace_back("瘦尾");
  }
  return join_parts(parts);
}

// The streaks of one side as a count per length (lengths are whole numbers up to the trade count)
// and the first lengths in the order they occurred.
struct StreakTally {
  std::vector<std::uint64_t> per_length{0};
  // The first lengths, and a last slot that takes every one past the cap.
  std::vector<std::int64_t> first = std::vector<std::int64_t>(kStreakListCap + 1);
  std::uint64_t count = 0;

  // Records a streak of `length` when `ends` holds, without a branch the data would steer.
  void record(std::int64_t length, bool ends) {
    per_length[static_cast<std::size_t>(length)] += ends ? 1 : 0;
    first[std::min<std::uint64_t>(count, kStreakListCap)] = length;
    count += ends ? 1 : 0;
  }
  // Keeps room for a streak of `length` (the running length grows by one a trade).
  void reach(std::int64_t length) {
    if (static_cast<std::size_t>(length) >= per_length.size())
      per_length.resize(per_length.size() * 2);
  }

  std::int64_t shortest() const {
    std::size_t len = 1;
    while (per_length[len] == 0) ++len;
    return static_cast<std::int64_t>(len);
  }
  std::int64_t longest() const {
    std::size_t len = per_length.size() - 1;
    while (per_length[len] == 0) --len;
    return static_cast<std::int64_t>(len);
  }
  // The length at a rank of the lengths in ascending order.
  double at_rank(std::uint64_t rank) const {
    std::uint64_t below = 0;
    std::size_t len = 0;
    while (below + per_length[len] <= rank) below += per_length[len++];
    return static_cast<double>(len);
  }
  std::vector<std::int64_t> first_lengths() const {
    return {first.begin(), first.begin() + static_cast<std::ptrdiff_t>(
                                               std::min<std::uint64_t>(count, kStreakListCap))};
  }
};

// Histogram of streak lengths: one bin per length up to 1000, else 1000 integer-spaced bins.
Json streak_histogram(const StreakTally& streaks) {
  if (streaks.count == 0) return Json{{"counts", Json::array()}, {"edges", Json::array()}};
  const std::int64_t m = streaks.longest();
  std::vector<std::int64_t> edges;
  if (m <= 1000) {
    for (std::int64_t e = 1; e <= m + 1; ++e) edges.push_back(e);
  } else {
    for (std::int64_t d = 0; d <= 1000; ++d) {
      const std::int64_t e = m * d / 1000 + 1;
      if (edges.empty() || edges.back() != e) edges.push_back(e);
    }
  }
  // Every length 1..m lies in one bin [edges[b], edges[b + 1]).
  std::vector<std::uint64_t> counts(edges.size() - 1, 0);
  std::size_t b = 0;
  for (std::int64_t len = 1; len <= m; ++len) {
    while (len >= edges[b + 1]) ++b;
    counts[b] += streaks.per_length[static_cast<std::size_t>(len)];
  }
  return Json{{"counts", counts}, {"edges", edges}};
}

Json streak_stats(const StreakTally& streaks) {
  if (streaks.count == 0) return Json{{"count", 0}, {"max", 0}, {"mean", 0}, {"median", 0}};
  // The lengths sum to at most the trade count, so the sum of them as reals is this exact whole
  // number, in any order.
  std::uint64_t total = 0;
  for (std::size_t len = 0; len < streaks.per_length.size(); ++len)
    total += streaks.per_length[len] * len;
  const PercentileRanks median = percentile_ranks(streaks.count, 50);
  const double count = static_cast<double>(streaks.count);
  return Json{{"count", streaks.count},
              {"max", streaks.longest()},
              {"mean", rounded(static_cast<double>(total) / count, 2)},
              {"median", rounded(percentile_between(streaks.at_rank(median.lo),
                                                    streaks.at_rank(median.hi), median),
                                 1)},
              {"min", streaks.shortest()}};
}

Json cell(std::uint64_t count, double pct) {
  return Json{{"count", count}, {"pct", rounded(pct, 2)}};
}

}  // namespace

HugeBuffer<double> ascending_copy(std::span<const double> values) {
  // The values are NaN-free: the total order of the sort is the stable ascending order.
  return sorted_buffer(values);
}

Json rounded(double x, int digits) { return json_f64(round_away(x, digits)); }

std::vector<std::size_t> curve_point_indices(std::size_t n) {
  std::vector<std::size_t> out;
  if (n <= kCurvePoints) {
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = i;
    return out;
  }
  out.reserve(kCurvePoints);
  for (std::size_t j = 0; j < kCurvePoints; ++j) out.push_back(j * (n - 1) / (kCurvePoints - 1));
  return out;
}

Json build_qq_plot(const RankedSample& profits, const Moments& moments, const std::string& by) {
  const std::size_t n = profits.values.size();
  Json out{{"alpha", 0.05}, {"by", by}, {"n", n}, {"test_name", "jarque_bera"}};
  auto unavailable = [&](const char* reason) {
    out["test_available"] = false;
    out["statistic"] = nullptr;
    out["p_value"] = nullptr;
    out["reject_normality"] = nullptr;
    out["shapiro_p"] = 0.0;
    out["is_normal"] = false;
    out["unavailable_reason"] = reason;
  };
  if (n < 3) {
    out["theoretical"] = Json::array();
    out["sample"] = Json::array();
    unavailable(n == 0 ? "empty_sample" : "too_few_samples");
    return out;
  }
  const std::span<const double> sorted = profits.ascending;
  // The mean and deviation of the ascending copy: its own sums, in its order.
  double sum = 0.0;
  for (const double v : sorted) sum += v;
  const double mean = sum / static_cast<double>(n);
  double ss = 0.0;
  for (const double v : sorted) ss += (v - mean) * (v - mean);
  const double s = std::sqrt(ss / static_cast<double>(n - 1));
  const std::vector<std::size_t> points = curve_point_indices(n);
  Json theoretical = Json::array(), sample = Json::array();
  for (const std::size_t i : points) {
    theoretical.push_back(real_or_null(
        approx_normal_quantile((static_cast<double>(i) + 0.5) / static_cast<double>(n))));
    sample.push_back(s > 0 ? real_or_null((sorted[i] - mean) / s) : Json(0.0));
  }
  out["theoretical"] = std::move(theoretical);
  out["sample"] = std::move(sample);
  out["curve_points_truncated"] = n > kCurvePoints;
  if (s <= 1e-12) {
    unavailable("constant_sample");
  } else if (n < 8) {
    unavailable("too_few_samples");
  } else {
    const JarqueBera jb = jarque_bera(moments);
    out["test_available"] = true;
    out["statistic"] = real_or_null(jb.statistic);
    out["p_value"] = real_or_null(jb.p_value);
    out["reject_normality"] = jb.p_value < 0.05;
    out["is_normal"] = !(jb.p_value < 0.05);
    out["shapiro_p"] = real_or_null(jb.p_value);
    out["unavailable_reason"] = nullptr;
  }
  return out;
}

Json build_normality_test(const Moments& moments) {
  const std::size_t n = moments.n;
  const double s = moments.skewness, k = moments.excess_kurtosis;
  Json out{{"alpha", 0.05}, {"n", n}, {"shapiro_w", nullptr}, {"test_name", "jarque_bera"}};
  auto not_run = [&](const char* reason, std::string text, double skew, double kurt) {
    out["interpretation"] = std::move(text);
    out["is_normal"] = false;
    out["jarque_bera_statistic"] = nullptr;
    out["statistic"] = nullptr;
    out["p_value"] = nullptr;
    out["reject_normality"] = nullptr;
    out["shapiro_p"] = 0.0;
    out["skewness"] = rounded(skew, 4);
    out["kurtosis"] = rounded(kurt, 4);
    out["test_available"] = false;
    out["unavailable_reason"] = reason;
  };
  if (n < 8) {
    if (n == 0) {
      not_run("empty_sample", "样本为空，无法检验正态性", s, k);
    } else {
      not_run("too_few_samples", normality_interpretation(false, 0, s, k, "too_few_samples"), s, k);
    }
    return out;
  }
  if (moments.sd_sample <= 1e-12) {
    not_run("constant_sample", normality_interpretation(false, 0, 0, 0, "constant_sample"), 0.0,
            0.0);
    return out;
  }
  const JarqueBera jb = jarque_bera(moments);
  out["interpretation"] = normality_interpretation(true, jb.p_value, s, k, nullptr);
  out["is_normal"] = !(jb.p_value < 0.05);
  out["jarque_bera_statistic"] = rounded(jb.statistic, 4);
  out["statistic"] = rounded(jb.statistic, 4);
  out["p_value"] = rounded(jb.p_value, 4);
  out["reject_normality"] = jb.p_value < 0.05;
  out["shapiro_p"] = rounded(jb.p_value, 4);
  out["skewness"] = rounded(s, 4);
  out["kurtosis"] = rounded(k, 4);
  out["test_available"] = true;
  out["unavailable_reason"] = nullptr;
  return out;
}

double gini_of_ascending(std::span<const double> ascending) {
  const std::size_t n = ascending.size();
  // The absolute values sum to 0 only when every value is 0.
  if (n == 0 || (ascending.front() == 0.0 && ascending.back() == 0.0)) return 0.0;
  // The absolute values in ascending order, merged from the two ends of the ascending copy: the
  // negative values read backwards, then the others forwards. Equal absolute values are equal
  // doubles, so the order among them changes no sum.
  std::size_t neg = static_cast<std::size_t>(
      std::partition_point(ascending.begin(), ascending.end(), [](double v) { return v < 0.0; }) -
      ascending.begin());
  std::size_t pos = neg;
  double c = 0.0, sum_c = 0.0;
  auto add = [&](double a) {
    c += a;
    sum_c += c;
  };
  while (neg > 0 && pos < n) {
    const double from_neg = -ascending[neg - 1], from_pos = std::fabs(ascending[pos]);
    const bool take_neg = from_neg < from_pos;
    add(take_neg ? from_neg : from_pos);
    neg -= take_neg ? 1 : 0;
    pos += take_neg ? 0 : 1;
  }
  for (; neg > 0; --neg) add(-ascending[neg - 1]);
  for (; pos < n; ++pos) add(std::fabs(ascending[pos]));
  const double nd = static_cast<double>(n);
  return (nd + 1.0 - 2.0 * sum_c / c) / nd;
}

namespace {

constexpr std::array<int, 4> kTopShares{5, 10, 20, 50};

// The rank of the last trade in the best `share` percent: at least the first, at most the last.
std::size_t top_rank(int share, std::size_t n) {
  const auto k =
      static_cast<std::size_t>(static_cast<double>(share) * static_cast<double>(n) / 100.0);
  return std::clamp<std::size_t>(k, 1, n) - 1;
}

}  // namespace

LiftSums lift_sums(const RankedSample& profits) {
  const std::size_t n = profits.values.size();
  LiftSums out;
  if (n == 0) return out;
  // The running sums of the largest profits first (the ascending copy read from its end) are
  // kept only where the curve and the four contributions read them, and at the end (the total).
  out.ranks = curve_point_indices(n);
  for (const int share : kTopShares) out.ranks.push_back(top_rank(share, n));
  std::sort(out.ranks.begin(), out.ranks.end());
  out.ranks.erase(std::unique(out.ranks.begin(), out.ranks.end()), out.ranks.end());
  out.sums.resize(out.ranks.size());
  double run = 0.0;
  std::size_t i = 0;
  for (std::size_t k = 0; k < out.ranks.size(); ++k) {
    for (; i <= out.ranks[k]; ++i) {
      const double v = profits.ascending[n - 1 - i];
      run = i == 0 ? v : run + v;
    }
    out.sums[k] = run;
  }
  return out;
}

double LiftSums::at(std::size_t rank) const {
  return sums[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), rank) -
                                       ranks.begin())];
}

Json build_lift_curve(const RankedSample& profits, const LiftSums& sums, double gini) {
  const std::size_t n = profits.values.size();
  const Json empty{{"concentration_metrics", Json::object()},
                   {"cum_pct", Json::array()},
                   {"top_pct", Json::array()}};
  if (n == 0) return empty;
  const double nd = static_cast<double>(n);
  const double total = sums.at(n - 1);
  if (std::fabs(total) < 1e-9) return empty;
  Json top = Json::array(), cum_pct = Json::array();
  for (const std::size_t p : curve_point_indices(n)) {
    top.push_back(real_or_null((static_cast<double>(p) + 1.0) / nd * 100.0));
    cum_pct.push_back(real_or_null(sums.at(p) / total * 100.0));
  }
  Json metrics = Json::object();
  for (const int share : kTopShares) {
    metrics["top_" + std::to_string(share) + "_pct_contribution"] =
        rounded(sums.at(top_rank(share, n)) / total * 100.0, 2);
  }
  metrics["gini_coefficient"] = rounded(gini, 4);
  return Json{{"concentration_metrics", std::move(metrics)},
              {"cum_pct", std::move(cum_pct)},
              {"curve_points_truncated", n > kCurvePoints},
              {"top_pct", std::move(top)}};
}

Json build_streak_depth(std::span<const double> profits) {
  if (profits.empty()) {
    const Json empty_hist{{"counts", Json::array()}, {"edges", Json::array()}};
    return Json{{"loss_histogram", empty_hist},
                {"loss_streaks", Json::array()},
                {"stats", Json::object()},
                {"win_histogram", empty_hist},
                {"win_streaks", Json::array()}};
  }
  StreakTally wins, losses;
  std::int64_t w = 0, l = 0;
  for (const double x : profits) {
    // A win ends a running loss streak and a loss a running win streak; a zero changes nothing.
    // In arithmetic rather than branches, which would follow the data.
    const auto win = static_cast<std::int64_t>(x > 0), loss = static_cast<std::int64_t>(x < 0);
    losses.record(l, (win & static_cast<std::int64_t>(l > 0)) != 0);
    wins.record(w, (loss & static_cast<std::int64_t>(w > 0)) != 0);
    l = (l + loss) * (1 - win);
    w = (w + win) * (1 - loss);
    wins.reach(w);
    losses.reach(l);
  }
  wins.record(w, w > 0);
  losses.record(l, l > 0);
  return Json{
      {"loss_histogram", streak_histogram(losses)},
      {"loss_streaks", losses.first_lengths()},
      {"stats", {{"loss", streak_stats(losses)}, {"win", streak_stats(wins)}}},
      {"streak_series_truncated", wins.count > kStreakListCap || losses.count > kStreakListCap},
      {"win_histogram", streak_histogram(wins)},
      {"win_streaks", wins.first_lengths()}};
}

Json build_transition_matrix(std::span<const double> profits) {
  const std::size_t n = profits.size();
  if (n < 2) return Json{{"interpretation", "n/a"}, {"matrix", Json::object()}, {"n", n}};
  // Counted without branches: the labels of neighbours follow no pattern a predictor could learn.
  std::uint64_t ww = 0, wl = 0, lw = 0, ll = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const bool a = profits[k] >= 0, b = profits[k + 1] >= 0;
    ww += static_cast<std::uint64_t>(a & b);
    wl += static_cast<std::uint64_t>(a & !b);
    lw += static_cast<std::uint64_t>(!a & b);
    ll += static_cast<std::uint64_t>(!a & !b);
  }
  const std::uint64_t from_win = ww + wl, from_loss = lw + ll;
  auto pct = [](std::uint64_t part, std::uint64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) * 100.0 : 0.0;
  };
  const double pww = pct(ww, from_win), pwl = pct(wl, from_win);
  const double plw = pct(lw, from_loss), pll = pct(ll, from_loss);
  std::string verdict = "接近随机：前一笔结果对下一笔影响不大";
  if (pww > 60 && pll > 60) {
    verdict = "联赛依赖：胜后更容易胜，败后更容易败，市场条件影响显著";
  } else if (pww < 40 && pll < 40) {
    verdict = "交替依赖：胜后更容易败，均值回归特征";
  }
  return Json{{"from_loss_count", from_loss},
              {"from_win_count", from_win},
              {"interpretation", std::move(verdict)},
              {"matrix",
               {{"LL", cell(ll, pll)},
                {"LW", cell(lw, plw)},
                {"WL", cell(wl, pwl)},
                {"WW", cell(ww, pww)}}},
              {"n", from_win + from_loss}};
}

Json detect_martingale(std::span<const double> p, std::span<const double> q) {
  const std::size_t n = p.size();
  if (n == 0) return Json{{"detected", false}, {"n", 0}, {"patterns", Json::array()}, {"score", 0}};
  if (q.empty())
    return Json{{"detected", false}, {"message", "无手数数据"}, {"n", n}, {"score", 0}};
  const std::size_t m = std::min(n, q.size());
  if (m < 3) return Json{{"detected", false}, {"n", m}, {"score", 0}};
  std::uint64_t loss_count = 0, increases = 0;
  double ratio_sum = 0.0;
  for (std::size_t k = 0; k + 1 < m; ++k) {
    // Without branches: losses and increases follow no pattern a predictor could learn.
    const bool loss = p[k] < 0;
    const bool increase = loss & (q[k] > 0) & (q[k + 1] > q[k] * 1.2);
    loss_count += static_cast<std::uint64_t>(loss);
    increases += static_cast<std::uint64_t>(increase);
    ratio_sum += value_or_negative_zero(q[k + 1] / q[k], increase);
  }
  if (loss_count == 0) {
    return Json{{"detected", false}, {"loss_count", 0}, {"n", m}, {"score", 0}};
  }
  const double pct = static_cast<double>(increases) / static_cast<double>(loss_count) * 100.0;
  const double avg = increases > 0 ? ratio_sum / static_cast<double>(increases) : 1.0;
  const std::int64_t raw = saturating_i64(0.5 * avg * pct);
  return Json{
      {"avg_multiplier", rounded(avg, 2)},
      {"detected", raw >= 40},
      {"increase_ratio", rounded(pct, 1)},
      {"interpretation", raw >= 40 ? "检测到明显马丁格尔加仓模式" : "未检测到系统性马丁格尔行为"},
      {"loss_count", loss_count},
      {"loss_then_increase", increases},
      {"n", m},
      {"score", std::min<std::int64_t>(raw, 100)}};
}

}  // namespace kovra::compute::distribution_plus
