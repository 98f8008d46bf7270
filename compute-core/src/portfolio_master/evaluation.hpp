// Evaluation of portfolio combinations: weighted, compounded replay of the members' daily
// returns and its figures; the constraints, the ranking, the Pareto frontier and the entries.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "portfolio_master/combinations.hpp"
#include "portfolio_master/member_weights.hpp"

namespace kovra::compute::portfolio_master {

inline constexpr std::size_t kMaxFrontierPoints = 500;

// The accounts every combination draws on, shared read-only by the evaluation tasks.
struct Accounts {
  std::span<const std::string> ids;
  std::span<const std::span<const double>> rows;  // n rows of T daily returns
  std::span<const double> balances;
  std::vector<double> correlation;  // n × n pearson_corr of the rows
  std::vector<RowStats> stats;      // per row
  std::vector<double> covariance;   // n × n over T − 1; empty unless risk parity reads it
};
// The correlation and row statistics of the rows, and their covariance when `with_covariance`
// and the rows hold more than one day.
Accounts describe_accounts(std::span<const std::string> ids,
                           std::span<const std::span<const double>> rows,
                           std::span<const double> balances, bool with_covariance);

struct PortfolioCandidate {
  std::vector<std::string> members;
  std::vector<double> weights;
  std::string_view weight_method;
  std::vector<double> equity_curve_sample;
  double score = 0.0, net_profit = 0.0, final_equity = 0.0, max_dd_pct = 0.0, sharpe = 0.0,
         calmar = 0.0, avg_correlation = 0.0, return_pct = 0.0, capital = 0.0;
  std::size_t daily_observations = 0;
};

// One candidate per combination whose figures are all finite, in combination order; the
// combinations are evaluated on the pool.
std::vector<PortfolioCandidate> collect_portfolio_candidates(
    std::span<const Combination> combinations, const Accounts& accounts,
    std::string_view weight_method);

struct Limits {
  std::optional<double> min_sharpe, max_dd_pct, max_correlation;
};
std::vector<PortfolioCandidate> apply_portfolio_constraints(std::vector<PortfolioCandidate> all,
                                                            const Limits& limits);
// Stable, by the score rounded to 4 decimals, best first.
void sort_candidates_by_score(std::vector<PortfolioCandidate>& candidates);
// The points not beaten by a smaller drawdown with at least as much profit, by drawdown.
nlohmann::json build_pareto_frontier(std::span<const PortfolioCandidate> ranked);
// At most 500 points, evenly spread, first and last kept.
nlohmann::json downsample_frontier(const nlohmann::json& points);
nlohmann::json build_top_portfolios(std::span<const PortfolioCandidate> ranked, std::size_t top_n);

}  // namespace kovra::compute::portfolio_master
