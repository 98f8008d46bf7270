// Stop loss and take profit from the distribution of the losses and wins per lot, and the curve
// of replayed totals over a range of stop-loss caps.
#include "coach/coach_analyses.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::coach {
namespace {

// Sent with the analyze_optimal_sl answer because the replay only clips losses that were observed.
// A tighter stop would also have closed some trades that later recovered, and that cost is not in
// the numbers.
constexpr const char* kSlCaveat =
    "样本内回溯：仅把已观测亏损单的每手亏损截断到该 "
    "cap，未建模『更紧止损会把中途回本的盈利单提前止损』"
    "(无 MFE/MAE 路径)，因此『预计改善』偏乐观，仅供复盘参考。";

// The reason a per-lot analysis cannot run before it looks at the values, if any.
const char* per_lot_gap(std::span<const double> profits, std::span<const double> lots) {
  // Emptiness is tested first, so two empty lists give "no_data". Five profits with four lots give
  // "missing_lots", since the per-lot results need one lot size for each profit.
  if (profits.empty()) return "no_data";
  if (lots.size() != profits.size()) return "missing_lots";
  // A null pointer means the analysis may go on; the callers test it directly in their if.
  return nullptr;
}

}  // namespace

// Takes the percentiles of the loss per lot, replays the history once for each of three caps, and
// recommends P75. Each gain is the replayed total minus the total as traded.
Json analyze_optimal_sl(std::span<const double> p, std::span<const double> lots) {
  if (const char* reason = per_lot_gap(p, lots)) return unavailable(reason);
  const PerLot per_lot(p, lots);
  std::vector<double> losses = per_lot.losses();
  // Nine losers are refused and ten pass, so the percentiles below never see an empty list.
  if (losses.size() < 10) return unavailable("too_few_losers");
  const double qs[] = {25, 50, 75, 90};
  // The percentiles are selected inside losses itself, so its order should not be relied on from
  // here on. Only its size is read below.
  const std::vector<double> at = percentiles_in_place(losses, qs);
  const double p25 = at[0], p50 = at[1], p75 = at[2], p90 = at[3];
  const double total = historical_total(p);
  Json simulations = Json::array();
  const char* labels[] = {"P50 (中位数)", "P75 (建议)", "P90 (宽松)"};
  // Same order as labels. Index 1 must stay P75, because the headline improvement further down
  // reads replayed[1].
  const double caps[] = {p50, p75, p90};
  const std::vector<double> replayed = per_lot.capped_totals(caps);
  for (std::size_t k = 0; k < 3; ++k) {
    // Positive when the cap would have helped: a total of -500 replayed as -300 gives 200. The
    // unrounded values are subtracted, and rounding happens only on output.
    const double delta = replayed[k] - total;
    simulations.push_back(Json{{"label", labels[k]},
                               {"cap_per_lot", r2(caps[k])},
                               {"new_total_pnl", r2(replayed[k])},
                               {"delta", r2(delta)},
                               {"delta_pct", r2(pct_of_total(delta, total))}});
  }
  const double improvement = replayed[1] - total;
  const double improvement_pct = pct_of_total(improvement, total);
  return Json{
      {"available", true},
      {"advice", fill_template("建议止损距离设为 {} USD/手 (亏损 P75 分位). 预计相比无 SL/松 SL "
                               "改善 {} USD ({}%).",
                               {num_text_fixed(p75, 2), num_text_signed_fixed(improvement, 2),
                                num_text_signed_fixed(improvement_pct, 1)})},
      {"caveat", kSlCaveat},
      {"confidence", confidence_label(losses.size())},
      {"expected_improvement_pct", r2(improvement_pct)},
      {"expected_improvement_usd", r2(improvement)},
      {"loss_per_lot_p25", r2(p25)},
      {"loss_per_lot_p50", r2(p50)},
      {"loss_per_lot_p75", r2(p75)},
      {"loss_per_lot_p90", r2(p90)},
      {"n_losers", losses.size()},
      {"original_total_pnl", r2(total)},
      {"recommended_sl_per_lot", r2(p75)},
      {"simulations", std::move(simulations)}};
}

// Uses the ratio P75/P50 of the wins per lot as a measure of spread: a low ratio means the wins
// bunch together, which is read as taking profit too early. Nothing is replayed here.
Json analyze_optimal_tp(std::span<const double> p, std::span<const double> lots) {
  if (const char* reason = per_lot_gap(p, lots)) return unavailable(reason);
  const std::vector<double> wins = PerLot(p, lots).sorted_wins();
  if (wins.size() < 10) return unavailable("too_few_winners");
  const double p25 = percentile_sorted(wins, 25), p50 = percentile_sorted(wins, 50);
  const double p75 = percentile_sorted(wins, 75), p90 = percentile_sorted(wins, 90);
  // Starting from -0.0 leaves every first addend unchanged, even a -0.0, whereas 0.0 + -0.0 would
  // give 0.0.
  double sum = -0.0;
  for (double w : wins) sum += w;
  const double mean = sum / static_cast<double>(wins.size());
  // The guard avoids a division by zero; a median that is not above 0 gives a ratio of 0.
  const double ratio = p50 > 0 ? p75 / p50 : 0.0;
  // With 30 wins, P50 = 10 and P75 = 14 give 1.4 and raise the signal. P75 = 15 gives exactly 1.5
  // and does not, nor does any ratio with only 29 wins.
  const bool early = ratio < 1.5 && wins.size() >= 30;
  std::string advice =
      early ? fill_template(
                  "盈利单 P75/P50 = {} 偏低, 暗示大量单子在相同位置被止盈. 考虑放宽 TP 至 "
                  "P75 ({}) 或 P90 ({}) USD/手.",
                  {num_text_fixed(ratio, 2), num_text_fixed(p75, 2), num_text_fixed(p90, 2)})
            : fill_template("盈利单 P75/P50 = {}, 分布范围合理, 当前 TP 设置无明显改进空间.",
                            {num_text_fixed(ratio, 2)});
  return Json{{"available", true},
              {"advice", std::move(advice)},
              {"confidence", confidence_label(wins.size())},
              {"early_tp_signal", early},
              {"n_winners", wins.size()},
              {"recommended_tp_per_lot", r2(early ? p75 : p50)},
              {"spread_ratio_p75_p50", r2(ratio)},
              {"verdict", early ? "存在过早止盈倾向" : "盈利分布合理"},
              {"winner_avg_per_lot", r2(mean)},
              {"winner_p25", r2(p25)},
              {"winner_p50", r2(p50)},
              {"winner_p75", r2(p75)},
              {"winner_p90", r2(p90)}};
}

// Replays the history at n_points caps spread between P10 and P98 of the losses per lot and
// reports the cap with the highest total.
Json analyze_sl_curve(std::span<const double> p, std::span<const double> lots,
                      std::size_t n_points) {
  if (const char* reason = per_lot_gap(p, lots)) return unavailable(reason);
  const PerLot per_lot(p, lots);
  std::vector<double> losses = per_lot.losses();
  if (losses.size() < 10) return unavailable("too_few_losers");
  const double qs[] = {10, 98};
  const std::vector<double> range = percentiles_in_place(losses, qs);
  const double p10 = range[0], p98 = range[1];
  // Written as a negation so that a NaN bound is refused as well as equal bounds, which would
  // leave no range to spread the caps over.
  if (!(p10 < p98)) return unavailable("insufficient_loss_variance");
  const double total = historical_total(p);
  Json points = Json::array();
  std::size_t best = 0;
  const std::vector<double> caps = linspace(p10, p98, n_points);
  const std::vector<double> totals = per_lot.capped_totals(caps);
  for (std::size_t k = 0; k < caps.size(); ++k) {
    const double cap = caps[k], replayed = totals[k];
    const double delta = replayed - total;
    Json point{{"cap_per_lot", r2(cap)},
               {"simulated_total_pnl", r2(replayed)},
               {"delta_vs_original", r2(delta)},
               {"delta_pct", r2(pct_of_total(delta, total))}};
    // The rounded totals are compared, so totals that print alike count as a tie. With >= the
    // later point wins, which is the wider stop as the caps ascend: 5, 7, 7 picks the third.
    if (!points.empty() && point["simulated_total_pnl"].get<double>() >=
                               points[best]["simulated_total_pnl"].get<double>()) {
      // The point is pushed just after this, so the current size is the index it will get.
      best = points.size();
    }
    points.push_back(std::move(point));
  }
  // A braced list is evaluated from left to right, so points must stay last: the entries above
  // read points[best] and the size before the array is moved away.
  return Json{{"available", true},
              {"best_cap_per_lot", points[best]["cap_per_lot"]},
              {"best_delta", points[best]["delta_vs_original"]},
              {"max_cap", r2(p98)},
              {"min_cap", r2(p10)},
              {"n_points", points.size()},
              {"original_total_pnl", r2(total)},
              {"points", std::move(points)}};
}

}  // namespace kovra::compute::coach
