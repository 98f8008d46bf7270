// How much of the profit (and of the loss) the largest trades carry, and the net result without the
// best or the worst few trades ("retail.pareto_concentration").
#include "analysis/pareto_concentration.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// `sizes` descending, all positive.
Json side_figures(const std::vector<double>& sizes) {
  // Needs the descending order, because the largest trades are read from the front.
  Json out{{"available", !sizes.empty()}, {"n", sizes.size()}};
  if (sizes.empty()) {
    out["reason"] = "no_trades_on_this_side";
    return out;
  }
  double total = 0.0;
  for (const double v : sizes) total += v;
  for (const auto& [key, pct] : {std::pair{"top_5_pct", 5.0}, std::pair{"top_10_pct", 10.0},
                                 std::pair{"top_20_pct", 20.0}, std::pair{"top_50_pct", 50.0}}) {
    // Rounding up means at least one trade is in each share: of 7 trades the top 10 % is 1 and the
    // top 50 % is 4. Sizes of 50, 30 and 20 give a top_50_pct of 0.8, two trades holding 80 of
    // 100.
    const auto k =
        static_cast<std::size_t>(std::ceil(static_cast<double>(sizes.size()) * pct / 100.0));
    double part = 0.0;
    for (std::size_t i = 0; i < k && i < sizes.size(); ++i) part += sizes[i];
    out[key] = json_number(part / total);
  }
  return out;
}

// Gini coefficient of positive values sorted descending.
double gini_descending(const std::vector<double>& desc) {
  const std::size_t n = desc.size();
  if (n < 2) return 0.0;
  // Wins of 3 and 1 give weighted = 2 * 3 + 1 * 1 = 7 and total = 4, so 14 / 8 - 3 / 2 = 0.25. Two
  // equal wins give 0.
  double weighted = 0.0, total = 0.0;
  for (std::size_t i = 0; i < n; ++i) {  // ascending rank of desc[i] is n - i
    weighted += static_cast<double>(n - i) * desc[i];
    total += desc[i];
  }
  const double dn = static_cast<double>(n);
  return 2.0 * weighted / (dn * total) - (dn + 1.0) / dn;
}

// Dividing by the magnitude keeps the sign readable for a losing net: from -100 to -150 is -0.5, a
// change for the worse.
Json delta(double without, double net) {
  return net != 0.0 ? json_number((without - net) / std::fabs(net)) : Json(nullptr);
}

}  // namespace

Json pareto_concentration(std::span<const double> profit_net) {
  std::vector<double> wins, losses, all;
  all.reserve(profit_net.size());
  double net = 0.0;
  for (const double p : profit_net) {
    // Non-finite results are left out of the net and the trade count alike. A result of exactly 0
    // counts as a trade but belongs to neither side.
    if (!std::isfinite(p)) continue;
    all.push_back(p);
    net += p;
    if (p > 0.0) wins.push_back(p);
    // Losses are stored as positive sizes, so side_figures serves both sides.
    if (p < 0.0) losses.push_back(-p);
  }
  std::sort(wins.begin(), wins.end(), std::greater<>());
  std::sort(losses.begin(), losses.end(), std::greater<>());
  const std::size_t n = all.size();
  // The ten largest and ten smallest results, found without sorting every trade.
  std::vector<double> best(std::min<std::size_t>(10, n)), worst(best.size());
  std::partial_sort_copy(all.begin(), all.end(), best.begin(), best.end(), std::greater<>());
  std::partial_sort_copy(all.begin(), all.end(), worst.begin(), worst.end());
  Json removed = Json::array();
  for (const std::size_t k : {1, 3, 5, 10}) {
    // At least one trade must remain: 5 trades give rows for 1 and 3. The test also keeps the
    // reads of `best` and `worst` within their length.
    if (k >= n) break;
    // With a net of 100, a best trade of 60 and a worst of -20, the row for 1 shows 40 and -0.6
    // without the best, 120 and 0.2 without the worst.
    double top = 0.0, bottom = 0.0;
    for (std::size_t i = 0; i < k; ++i) {
      top += best[i];
      bottom += worst[i];
    }
    removed.push_back({{"n", k},
                       {"net_without_best_n", json_number(net - top)},
                       {"delta_best_pct", delta(net - top, net)},
                       {"net_without_worst_n", json_number(net - bottom)},
                       {"delta_worst_pct", delta(net - bottom, net)}});
  }
  Json out{{"n_trades", n},
           {"available", n > 0},
           {"net_profit", json_number(net)},
           {"concentration_index", json_number(gini_descending(wins))},
           {"winners", side_figures(wins)},
           {"losers", side_figures(losses)},
           {"top_n_removed", std::move(removed)}};
  if (n == 0) out["reason"] = "no_trades";
  return out;
}

KOVRA_ANALYSIS_ROWS_AT(pareto_concentration, retail, 2) {
  return {{"retail.pareto_concentration", methods::over_frame([](const store::TradeFrame& f) {
             return pareto_concentration(f.profit_net);
           }),
           linear_bench()}};
}

}  // namespace kovra::engine::analysis
