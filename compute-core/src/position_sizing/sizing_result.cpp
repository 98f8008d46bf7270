#include "position_sizing/sizing_result.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::position_sizing {

std::pair<double, double> max_drawdown_abs_pct(std::span<const double> equity) {
  const std::vector<double> peak = cummax(equity);
  double abs = 0.0, pct = 0.0;
  for (std::size_t i = 0; i < equity.size(); ++i) {
    const double d = peak[i] - equity[i];
    if (d > abs) abs = d;
    const std::optional<double> fall = drawdown_fraction(peak[i], equity[i]);
    const double p = fall ? *fall * 100.0 : 0.0;
    if (p > pct) pct = p;
  }
  return {abs, pct};
}

Json sample_equity_curve(std::span<const double> equity) {
  const std::size_t step = std::max<std::size_t>(equity.size() / 1000, 1);
  Json out = Json::array();
  for (std::size_t i = 0; i < equity.size(); i += step) out.push_back(json_f64(equity[i]));
  return out;
}

Json replayed_curve(std::span<const double> equity) {
  return sample_equity_curve(equity.empty() ? equity : equity.subspan(1));
}

Json build_sizing_result(std::string_view model, std::span<const double> equity,
                         std::span<const double> lots, std::span<const double> pnl, double b,
                         bool ruined, Json params) {
  const auto [dd_abs, dd_pct] = max_drawdown_abs_pct(equity);
  const std::size_t trades = equity.empty() ? 0 : equity.size() - 1;
  const std::size_t k = std::min(pnl.size(), trades);
  std::size_t wins = 0;
  for (std::size_t i = 0; i < k; ++i) wins += pnl[i] > 0.0 ? 1 : 0;
  const double win_rate = k > 0 ? static_cast<double>(wins) / static_cast<double>(k) * 100.0 : 0.0;
  const std::size_t k2 = std::min(lots.size(), k);
  double lots_sum = 0.0, lots_max = 0.0;
  for (std::size_t i = 0; i < k2; ++i) {
    lots_sum += lots[i];
    if (lots[i] > lots_max) lots_max = lots[i];
  }
  const double lots_avg = k2 > 0 ? lots_sum / static_cast<double>(k2) : 0.0;
  const double final_equity = equity.empty() ? b : equity.back();
  const double return_pct = b > 0.0 ? (final_equity / b - 1.0) * 100.0 : 0.0;
  return Json{{"model", model},
              {"params", std::move(params)},
              {"equity_curve", replayed_curve(equity)},
              {"final_equity", json_f64(final_equity)},
              {"net_profit", json_f64(final_equity - b)},
              {"return_pct", json_f64(return_pct)},
              {"max_drawdown_abs", json_f64(dd_abs)},
              {"max_drawdown_pct", json_f64(dd_pct)},
              {"win_rate", json_f64(win_rate)},
              {"trade_count", trades},
              {"ruined", ruined},
              {"lots_avg", json_f64(lots_avg)},
              {"lots_max", json_f64(lots_max)}};
}

Json sizing_empty_result(std::string_view model, double b,
                         std::optional<std::string_view> message) {
  Json out{{"model", model},
           {"equity_curve", Json::array()},
           {"final_equity", json_f64(b)},
           {"net_profit", 0.0},
           {"return_pct", 0.0},
           {"max_drawdown_abs", 0.0},
           {"max_drawdown_pct", 0.0},
           {"win_rate", 0.0},
           {"trade_count", 0},
           {"ruined", false},
           {"lots_avg", 0.0},
           {"lots_max", 0.0}};
  if (message) out["message"] = *message;
  return out;
}

// The return a summary ranks by: a JSON number, or 0 for anything else.
namespace {
double return_key(const Json& summary) {
  if (!summary.is_object()) return 0.0;
  const auto it = summary.find("return_pct");
  return it != summary.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

void rank_by_return_pct(std::vector<Json>& results) {
  std::stable_sort(results.begin(), results.end(),
                   [](const Json& a, const Json& b) { return return_key(a) > return_key(b); });
}

}  // namespace kovra::compute::position_sizing
