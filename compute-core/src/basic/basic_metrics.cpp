// Scalar trade metrics of "basic.compute_metrics": counts, ratios, drawdown, daily Sharpe and
// Sortino, streaks, durations, R multiples and annualization.
#include "basic_metrics.hpp"

#include <cmath>
#include <future>
#include <limits>
#include <optional>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "kovra/timestamps.hpp"

namespace kovra::compute::basic {
namespace {

// Works out the scalar metrics of one checked request from its Inputs. compute_trade_metrics sets
// up the daily returns and the time span as two tasks, takes counts and sums in one pass over the
// profits, then builds the equity curve and reads drawdown from it. The tasks' results feed the
// two daily ratios and, last, annualize, which needs the equity and drawdown already in place.
// There must be at least one profit: the first is read outright and the count is a divisor.
constexpr double kSqrt252 = 15.874507866387544;
constexpr double kMinAnnualizationDays = 90.0;
constexpr double kDaysPerYear = 365.25;

struct Streak {
  std::size_t count = 0;
  double pnl = 0.0;
};

// Longest run of profits matching `in_run`; among equally long runs the larger |sum|.
template <class Pred>
Streak longest_streak(std::span<const double> profits, Pred in_run) {
  Streak best, cur;
  // The run is carried on or restarted without a branch: profits change sign at random. A
  // restarted run (count 0, pnl 0) never replaces the best one below.
  for (double p : profits) {
    const bool in = in_run(p);
    cur.count = in ? cur.count + 1 : 0;
    cur.pnl = in ? cur.pnl + p : 0.0;
    // Wins in 5, 3, -1, 4, 6: the run 5, 3 sets count 2 and pnl 8; the run 4, 6 ties on count and,
    // 10 being larger, replaces the pnl.
    if (cur.count > best.count) {
      best = cur;
    } else if (cur.count == best.count && std::fabs(cur.pnl) > std::fabs(best.pnl)) {
      best.pnl = cur.pnl;
    }
  }
  return best;
}

double finite_mean_or_zero(const std::optional<std::span<const double>>& v) {
  if (!v) return 0.0;
  // Adding to -0.0 leaves every term as it is; started at +0.0, a list of -0.0 values would come
  // out as +0.0.
  double sum = -0.0;
  std::size_t count = 0;
  for (double x : *v) {
    if (!std::isfinite(x)) continue;
    sum += x;
    ++count;
  }
  return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

struct TimeSpan {
  std::optional<std::int64_t> first, last;
};

// Earliest known open and latest known close.
TimeSpan time_span(const Inputs& r) {
  TimeSpan span;
  if (r.open_times) {
    const TimeColumn& t = *r.open_times;
    for (std::size_t i = 0; i < t.size(); ++i) {
      // Missing rows are skipped, as their 1970 placeholder on the JSON road could otherwise
      // become the earliest open.
      if (!t.missing(i) && (!span.first || t.seconds[i] < *span.first)) span.first = t.seconds[i];
    }
  }
  if (r.close_times) {
    const TimeColumn& t = *r.close_times;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!t.missing(i) && (!span.last || t.seconds[i] > *span.last)) span.last = t.seconds[i];
    }
  }
  return span;
}

void annualize(const Inputs& r, const TimeSpan& times, TradeMetrics& m) {
  if (r.profits.size() == 1) return;
  const auto& [first, last] = times;
  if (!first || !last || *last <= *first) {
    m.annualization_reason = "invalid_time_span";
    m.analysis_span_days = 0.0;
    return;
  }
  const double span = static_cast<double>(*last - *first) / 86400.0;
  m.analysis_span_days = span;
  const double final_balance = m.equity.back();
  // The span is already stored, so a sample of 60 days reports its length together with the reason
  // it was not annualized.
  if (span < kMinAnnualizationDays) {
    m.annualization_reason = "sample_span_too_short";
    return;
  }
  // A negative ratio under a fractional power is NaN, and a zero one would give -100 whatever the
  // span.
  if (final_balance <= 0) {
    m.annualization_reason = "non_positive_final_equity";
    return;
  }
  // From 10000 to 12100 over 730.5 days: two years, so the square root of 1.21 less 1, which is 10
  // percent a year.
  const double cagr =
      (std::pow(final_balance / r.initial_balance, 1.0 / (span / kDaysPerYear)) - 1.0) * 100.0;
  if (!std::isfinite(cagr) || std::fabs(cagr) >= 1000000.0) {
    m.annualization_reason = "annualized_return_out_of_range";
    m.cagr = 0.0;
    return;
  }
  m.cagr = cagr;
  m.annualization_available = true;
  m.annualization_reason.reset();
  m.annualization_confidence = span < kDaysPerYear ? "limited" : "full";
  if (m.max_drawdown_pct > 0) {
    const double calmar = cagr / m.max_drawdown_pct;
    if (std::isfinite(calmar)) m.calmar = calmar;
  }
}

}  // namespace

std::vector<double> equity_series(std::span<const double> profits, double initial_balance) {
  std::vector<double> e;
  e.reserve(profits.size() + 1);
  e.push_back(initial_balance);
  double balance = initial_balance;
  for (double p : profits) {
    balance = balance + p;
    e.push_back(balance);
  }
  return e;
}

// The two results are tracked apart and may belong to different falls. For 100, 50, 1000, 900 the
// absolute figure is 100, from the last fall, while the percentage follows drawdown_fraction and
// can peak at another point.
std::pair<double, double> max_drawdown_of(std::span<const double> equity) {
  double peak = -std::numeric_limits<double>::infinity(), abs = 0.0, pct = 0.0;
  for (double e : equity) {
    if (e > peak) peak = e;
    if (peak - e > abs) abs = peak - e;
    const auto fall = drawdown_fraction(peak, e);
    const double d = fall ? *fall * 100.0 : 0.0;
    if (d > pct) pct = d;
  }
  return {abs, pct};
}

std::optional<std::pair<std::int64_t, std::int64_t>> TimeColumn::known_days(std::size_t n) const {
  // A later instant never falls on an earlier day: the days of the earliest and latest instants.
  std::optional<std::int64_t> lo, hi;
  for (std::size_t i = 0; i < n; ++i) {
    if (missing(i)) continue;
    const std::int64_t t = seconds[i];
    if (!lo || t < *lo) lo = t;
    if (!hi || t > *hi) hi = t;
  }
  if (!lo) return std::nullopt;
  return std::pair{epoch_day_of(*lo), epoch_day_of(*hi)};
}

// Gives one return for each calendar day from the first known close to the last, with idle days as
// a profit of 0: closes on days 5 and 7 make three entries. A row whose close is missing counts on
// no day, and with no known close the list is empty.
std::vector<double> daily_realized_returns(const TimeColumn& close_times,
                                           std::span<const double> profits,
                                           double initial_balance) {
  const std::size_t n = std::min(close_times.size(), profits.size());
  // The span of days first, then one sum per calendar day: the checks bound the span.
  const auto days = close_times.known_days(n);
  std::vector<double> out;
  if (!days) return out;
  const std::int64_t lo = days->first;
  std::vector<double> by_day(static_cast<std::size_t>(days->second - lo + 1), 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    if (close_times.missing(i)) continue;
    by_day[static_cast<std::size_t>(epoch_day_of(close_times.seconds[i]) - lo)] += profits[i];
  }
  double balance = initial_balance;
  out.reserve(by_day.size());
  for (double x : by_day) {
    // The return is taken on the balance before the day's profit is added, so these two lines
    // cannot be swapped.
    out.push_back(period_return(x, balance));
    balance = balance + x;
  }
  return out;
}

double annualized_sharpe(std::span<const double> r) {
  const std::size_t m = r.size();
  if (m <= 1) return 0.0;
  double sum = -0.0;
  for (double x : r) sum += x;
  const double mean = sum / static_cast<double>(m);
  double ss = -0.0;
  for (double x : r) ss += (x - mean) * (x - mean);
  const double var = ss / static_cast<double>(m - 1);
  if (var == 0) return 0.0;
  return mean / std::sqrt(var) * kSqrt252;
}

double annualized_sortino(std::span<const double> r) {
  const std::size_t m = r.size();
  if (m <= 1) return 0.0;
  double sum = -0.0, down_sum = -0.0;
  for (double x : r) sum += x;
  for (double x : r) {
    // Gains enter as 0 but still count in the divisor m: 0.03 and -0.01 give 0.0001 / 2, not
    // 0.0001.
    const double d = x < 0 ? x : 0.0;
    down_sum += d * d;
  }
  const double mean = sum / static_cast<double>(m);
  const double down = down_sum / static_cast<double>(m);
  if (down == 0) return 0.0;
  return mean / std::sqrt(down) * kSqrt252;
}

TradeMetrics compute_trade_metrics(const Inputs& r) {
  const std::span<const double> p = r.profits;
  const std::size_t n = p.size();
  // The daily returns and the time span read every timestamp; on a long list they are worked out
  // beside the figures below.
  const auto policy = n > 20000 ? std::launch::async : std::launch::deferred;
  // Deferred work runs on this thread at get(). The lambdas hold references to `r` and the local
  // `p`, so no task may outlive this function; get() is called on both, and an async future also
  // waits in its destructor.
  auto daily = std::async(policy, [&r, &p] {
    return r.close_times ? daily_realized_returns(*r.close_times, p, r.initial_balance)
                         : std::vector<double>();
  });
  auto span = std::async(policy, [&r] { return time_span(r); });
  TradeMetrics m;
  m.trade_count = n;
  double win_sum = -0.0, loss_sum = -0.0, gross_loss = -0.0, net = -0.0;
  // Starting from the first profit and not 0, a list of -3 and -1 reports -1 as its largest win.
  m.largest_win = p[0];
  m.largest_loss = p[0];
  // Without branches: wins and losses come in no order a predictor can learn. Adding -0.0 leaves
  // every sum's bits as they are, so a trade outside a sum adds -0.0 to it in its turn.
  std::size_t wins = 0, losses = 0;
  for (double x : p) {
    const bool win = x > 0, loss = x < 0;
    wins += win;
    losses += loss;
    win_sum += win ? x : -0.0;
    loss_sum += loss ? x : -0.0;
    gross_loss += loss ? -x : -0.0;
    net += x;
    m.largest_win = x > m.largest_win ? x : m.largest_win;
    m.largest_loss = x < m.largest_loss ? x : m.largest_loss;
  }
  m.wins = wins;
  m.losses = losses;
  m.breakeven = n - wins - losses;
  const double nd = static_cast<double>(n);
  m.win_rate = (static_cast<double>(m.wins) / nd) * 100.0;
  m.gross_profit = win_sum;
  m.gross_loss = gross_loss;
  m.net_profit = net;
  m.avg_win = m.wins > 0 ? win_sum / static_cast<double>(m.wins) : 0.0;
  m.avg_loss = m.losses > 0 ? loss_sum / static_cast<double>(m.losses) : 0.0;
  m.expectancy = net / nd;

  if (m.gross_loss != 0) {
    m.profit_factor = m.gross_profit / m.gross_loss;
  } else if (m.gross_profit > 0) {
    m.profit_factor = std::numeric_limits<double>::infinity();
    m.profit_factor_is_infinite = true;
  }
  // avg_loss is negative, so the ratio is made positive. With wins and no losses neither branch
  // runs and payoff_ratio keeps its initial value.
  if (m.avg_loss != 0) {
    m.payoff_ratio = round4_away(std::fabs(m.avg_win / m.avg_loss));
  } else if (!(m.avg_win > 0)) {
    m.payoff_ratio = 0.0;
  }

  m.equity = equity_series(p, r.initial_balance);
  std::tie(m.max_drawdown_abs, m.max_drawdown_pct) = max_drawdown_of(m.equity);
  m.recovery_factor = m.max_drawdown_abs > 0 ? m.net_profit / m.max_drawdown_abs : 0.0;

  const auto returns = daily.get();
  m.sharpe = annualized_sharpe(returns);
  m.sortino = annualized_sortino(returns);

  const Streak win = longest_streak(p, [](double x) { return x > 0; });
  const Streak loss = longest_streak(p, [](double x) { return x < 0; });
  m.max_win_streak = win.count;
  m.max_win_streak_pnl = win.pnl;
  m.max_loss_streak = loss.count;
  m.max_loss_streak_pnl = loss.pnl;

  m.avg_duration_hours = finite_mean_or_zero(r.duration_secs) / 3600.0;
  if (r.r_multiples && !r.r_multiples->empty()) {
    double sum = -0.0;
    std::size_t count = 0;
    for (double x : *r.r_multiples) {
      if (!std::isfinite(x)) continue;
      sum += x;
      ++count;
    }
    if (count > 0) {
      m.avg_r_multiple = sum / static_cast<double>(count);
      // Coverage is over all trades: 3 finite multiples in 4 trades give 0.75.
      m.r_multiple_coverage = static_cast<double>(count) / nd;
    }
  }
  annualize(r, span.get(), m);
  return m;
}

}  // namespace kovra::compute::basic
