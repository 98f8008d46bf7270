// The balance a trader's own history would compound to ("retail.compounding_projection").
#include "analysis/compounding_projection.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/numeric.hpp>
#include <kovra/rng.hpp>
#include <limits>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/param_choices.hpp"
#include "common/params.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// An average month of 30.4375 days.
constexpr double kDaysPerMonth = 365.25 / 12.0;
constexpr double kRuinShare = 0.01;

// Takes the answer begun so far by value, so the echoed settings stay in it beside the reason.
Json unavailable(Json out, const char* reason) {
  out["available"] = false;
  out["reason"] = reason;
  return out;
}

std::int64_t trades_per_month(const store::TradeFrame& f, std::size_t n) {
  const double days = static_cast<double>(f.close_time.back() - f.close_time.front()) / 86400.0;
  // A history shorter than a month counts as a whole one, so a few busy days are not blown up: 12
  // trades in 3 days give 12 a month. 90 trades over 91.3125 days make 3 months and 30 a month.
  const double months = std::fmax(1.0, days / kDaysPerMonth);
  const double per_month = std::round(static_cast<double>(n) / months);
  // At least 1, because the step count built from it is a divisor later; the upper limit keeps the
  // cast to an integer in range.
  return static_cast<std::int64_t>(std::fmax(1.0, std::fmin(per_month, 1e9)));
}

}  // namespace

Json compounding_projection(const store::TradeFrame& f, const ProjectionSettings& s) {
  Json out{{"horizon_months", s.horizon_months},
           {"initial_balance", json_number(s.initial_balance)},
           {"risk_pct", json_number(s.risk_pct)},
           {"seed", s.seed}};
  std::vector<double> results, losses;
  results.reserve(f.size());
  for (const double p : f.profit_net) {
    if (!std::isfinite(p)) continue;
    results.push_back(p);
    // Losses are kept as positive sizes, so that their median can serve as the unit of risk.
    if (p < 0.0) losses.push_back(-p);
  }
  if (results.size() < kMinProjectionTrades)
    return unavailable(std::move(out), "insufficient_trades");
  if (losses.empty()) return unavailable(std::move(out), "no_losing_trades");
  // The median loss stands for one unit of risk. Losses of 50, 100 and 200 give a unit of 100; a
  // win of 150 is then 1.5 and the loss of 200 is -2.
  const double unit = compute::percentile(losses, 50.0);
  std::vector<double> r(results.size());
  for (std::size_t i = 0; i < results.size(); ++i) r[i] = results[i] / unit;

  const std::int64_t per_month = trades_per_month(f, results.size());
  const std::int64_t steps = per_month * s.horizon_months;
  // Long horizons or busy histories get fewer paths, so that paths times steps stay within the
  // draw budget, but at least one path is run. The clamp needs `n_simulations` to be 1 or more,
  // which projection_settings ensures.
  const std::int64_t paths =
      std::clamp<std::int64_t>(kProjectionDrawBudget / steps, 1, s.n_simulations);
  const auto months = static_cast<std::size_t>(s.horizon_months);
  const auto n_paths = static_cast<std::size_t>(paths);

  // balances[m * n_paths + k]: path k at the end of month m (month 0 is the start).
  std::vector<double> balances((months + 1) * n_paths);
  std::vector<std::uint32_t> draws(static_cast<std::size_t>(per_month));
  // One generator runs on through all paths, so the same seed and inputs repeat the result, and
  // changing the order or number of draws changes every later path.
  compute::Pcg64 rng = compute::seed_pcg64(s.seed);
  const double fraction = s.risk_pct / 100.0;
  const double floor = kRuinShare * s.initial_balance;
  const auto bound = static_cast<std::uint32_t>(r.size());
  std::size_t ruined = 0;
  for (std::size_t k = 0; k < n_paths; ++k) {
    double balance = s.initial_balance;
    bool broke = false;
    balances[k] = balance;
    for (std::size_t m = 1; m <= months; ++m) {
      if (!broke) {
        compute::random_indices_into(rng, bound, draws);
        for (const std::uint32_t d : draws) {
          // The stake is a share of the current balance, which is what compounds: at 1 % risk,
          // 10000 becomes 10150 after 1.5 and 9947 after -2. A loss larger than the balance stops
          // at 0.
          balance = std::fmax(0.0, balance * (1.0 + fraction * r[d]));
          if (balance < floor) {
            // A ruined path trades no more; its last balance is written for this month and all
            // later ones, so it still counts in the percentiles.
            broke = true;
            break;
          }
        }
      }
      balances[m * n_paths + k] = balance;
    }
    // Counts paths that fell below the floor at any trade, not just at the end.
    if (broke) ++ruined;
  }

  Json month_numbers = Json::array(), p5 = Json::array(), p25 = Json::array(), p50 = Json::array(),
       p75 = Json::array(), p95 = Json::array();
  std::vector<double> column(n_paths);
  double mean = 0.0, doubled = 0.0, t5 = 0.0, t50 = 0.0, t95 = 0.0;
  for (std::size_t m = 0; m <= months; ++m) {
    std::copy_n(balances.begin() + static_cast<std::ptrdiff_t>(m * n_paths), n_paths,
                column.begin());
    std::sort(column.begin(), column.end());
    const auto at = [&](double q) {
      // With a single path every percentile is that path's own balance.
      return n_paths == 1 ? column.front() : compute::percentile_of_sorted(column, q);
    };
    month_numbers.push_back(m);
    p5.push_back(json_number(at(5.0)));
    p25.push_back(json_number(at(25.0)));
    p50.push_back(json_number(at(50.0)));
    p75.push_back(json_number(at(75.0)));
    p95.push_back(json_number(at(95.0)));
    if (m == months) {
      t5 = at(5.0);
      t50 = at(50.0);
      t95 = at(95.0);
      const double* terminal = balances.data() + m * n_paths;
      for (std::size_t k = 0; k < n_paths; ++k) {
        mean += terminal[k];
        // Doubling is judged on the final balance alone; a path that doubled and fell back does
        // not count.
        if (terminal[k] >= 2.0 * s.initial_balance) doubled += 1.0;
      }
      mean /= static_cast<double>(n_paths);
    }
  }
  const double dn = static_cast<double>(n_paths);
  out["available"] = true;
  // The number of paths really run, which the draw budget may have cut below the number requested.
  out["n_simulations"] = paths;
  out["n_simulations_requested"] = s.n_simulations;
  out["stats"] = {{"expected_balance", json_number(mean)},
                  {"p5", json_number(t5)},
                  {"p50", json_number(t50)},
                  {"p95", json_number(t95)},
                  {"double_probability", doubled / dn},
                  {"ruin_probability", static_cast<double>(ruined) / dn}};
  out["percentile_paths"] = {{"months", std::move(month_numbers)},
                             {"p5", std::move(p5)},
                             {"p25", std::move(p25)},
                             {"p50", std::move(p50)},
                             {"p75", std::move(p75)},
                             {"p95", std::move(p95)}};
  out["assumptions"] = {{"trades_per_month", per_month},
                        {"typical_risk_unit", json_number(unit)},
                        {"r_multiple_count", r.size()}};
  return out;
}

namespace {

Result<ProjectionSettings> projection_settings(const Json& p) {
  ProjectionSettings s;
  KOVRA_TRY(const auto horizon, methods::integer(p, "horizon_months", s.horizon_months, 1, 120));
  s.horizon_months = static_cast<int>(horizon);
  KOVRA_TRY(s.n_simulations, methods::integer(p, "n_simulations", s.n_simulations, 1, 10000));
  KOVRA_TRY(s.risk_pct, methods::number_above(p, "risk_pct", s.risk_pct, 0.0, 100.0));
  // The upper limit is that of the signed type, so the cast to unsigned keeps the value.
  KOVRA_TRY(const auto seed,
            methods::integer(p, "seed", 42, 0, std::numeric_limits<std::int64_t>::max()));
  s.seed = static_cast<std::uint64_t>(seed);
  return s;
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(compounding_projection, retail, 7) {
  return {{"retail.compounding_projection",
           methods::with_initial_balance(projection_settings, compounding_projection),
           capped_bench(R"({"horizon_months": 12, "n_simulations": 1000, "risk_pct": 1.0})")}};
}

}  // namespace kovra::engine::analysis
