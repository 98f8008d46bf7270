// The fixed set of performance figures the what-if scenarios are compared by.
#include "whatif/whatif_kpis.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "kovra/whatif_request.hpp"

namespace kovra::compute::whatif {
namespace {

// Turns a list of trade profits and a starting balance into one JSON object of figures. A first
// pass gathers sums, counts and extremes; a second builds the running equity, which then feeds the
// drawdowns, the Sharpe ratio and the thinned curve. An empty list takes a separate path that
// gives the same keys, so kpi_value can read either result. The constant is the square root of
// 252, by which the Sharpe ratio is scaled.
constexpr double kSqrt252 = 15.874507866387544;

Json r2(double x) { return json_f64(round2_away(x)); }

// The keys must stay in step with those at the end of compute_whatif_kpis. The curve has no points
// here, while one trade already gives two.
Json empty_kpis(double b) {
  return Json{{"trade_count", 0},
              {"wins", 0},
              {"losses", 0},
              {"win_rate", 0.0},
              {"net_profit", 0.0},
              {"gross_profit", 0.0},
              {"gross_loss", 0.0},
              {"profit_factor", 0.0},
              {"expectancy", 0.0},
              {"avg_win", 0.0},
              {"avg_loss", 0.0},
              {"largest_win", 0.0},
              {"largest_loss", 0.0},
              {"max_drawdown_abs", 0.0},
              {"max_drawdown_pct", 0.0},
              {"sharpe", 0.0},
              {"recovery_factor", 0.0},
              {"initial_balance", json_f64(b)},
              {"final_balance", json_f64(b)},
              {"equity_curve", Json::array()}};
}

}  // namespace

// Thins the curve by a whole step: 999 points still use step 1, while 1001 points (1000 trades)
// use step 2 and give 501 counts. The list ends at the last multiple of the step that fits.
std::vector<std::size_t> curve_trade_counts(std::size_t trades) {
  const std::size_t points = trades + 1;
  const std::size_t step = points <= 500 ? 1 : points / 500;
  std::vector<std::size_t> counts;
  counts.reserve(points / step + 1);
  for (std::size_t k = 0; k < points; k += step) counts.push_back(k);
  return counts;
}

Json compute_whatif_kpis(std::span<const double> p, double b) {
  const std::size_t n = p.size();
  if (n == 0) return empty_kpis(b);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double net = 0.0, gross_profit = 0.0, loss_sum = 0.0;
  // NaN marks "no value yet", so the first real profit replaces it whatever its sign.
  double largest = nan, smallest = nan;
  std::size_t wins = 0, losses = 0;
  for (double x : p) {
    net += x;
    // A profit of exactly zero is neither win nor loss but still counts as a trade: 10, 0 and -5
    // give a win rate of 33.33.
    if (x > 0.0) {
      gross_profit += x;
      ++wins;
    } else if (x < 0.0) {
      loss_sum += x;
      ++losses;
    }
    if (!std::isnan(x)) {
      if (std::isnan(largest) || x > largest) largest = x;
      if (std::isnan(smallest) || x < smallest) smallest = x;
    }
  }
  // equity[k] is the balance before trade k, so there is one more entry than trades and equity[n]
  // is the final balance.
  std::vector<double> equity(n + 1);
  equity[0] = b;
  std::vector<double> returns(n);
  for (std::size_t k = 0; k < n; ++k) {
    returns[k] = period_return(p[k], equity[k]);
    equity[k + 1] = equity[k] + p[k];
  }
  const std::vector<double> peak = cummax(equity);
  double dd_abs = 0.0, dd_pct = 0.0;
  // The two maxima are tracked separately, since the deepest fall in money and the deepest in
  // percent can come at different trades.
  for (std::size_t k = 0; k <= n; ++k) {
    const double dd = peak[k] - equity[k];
    const std::optional<double> fall = drawdown_fraction(peak[k], equity[k]);
    const double pct = fall ? *fall * 100.0 : 0.0;
    if (dd > dd_abs) dd_abs = dd;
    if (pct > dd_pct) dd_pct = pct;
  }
  double sharpe = 0.0;
  if (n >= 2) {
    const double sd = std_dev(returns, 1);
    // A zero or non-finite spread leaves the ratio at 0 instead of dividing by it.
    if (std::isfinite(sd) && sd > 0.0) {
      sharpe = (sum_left(returns) / static_cast<double>(n)) / sd * kSqrt252;
    }
  }
  const double gross_loss = -loss_sum;
  double profit_factor = 0.0;
  if (gross_loss > 0.0) {
    profit_factor = round4_away(gross_profit / gross_loss);
  } else if (gross_profit > 0.0) {
    // Gains without any loss give infinity; with neither, the factor stays 0.
    profit_factor = std::numeric_limits<double>::infinity();
  }
  Json curve = Json::array();
  for (std::size_t k : curve_trade_counts(n)) curve.push_back(json_f64(equity[k]));
  const double count = static_cast<double>(n);
  // The early return for an empty list keeps count above zero in these divisions. gross_loss is
  // positive, but avg_loss is built from loss_sum and stays negative.
  return Json{{"trade_count", n},
              {"wins", wins},
              {"losses", losses},
              {"win_rate", r2(static_cast<double>(wins) / count * 100.0)},
              {"net_profit", r2(net)},
              {"gross_profit", r2(gross_profit)},
              {"gross_loss", r2(gross_loss)},
              {"profit_factor", json_f64(profit_factor)},
              {"expectancy", r2(net / count)},
              {"avg_win", wins > 0 ? r2(gross_profit / static_cast<double>(wins)) : Json(0.0)},
              {"avg_loss", losses > 0 ? r2(loss_sum / static_cast<double>(losses)) : Json(0.0)},
              {"largest_win", r2(largest)},
              {"largest_loss", r2(smallest)},
              {"max_drawdown_abs", r2(dd_abs)},
              {"max_drawdown_pct", r2(dd_pct)},
              {"sharpe", r2(sharpe)},
              {"recovery_factor", dd_abs > 0.0 ? r2(net / dd_abs) : Json(0.0)},
              {"initial_balance", json_f64(b)},
              {"final_balance", r2(equity[n])},
              {"equity_curve", std::move(curve)}};
}

double kpi_value(const Json& kpis, std::string_view key) {
  if (!kpis.is_object()) return 0.0;
  const auto it = kpis.find(key);
  return it != kpis.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace kovra::compute::whatif
