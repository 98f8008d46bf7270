// The standard figures of a run of consecutive trades (a segment of the history, a sector, a whole
// selection) over a closed-trade balance that starts at a given capital.
#include "analysis/segment_kpis.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/equity_floor.hpp>
#include <kovra/numeric.hpp>

#include "analysis/group_stats.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

// The square root of 252, which scales a ratio of daily returns to a year.
constexpr double kSqrt252 = 15.874507866387544;

Json rounded(std::optional<double> v, int digits) {
  return v && std::isfinite(*v) ? compute::json_f64(compute::round_away(*v, digits)) : Json();
}

}  // namespace

// Day returns of 0.01 and 0.03 have the mean 0.02 and the sample deviation 0.01414, which gives
// about 22.45. The deviation is tested before the division, so equal returns yield nullopt instead
// of infinity.
std::optional<double> annualised_sharpe(std::span<const double> r) {
  if (r.size() < 2) return std::nullopt;
  const double sd = compute::std_dev(r, 1);
  if (!std::isfinite(sd) || sd <= 0.0) return std::nullopt;
  const double s = compute::mean_left(r) / sd * kSqrt252;
  return std::isfinite(s) ? std::optional<double>(s) : std::nullopt;
}

std::optional<double> max_drawdown_fraction(std::span<const double> pnl, double start_balance) {
  // From 100, results of +100, -50 and +20 give balances of 200, 150 and 170. The peak stays at
  // 200, so the worst fall is 0.25.
  double equity = start_balance, peak = start_balance, worst = 0.0;
  bool measured = peak > 0.0;
  for (double p : pnl) {
    equity += p;
    peak = std::max(peak, equity);
    if (const auto fall = compute::drawdown_fraction(peak, equity)) {
      worst = std::max(worst, *fall);
      measured = true;
    }
  }
  return measured ? std::optional<double>(worst) : std::nullopt;
}

Json segment_kpis(const store::TradeFrame& f, std::size_t begin, std::size_t end,
                  double start_balance) {
  // The end is clamped first and the begin against it, so begin <= end <= size holds and the
  // unsigned length below can't wrap.
  end = std::min(end, f.size());
  begin = std::min(begin, end);
  GroupTotals g;
  for (std::size_t i = begin; i < end; ++i) g.add(f.profit_net[i]);
  const std::span<const double> pnl(f.profit_net.data() + begin, end - begin);
  const DailyPnl daily = daily_pnl(f, begin, end);
  const std::vector<double> returns = daily_returns(daily, start_balance);
  const bool any = g.count > 0;
  const double n = static_cast<double>(g.count);
  const std::optional<double> dd = max_drawdown_fraction(pnl, start_balance);
  Json out{
      {"n_trades", g.count},
      {"net_profit", compute::json_f64(compute::round2_away(g.net_profit))},
      {"win_rate", any ? rounded(static_cast<double>(g.wins) / n, 4) : Json()},
      {"sharpe", rounded(annualised_sharpe(returns), 4)},
      {"profit_factor", g.gross_loss > 0.0 ? rounded(g.gross_profit / g.gross_loss, 4) : Json()},
      {"max_dd_pct", dd ? compute::json_f64(compute::round2_away(*dd * 100.0)) : Json()},
      {"expectancy", any ? rounded(g.net_profit / n, 4) : Json()},
  };
  const std::string reason(compute::kEquityAtOrBelowZero);
  if (!dd) out["max_dd_pct_reason"] = reason;
  // Days from a balance at or below zero count as no return; when that leaves no ratio, the
  // balance is why.
  if (out["sharpe"].is_null()) {
    double balance = start_balance;
    for (double p : daily.pnl) {
      // Tested before the day's result is added, because a day's return depends on the balance it
      // starts from. A balance that reaches zero only on the last day is therefore not given as
      // the reason.
      if (!(balance > 0.0)) {
        out["sharpe_reason"] = reason;
        break;
      }
      balance += p;
    }
  }
  return out;
}

}  // namespace kovra::engine::analysis
