// The statistics, differences and display curves of an equity-control replay.
#include "equity_control/equity_metrics.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::equity_control {
namespace {

constexpr double kSqrt252 = 15.874507866387544;
// daily_returns makes one entry per calendar day, so this bounds its memory and time when day keys
// lie far apart.
constexpr std::int64_t kMaxDaySpan = 100000;

Json r2(double x) { return json_f64(round2_away(x)); }

// Calendar-day returns from the first to the last day with a result; none for a span beyond
// kMaxDaySpan days.
std::vector<double> daily_returns(std::span<const double> replayed,
                                  std::span<const std::int64_t> days, double b) {
  // The map sorts by day and adds up trades of the same day, so the trades need not arrive in day
  // order.
  std::map<std::int64_t, double> totals;
  const std::size_t n = std::min(replayed.size(), days.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Day 0 stands for an unknown day here. One non-finite result would spoil the equity of all
    // later days, so it is left out.
    if (days[i] == 0 || !std::isfinite(replayed[i])) continue;
    totals[days[i]] += replayed[i];
  }
  std::vector<double> out;
  if (totals.empty()) return out;
  const std::int64_t first = totals.begin()->first, last = totals.rbegin()->first;
  // Day keys are any 64-bit integers: the span is taken without overflow.
  if (static_cast<__int128>(last) - first > kMaxDaySpan) return out;
  out.reserve(static_cast<std::size_t>(last - first) + 1);
  // Equity carries over from day to day. From 1000, with +100 on day 10 and -55 on day 12,
  // period_return gets (100, 1000), (0, 1100) and (-55, 1100): the idle day 11 counts too, and
  // each total is set against the equity before it.
  double equity = b;
  auto it = totals.begin();
  for (std::int64_t d = first;; ++d) {
    double total = 0.0;
    if (it != totals.end() && it->first == d) total = (it++)->second;
    out.push_back(period_return(total, equity));
    equity += total;
    // Leaving by equality before the increment keeps d from overflowing when last is the largest
    // 64-bit value.
    if (d == last) break;
  }
  return out;
}

}  // namespace

// Returns the replayed results first and the curve second. The curve has one more point than there
// are trades: curve[0] is the start and curve[i + 1] the equity after trade i.
std::pair<std::vector<double>, std::vector<double>> apply_multipliers(
    std::span<const double> profits, std::span<const double> m, double b) {
  std::vector<double> replayed(profits.size());
  for (std::size_t i = 0; i < profits.size(); ++i) {
    // Trades beyond the end of m keep their full result, so an empty m replays the history
    // unchanged.
    replayed[i] = profits[i] * (i < m.size() ? m[i] : 1.0);
  }
  std::vector<double> curve(profits.size() + 1);
  curve[0] = b;
  double sum = 0.0;
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    sum += replayed[i];
    curve[i + 1] = b + sum;
  }
  // The replay stops at ruin: the trade that takes the equity to zero or below loses what was
  // left, and no later trade is taken.
  if (const auto ruin = end_at_ruin(curve)) {
    // The ruin index counts curve points, so the trade behind it is one lower. From 100 with
    // results 50, -200, 30, ruin is at point 2: trade 1 becomes -150, the equity then left, and
    // trade 2 becomes 0.
    replayed[*ruin - 1] = -curve[*ruin - 1];
    std::fill(replayed.begin() + static_cast<std::ptrdiff_t>(*ruin), replayed.end(), 0.0);
  }
  return {std::move(replayed), std::move(curve)};
}

Json equity_metrics(std::span<const double> curve, std::span<const double> replayed,
                    std::span<const std::int64_t> days, double b, double years) {
  // A curve of one point has no trades to measure, so fixed zeros are returned and calmar is null;
  // elapsed_years is left out.
  if (curve.size() < 2) {
    return Json{{"net_profit", 0.0}, {"max_dd_pct", 0.0},
                {"sharpe", 0.0},     {"sharpe_basis", "calendar_daily_returns_annualized_252"},
                {"calmar", nullptr}, {"calmar_available", false},
                {"final", r2(b)},    {"ruined", false}};
  }
  const double final_equity = curve.back();
  const std::vector<double> peak = cummax(curve);
  double dd = 0.0;
  for (std::size_t i = 0; i < curve.size(); ++i) {
    // The fall is measured from the highest point so far: a curve of 100, 150, 120 gives 20
    // percent. A point for which no fraction can be given counts as no fall.
    const std::optional<double> fall = drawdown_fraction(peak[i], curve[i]);
    const double pct = fall ? *fall * 100.0 : 0.0;
    if (pct > dd) dd = pct;
  }
  const std::vector<double> returns = daily_returns(replayed, days, b);
  double sharpe = 0.0;
  // A spread needs at least two returns, and a flat series would divide by zero; in both cases
  // sharpe stays 0.
  if (returns.size() >= 2) {
    const double sd = std_dev(returns, 1);
    if (std::isfinite(sd) && sd > 0.0) {
      sharpe = (sum_left(returns) / static_cast<double>(returns.size())) / sd * kSqrt252;
    }
  }
  Json calmar = nullptr;
  // The guards keep the division and the root defined. With 10000 growing to 12100 in 2 years,
  // cagr is 0.10; a 5 percent drawdown then gives 10 / 5 = 2. Without a drawdown the ratio stays
  // null.
  if (b > 0.0 && years > 0.0 && final_equity > 0.0) {
    const double cagr = std::pow(final_equity / b, 1.0 / years) - 1.0;
    if (dd > 0.0 && std::isfinite(cagr)) {
      const double c = cagr * 100.0 / dd;
      if (std::isfinite(c)) calmar = r2(c);
    }
  }
  // Read before calmar is moved into the result below, after which its type could no longer be
  // relied on.
  const bool available = calmar.is_number();
  return Json{{"net_profit", r2(final_equity - b)},
              {"max_dd_pct", r2(dd)},
              {"sharpe", r2(sharpe)},
              {"sharpe_basis", "calendar_daily_returns_annualized_252"},
              {"calmar", std::move(calmar)},
              {"calmar_available", available},
              {"elapsed_years", json_f64(round_away(years, 6))},
              {"final", r2(final_equity)},
              {"ruined", curve.front() > 0.0 && final_equity <= 0.0}};
}

// Computes a minus b from the rounded statistics. If either side lacks the key or holds null, as
// calmar may, the difference is null and not zero.
Json metric_delta(const Json& a, const Json& b, std::string_view key) {
  if (!a.is_object() || !b.is_object()) return nullptr;
  const auto x = a.find(key), y = b.find(key);
  if (x == a.end() || y == b.end() || !x->is_number() || !y->is_number()) return nullptr;
  return r2(x->get<double>() - y->get<double>());
}

Json sample_curve(std::span<const double> values) {
  // The step is a whole number, so 500 is a target and not a cap: 999 values keep step 1 and all
  // stay, while 1250 use step 2 and give 625 points.
  const std::size_t step = values.size() <= 500 ? 1 : values.size() / 500;
  Json out = Json::array();
  for (std::size_t i = 0; i < values.size(); i += step) out.push_back(r2(values[i]));
  return out;
}

}  // namespace kovra::compute::equity_control
