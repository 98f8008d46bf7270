// Stop-loss and take-profit diagnostics, the excursion scatter and the stop-loss replay.
#include <algorithm>
#include <cmath>

#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "kovra/readers.hpp"
#include "mfe_mae.hpp"

namespace kovra::compute {
namespace {

// The scatter keeps the first 5000 pairs and drops the rest, while the replay limits below refuse
// the request.
constexpr std::size_t kMaxScatterPoints = 5000;
constexpr std::size_t kMaxReplayDistances = 200;
// Held as a double because trades times distances is multiplied in doubles, where the product
// cannot wrap.
constexpr double kMaxReplayWork = 20000000.0;

Json r4(double x) { return json_f64(round4_away(x)); }
Json r2(double x) { return json_f64(round2_away(x)); }

// Yields the distances in the order given, with later repeats removed: [20, 10, 20] becomes {20,
// 10}. The first bad entry fails the whole request and is named by its index in the list as sent.
Result<std::vector<double>> read_replay_distances(const Json& params) {
  const Json* v = find_member(params, "sl_pips_test");
  if (v == nullptr) return std::vector<double>{10, 20, 30, 50, 100};
  if (!v->is_array()) return invalid_params("sl_pips_test 必须是数组");
  if (v->empty()) return invalid_params("sl_pips_test 不能为空");
  // Counts the entries as sent, before repeats are removed, so 201 equal values are refused too.
  if (v->size() > kMaxReplayDistances) {
    return invalid_params_owned(
        fill_template("sl_pips_test 最多允许 {} 项", {uint_text(kMaxReplayDistances)}));
  }
  std::vector<double> out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto x = value_as_f64((*v)[i]);
    if (!x)
      return invalid_params_owned(fill_template("sl_pips_test[{}] 必须是数字", {uint_text(i)}));
    if (!(std::isfinite(*x) && *x >= 0.01 && *x <= 1e9)) {
      return invalid_params_owned(
          fill_template("sl_pips_test[{}] 必须在 0.01..1000000000", {uint_text(i)}));
    }
    // The comparison is exact, so 20 and 20.0001 both stay. The linear search is affordable
    // because the list holds at most 200 entries.
    if (std::find(out.begin(), out.end(), *x) == out.end()) out.push_back(*x);
  }
  return out;
}

}  // namespace

// Compares magnitudes, so either list may carry signed values. Both percentages are shares of all
// n pairs.
Json stop_loss_diagnostics(std::span<const double> mae, std::span<const double> sl) {
  const std::size_t n = std::min(mae.size(), sl.size());
  if (n == 0) return Json{{"available", false}, {"message", "缺少 MAE 或 SL 数据"}};
  std::size_t over = 0, near = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s = std::fabs(sl[i]);
    // A stop of practically zero adds to neither count but stays in n. With one such pair and one
    // pair over its stop, the share over is 50%.
    if (s < 1e-9) continue;
    const double m = std::fabs(mae[i]);
    // Each trade over its stop is also near it, so near is never below over. With a stop of 20, an
    // excursion of 19 is near only (19 > 18), 20 is still only near, and 21 counts in both.
    over += m > s ? 1 : 0;
    near += m > 0.9 * s ? 1 : 0;
  }
  const double over_pct = static_cast<double>(over) / static_cast<double>(n) * 100.0;
  const double near_pct = static_cast<double>(near) / static_cast<double>(n) * 100.0;
  const char* diagnosis = over_pct > 30 ? "止损过紧" : (over_pct < 10 ? "止损合理" : "止损偏紧");
  const char* advice =
      over_pct > 30 ? "建议放宽 SL：超过 30% 的交易触及或越过止损线" : "止损分布健康";
  return Json{{"advice", advice},       {"available", true},
              {"diagnosis", diagnosis}, {"n", n},
              {"near_sl_count", near},  {"near_sl_pct", r2(near_pct)},
              {"over_sl_count", over},  {"over_sl_pct", r2(over_pct)}};
}

// Only trades with pips above zero enter the sums, and the averages divide by their number, not by
// n. Having no pairs and having no winners give different messages.
Json take_profit_diagnostics(std::span<const double> mfe, std::span<const double> pips) {
  const std::size_t n = std::min(mfe.size(), pips.size());
  if (n == 0) return Json{{"available", false}, {"message", "缺少 MFE"}};
  std::vector<double> missed;
  // Negative zero is the neutral start of a floating-point sum: adding a first term of -0.0 keeps
  // its sign, which a start of 0.0 would lose.
  double mfe_sum = -0.0, pips_sum = -0.0, missed_sum = -0.0, capture_sum = -0.0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!(pips[i] > 0)) continue;
    // Not clamped: a trade closed above its recorded excursion gives a negative value, which
    // lowers the average and the median.
    const double gone = mfe[i] - pips[i];
    // An excursion of 40 closed at 10 gives 25. Closing at 10 with an excursion of 8 would give
    // 125 and is held at 100. An excursion of zero or less is replaced by 1 to avoid dividing by
    // it.
    const double capture = std::clamp(pips[i] / (mfe[i] > 0 ? mfe[i] : 1.0) * 100.0, 0.0, 100.0);
    missed.push_back(gone);
    mfe_sum += mfe[i];
    pips_sum += pips[i];
    missed_sum += gone;
    capture_sum += capture;
  }
  if (missed.empty()) return Json{{"available", false}, {"message", "无盈利交易"}};
  const double w = static_cast<double>(missed.size());
  // The mean of the per-trade rates, not the ratio of the sums, so small trades weigh as much as
  // large ones: 10 of 10 and 10 of 100 give (100 + 10) / 2 = 55, where the sums would give about
  // 18.
  const double rate = capture_sum / w;
  const char* diagnosis = rate > 70 ? "止盈合理" : (rate < 40 ? "止盈过早" : "止盈偏早");
  std::string advice = rate < 50
                           ? fill_template("平均只捕获了 {}% 的潜在利润，建议拉长止盈或加移动止损",
                                           {num_text_fixed(rate, 0)})
                           : "盈利捕获率良好";
  // sorted_percentile needs ascending input.
  std::vector<double> sorted_missed = missed;
  std::sort(sorted_missed.begin(), sorted_missed.end());
  return Json{{"advice", std::move(advice)},
              {"available", true},
              {"avg_actual_winners", r4(pips_sum / w)},
              {"avg_mfe_winners", r4(mfe_sum / w)},
              {"avg_missed_pips", r4(missed_sum / w)},
              {"capture_rate_pct", r2(rate)},
              {"diagnosis", diagnosis},
              {"median_missed_pips", r4(sorted_percentile(sorted_missed, 50))},
              {"n_winners", missed.size()}};
}

// Pairs keep their input order. A result of exactly zero is labelled a loss, in line with the
// winner test used elsewhere here.
Json excursion_scatter(std::span<const double> mfe, std::span<const double> pips) {
  const std::size_t n = std::min({mfe.size(), pips.size(), kMaxScatterPoints});
  Json points = Json::array();
  for (std::size_t i = 0; i < n; ++i) {
    points.push_back(
        Json{{"actual", r4(pips[i])}, {"mfe", r4(mfe[i])}, {"side", pips[i] > 0 ? "win" : "loss"}});
  }
  return Json{{"points", std::move(points)}};
}

JsonResult stop_loss_replay(std::span<const double> mae, std::span<const double> pips,
                            const Json& params) {
  KOVRA_TRY(auto distances, read_replay_distances(params));
  // Only a caller's own distances are checked; the five defaults are exempt. The longer list is
  // measured although the replay walks the common prefix, so the refusal can come before the
  // answer for an empty list. 200 distances with 100,000 trades reach the limit exactly and pass.
  if (find_member(params, "sl_pips_test") != nullptr) {
    const double work = static_cast<double>(std::max(mae.size(), pips.size())) *
                        static_cast<double>(distances.size());
    if (work > kMaxReplayWork) {
      return work_refusal("交易笔数 × SL 阈值数量过大；请缩小分析范围或减少阈值",
                          "core.work.stop_replay",
                          {{"trades", std::max(mae.size(), pips.size())},
                           {"thresholds", distances.size()},
                           {"limit", static_cast<std::uint64_t>(kMaxReplayWork)}});
    }
  }
  const std::size_t n = std::min(mae.size(), pips.size());
  if (n == 0) return Json{{"available", false}, {"message", "缺少 MAE"}};
  double baseline = -0.0;
  for (std::size_t i = 0; i < n; ++i) baseline += pips[i];
  Json results = Json::array();
  for (double x : distances) {
    double total = 0.0;
    std::size_t wins = 0, stopped = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // A stopped trade loses exactly x, whatever its real result, and an excursion equal to x is
      // not stopped. With an excursion of 25 and a result of 40, x = 20 books -20 and x = 30 books
      // +40; the deltas are -60 and 0.
      if (std::fabs(mae[i]) > x) {
        ++stopped;
        total -= x;
      } else {
        total += pips[i];
        wins += pips[i] > 0 ? 1 : 0;
      }
    }
    results.push_back(
        Json{{"delta", r4(total - baseline)},
             {"sl_pips", json_f64(x)},
             {"stopped_count", stopped},
             {"total_pips", r4(total)},
             {"win_count", wins},
             {"win_rate", r2(static_cast<double>(wins) / static_cast<double>(n) * 100.0)}});
  }
  return Json{
      {"available", true}, {"baseline_total_pips", r4(baseline)}, {"results", std::move(results)}};
}

}  // namespace kovra::compute
