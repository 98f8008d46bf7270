// The replay and scoring of one combination, and what the search makes of the candidates.
#include "portfolio_master/evaluation.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "kovra/parallel.hpp"

namespace kovra::compute::portfolio_master {
namespace {

using Json = nlohmann::json;

// Replays combinations of accounts as one compounded portfolio and turns the results into ranked
// JSON. describe_accounts comes first: it builds the row statistics and the n × n matrices that
// evaluate then reads by account index, from the tasks collect_portfolio_candidates starts. The
// candidates go through apply_portfolio_constraints and sort_candidates_by_score before
// build_top_portfolios, which takes the front of the list as it stands, and build_pareto_frontier,
// which breaks ties by list position. Figures stay unrounded in a candidate, the equity curve
// sample excepted; filtering, ranking and output round them.
constexpr double kSqrt252 = 15.874507866387544;
// Applied to a positive average correlation: 0.4 takes 0.1 off the score.
constexpr double kCorrelationPenalty = -0.25;
constexpr std::size_t kCurveSamples = 120;

constexpr std::string_view kSharpeBasis = "traded_day_returns_annualized_252";
constexpr std::string_view kSharpeNote =
    "本页 Sharpe 只统计有成交的 UTC 日并以 √252 年化；KPI/绩效页按日历日补 0 "
    "后再年化，两者对同一账户会有系统性差异，不可直接横向比较。";
constexpr std::string_view kSizingBasis = "reweighted_capital_compounded";
constexpr std::string_view kSizingNote =
    "组合数值按「资金重新分配到各账户 + 每期按当前净值复利」重算：给某账户的资金若高于它的"
    "历史本金，其盈亏会等比放大（反之缩小）。下方单账户数值则是各自本金、固定仓位、不复利的"
    "原始表现，两者不可直接相减或比较。";

// Money and percentages go to 2 decimals, ratios, weights and scores to 4. The filters and the
// sort use the same roundings as the output, so a reported figure agrees with the limit it passed.
double round2(double x) { return round_away(x, 2); }
double round4(double x) { return round_away(x, 4); }

// The members' covariance, k × k, taken from the accounts' matrix.
std::vector<double> member_covariance(const Combination& c, const Accounts& a) {
  const std::size_t k = c.size(), n = a.ids.size();
  std::vector<double> cov(k * k);
  for (std::size_t i = 0; i < k; ++i) {
    // The matrix is indexed by account, the result by position in the combination: with n = 4 and
    // c = {1, 3}, cov[1] is a.covariance[1 * 4 + 3].
    for (std::size_t j = 0; j < k; ++j) cov[i * k + j] = a.covariance[c[i] * n + c[j]];
  }
  return cov;
}

std::vector<double> curve_sample(std::span<const double> equity) {
  const std::size_t count = equity.size();
  std::vector<double> out;
  if (count <= kCurveSamples) {
    for (double e : equity) out.push_back(round2(e));
    return out;
  }
  // Spreads the samples from the first value to the last: 239 values give a spacing of 238 / 119 =
  // 2, so indices 0, 2, …, 238.
  const double spacing = static_cast<double>(count - 1) / static_cast<double>(kCurveSamples - 1);
  for (std::size_t i = 0; i < kCurveSamples; ++i) {
    const double position = static_cast<double>(i) * spacing;
    // The cast drops the fraction; the minimum keeps the index inside the curve however the
    // product was rounded.
    const std::size_t index = std::min(count - 1, static_cast<std::size_t>(position));
    out.push_back(round2(equity[index]));
  }
  return out;
}

// Needs a non-empty combination and rows of equal, non-zero length, since the first member's row
// sets the day count that the mean is divided by. Returns none when the equity or a reported
// figure is not finite.
std::optional<PortfolioCandidate> evaluate(const Combination& c, const Accounts& a,
                                           std::string_view method) {
  const std::size_t k = c.size(), n = a.ids.size();
  const std::size_t days = a.rows[c[0]].size();
  std::vector<RowStats> stats(k);
  for (std::size_t i = 0; i < k; ++i) stats[i] = a.stats[c[i]];
  // The other methods do not read the covariance, so they are spared the copy. It is also empty
  // for one-day rows, where risk parity settles for its inverse-volatility start.
  const std::vector<double> cov = method == "risk_parity" && !a.covariance.empty()
                                      ? member_covariance(c, a)
                                      : std::vector<double>{};
  PortfolioCandidate out;
  out.weights = member_weights(method, stats, cov);
  double capital = -0.0;
  for (std::uint32_t m : c) capital += a.balances[m];
  // The return divides by the capital, so balances adding up to less than 1 are replayed as 1.
  capital = std::max(capital, 1.0);

  std::vector<double> port(days, 0.0);
  for (std::size_t i = 0; i < k; ++i) {
    const std::span<const double> row = a.rows[c[i]];
    const double w = out.weights[i];
    // The same weights apply on each day, which amounts to rebalancing daily. Weights 0.6 and 0.4
    // on returns 0.01 and −0.02 give 0.006 − 0.008 = −0.002.
    for (std::size_t t = 0; t < days; ++t) port[t] = row[t] * w + port[t];
  }
  // One entry more than there are days: equity[t + 1] is the value after day t, and equity[0] the
  // starting capital.
  std::vector<double> equity(days + 1);
  equity[0] = capital;
  // A day that loses more than the whole equity ends the replay at 0: a later day's return
  // taken of a negative equity would read a gain as a loss (and the return as past -100 %).
  RuinStop stop;
  for (std::size_t t = 0; t < days; ++t) equity[t + 1] = stop((port[t] + 1.0) * equity[t]);
  // Compounding can overflow: some fifty days at the largest accepted return exceed the range of a
  // double. Such a combination is dropped before its drawdown is taken.
  for (double e : equity) {
    if (!std::isfinite(e)) return std::nullopt;
  }
  // The peak starts at the capital, so a loss on the first day counts. It takes in e before the
  // fall is measured, so e is never above it.
  double peak = equity[0], worst = 0.0;
  for (double e : equity) {
    peak = std::max(e, peak);
    if (const auto fall = drawdown_fraction(peak, e)) worst = std::max(worst, *fall);
  }
  const double max_dd_pct = worst * 100.0;

  double total = -0.0;
  for (double p : port) total += p;
  const double mean = total / static_cast<double>(days);
  const double sd = sample_std(port);
  // Read from the daily returns and not from the equity, so days after a ruin still count. A
  // single day or constant returns have no deviation and score 0. A mean of 0.001 over a deviation
  // of 0.01 gives about 1.59.
  const double sharpe = sd > 0.0 ? mean / sd * kSqrt252 : 0.0;

  double corr_sum = 0.0;
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = i + 1; j < k; ++j) {
      // Each unordered pair is counted once: three members give 3 pairs.
      corr_sum += a.correlation[c[i] * n + c[j]];
      ++pairs;
    }
  }
  const double avg_correlation = pairs == 0 ? 0.0 : corr_sum / static_cast<double>(pairs);

  const double final_equity = equity[days];
  const double net_profit = final_equity - capital;
  const double ret = net_profit / capital;
  const double return_pct = ret * 100.0;
  const double f = max_dd_pct / 100.0;
  // Without a drawdown there is nothing to divide by, so the return itself stands in, floored at
  // 0. Otherwise a return of 0.12 over a drawdown of 0.08 gives 1.5.
  const double calmar = f <= 0.0 ? std::max(ret, 0.0) : ret / f;
  // Return and drawdown enter as fractions, and a negative correlation earns no bonus. Return 0.2,
  // Sharpe 1.5, correlation 0.4 and drawdown 0.1 give 1.7 − 0.1 − 0.1 = 1.5.
  const double score = ((ret + sharpe) + std::max(avg_correlation, 0.0) * kCorrelationPenalty) - f;
  // A NaN here would break the ordering that the ranking and the frontier sort by.
  for (double x : {return_pct, net_profit, score, max_dd_pct, sharpe, avg_correlation, calmar}) {
    if (!std::isfinite(x)) return std::nullopt;
  }
  out.members.reserve(k);
  for (std::uint32_t m : c) out.members.push_back(a.ids[m]);
  // A view of the caller's string, which has to outlive the candidate.
  out.weight_method = method;
  out.equity_curve_sample = curve_sample(equity);
  out.score = score;
  out.net_profit = net_profit;
  out.final_equity = final_equity;
  out.max_dd_pct = max_dd_pct;
  out.sharpe = sharpe;
  out.calmar = calmar;
  out.avg_correlation = avg_correlation;
  out.return_pct = return_pct;
  out.capital = capital;
  out.daily_observations = days;
  return out;
}

Json members_json(const PortfolioCandidate& c) { return Json(c.members); }

}  // namespace

// The result keeps views of ids, rows and balances, so their storage must outlive it. The rows
// must be equally long: the covariance loops take the day count from the first.
Accounts describe_accounts(std::span<const std::string> ids,
                           std::span<const std::span<const double>> rows,
                           std::span<const double> balances, bool with_covariance) {
  const std::size_t n = rows.size();
  Accounts a;
  a.ids = ids;
  a.rows = rows;
  a.balances = balances;
  a.correlation.assign(n * n, 0.0);
  a.stats = parallel_map(n, [&](std::size_t i) { return row_stats(rows[i]); });
  // Each pair once: both orders give the very same value.
  const auto upper = parallel_map(n, [&](std::size_t i) {
    // Task i covers the pairs from the diagonal on, so r[0] is account i with itself and later
    // tasks have less to do.
    std::vector<double> r(n - i);
    for (std::size_t j = i; j < n; ++j) r[j - i] = pearson_corr(rows[i], rows[j]);
    return r;
  });
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j)
      a.correlation[i * n + j] = a.correlation[j * n + i] = upper[i][j - i];
  }
  const std::size_t days = n == 0 ? 0 : rows[0].size();
  // One day would divide by T − 1 = 0. An empty covariance is what evaluate and the risk-parity
  // search test for.
  if (!with_covariance || days <= 1) return a;
  std::vector<double> means(n);
  for (std::size_t i = 0; i < n; ++i) {
    double s = -0.0;
    for (double x : rows[i]) s += x;
    means[i] = s / static_cast<double>(days);
  }
  a.covariance.assign(n * n, 0.0);
  const auto cov_upper = parallel_map(n, [&](std::size_t i) {
    std::vector<double> r(n - i);
    for (std::size_t j = i; j < n; ++j) {
      double s = 0.0;
      for (std::size_t t = 0; t < days; ++t) s += (rows[j][t] - means[j]) * (rows[i][t] - means[i]);
      r[j - i] = s / static_cast<double>(days - 1);
    }
    return r;
  });
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j)
      a.covariance[i * n + j] = a.covariance[j * n + i] = cov_upper[i][j - i];
  }
  return a;
}

std::vector<PortfolioCandidate> collect_portfolio_candidates(
    std::span<const Combination> combinations, const Accounts& accounts,
    std::string_view weight_method) {
  auto evaluated = parallel_map(combinations.size(), [&](std::size_t i) {
    return evaluate(combinations[i], accounts, weight_method);
  });
  std::vector<PortfolioCandidate> out;
  out.reserve(evaluated.size());
  // Dropping the empty results keeps combination order, which later decides between equal scores.
  for (auto& c : evaluated) {
    if (c) out.push_back(std::move(*c));
  }
  return out;
}

std::vector<PortfolioCandidate> apply_portfolio_constraints(std::vector<PortfolioCandidate> all,
                                                            const Limits& limits) {
  // An absent limit excludes nothing. A Sharpe of 0.99996 rounds to 1 and meets a minimum of 1.
  // Correlation is limited by size, so −0.8 fails a maximum of 0.5.
  std::erase_if(all, [&limits](const PortfolioCandidate& c) {
    return (limits.min_sharpe && *limits.min_sharpe > round4(c.sharpe)) ||
           (limits.max_dd_pct && round2(c.max_dd_pct) > *limits.max_dd_pct) ||
           (limits.max_correlation &&
            std::abs(round4(c.avg_correlation)) > *limits.max_correlation);
  });
  return all;
}

void sort_candidates_by_score(std::vector<PortfolioCandidate>& candidates) {
  // Scores are finite (a candidate with a non-finite figure is never made).
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const PortfolioCandidate& a, const PortfolioCandidate& b) {
                     // 1.23451 and 1.23454 both count as 1.2345 and keep their incoming order.
                     // Comparing rounded values, unlike comparing within a tolerance, stays a
                     // consistent ordering.
                     return round4(a.score) > round4(b.score);
                   });
}

// Sorts by drawdown, then walks groups of equal drawdown. A group enters when its highest profit
// beats that of the smaller drawdowns: of (5, 100), (5, 80), (7, 100) and (9, 150) the first and
// last remain.
Json build_pareto_frontier(std::span<const PortfolioCandidate> ranked) {
  struct Point {
    double dd, np;
    std::size_t position;
  };
  std::vector<Point> points(ranked.size());
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    points[i] = {round2(ranked[i].max_dd_pct), round2(ranked[i].net_profit), i};
  }
  // A total order on finite keys: the sort's stability does not matter.
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
    if (a.dd != b.dd) return a.dd < b.dd;
    if (a.np != b.np) return a.np > b.np;
    return a.position < b.position;
  });
  Json out = Json::array();
  // Lets the first group in even when it loses money.
  double best = -std::numeric_limits<double>::infinity();
  for (std::size_t g = 0; g < points.size();) {
    std::size_t end = g;
    while (end < points.size() && points[end].dd == points[g].dd) ++end;
    const double top = points[g].np;
    if (top > best) {
      // Members of the group that share the top profit all enter, better ranked first.
      for (std::size_t i = g; i < end && points[i].np == top; ++i) {
        out.push_back({{"max_dd_pct", json_f64(points[i].dd)},
                       {"net_profit", json_f64(points[i].np)},
                       {"members", members_json(ranked[points[i].position])}});
      }
    }
    best = std::max(best, top);
    g = end;
  }
  return out;
}

Json downsample_frontier(const Json& points) {
  const std::size_t c = points.size();
  if (c <= kMaxFrontierPoints) return points;
  Json out = Json::array();
  for (std::size_t i = 0; i < kMaxFrontierPoints; ++i) {
    // Multiplying before the integer division spreads the picks: of 1000 points, i = 1 takes 999 /
    // 499 = 2 and i = 499 takes 999. Above 500 points the step exceeds 1, so no point repeats.
    out.push_back(points[i * (c - 1) / (kMaxFrontierPoints - 1)]);
  }
  return out;
}

Json build_top_portfolios(std::span<const PortfolioCandidate> ranked, std::size_t top_n) {
  Json out = Json::array();
  // The minimum is required, as first() must not be asked for more than the span holds.
  for (const PortfolioCandidate& c : ranked.first(std::min(top_n, ranked.size()))) {
    Json weights = Json::array();
    // Rounded weights need not add up to 1: three equal ones show as 0.3333 each.
    for (double w : c.weights) weights.push_back(json_f64(round4(w)));
    // Built once because these figures appear under several keys, which must agree.
    const Json score = json_f64(round4(c.score));
    const Json dd = json_f64(round2(c.max_dd_pct));
    const Json net = json_f64(round2(c.net_profit));
    const Json sharpe = json_f64(round4(c.sharpe));
    const Json calmar = json_f64(round4(c.calmar));
    const Json corr = json_f64(round4(c.avg_correlation));
    out.push_back({{"members", members_json(c)},
                   {"weights", std::move(weights)},
                   {"weight_method", c.weight_method},
                   {"score", score},
                   {"fitness", score},
                   {"net_profit", net},
                   {"final_equity", json_f64(round2(c.final_equity))},
                   {"max_drawdown_pct", dd},
                   {"max_dd_pct", dd},
                   {"sharpe", sharpe},
                   {"sharpe_basis", kSharpeBasis},
                   {"calmar", calmar},
                   {"avg_correlation", corr},
                   {"equity_curve_sample", json_f64_array(c.equity_curve_sample)},
                   {"stats",
                    {{"initial_balance", json_f64(round2(c.capital))},
                     {"net_profit", net},
                     {"return_pct", json_f64(round2(c.return_pct))},
                     {"max_dd_pct", dd},
                     {"sharpe", sharpe},
                     {"sharpe_basis", kSharpeBasis},
                     {"sharpe_basis_note", kSharpeNote},
                     {"daily_observations", c.daily_observations},
                     {"calmar", calmar},
                     {"avg_correlation", corr},
                     {"k", c.members.size()},
                     {"sizing_basis", kSizingBasis},
                     {"sizing_basis_note", kSizingNote}}}});
  }
  return out;
}

}  // namespace kovra::compute::portfolio_master
