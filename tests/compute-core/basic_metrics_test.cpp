// The basic metrics' figures on small stated histories: counts, ratios and streaks as a trader
// would work them out.
#include <gtest/gtest.h>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_ok;

constexpr const char* kMethod = "basic.compute_metrics";

json metrics(json params) { return call_ok(kMethod, params); }

TEST(BasicMetrics, CountsRatiosAndStreaks) {
  // Values are compared as JSON text, so -0.0 differs from 0.0 and null from 0. Without losses the
  // profit factor is null with its infinite flag set, and largest_loss is just the smallest
  // profit, 50. A payoff of 0.00025 rounds to 0.0003. In the long case two runs of three wins tie
  // and the one worth 50 is reported; the 0 ends that run, or the 5 after it would make four.
  struct Case {
    json profits;
    std::vector<std::pair<const char*, const char*>> expected;
  } cases[] = {
      {{100, 50},
       {{"gross_loss", "-0.0"},
        {"profit_factor", "null"},
        {"profit_factor_is_infinite", "true"},
        {"payoff_ratio", "null"},
        {"avg_loss", "0.0"},
        {"largest_loss", "50.0"},
        {"win_rate", "100.0"},
        {"max_win_streak", "2"},
        {"max_win_streak_pnl", "150.0"}}},
      {{0, 0},
       {{"profit_factor", "0.0"},
        {"profit_factor_is_infinite", "false"},
        {"payoff_ratio", "0.0"},
        {"breakeven", "2"},
        {"max_win_streak", "0"},
        {"gross_profit", "-0.0"},
        {"max_drawdown_abs", "0.0"}}},
      {{-10, -20},
       {{"largest_win", "-10.0"},
        {"max_drawdown_abs", "30.0"},
        {"max_drawdown_pct", "0.3"},
        {"max_loss_streak", "2"},
        {"max_loss_streak_pnl", "-30.0"},
        {"avg_loss", "-15.0"},
        {"recovery_factor", "-1.0"},
        {"gross_loss", "30.0"}}},
      {{0.00025, -1}, {{"payoff_ratio", "0.0003"}}},
      {{10, 10, 10, -1, 20, 20, 10, 0, 5},
       {{"max_win_streak", "3"},
        {"max_win_streak_pnl", "50.0"},
        {"wins", "7"},
        {"losses", "1"},
        {"breakeven", "1"},
        {"net_profit", "84.0"},
        {"final_balance", "10084.0"}}},
      {{5},
       {{"annualization_reason", "\"insufficient_trades\""},
        {"sharpe", "0.0"},
        {"sortino", "0.0"},
        {"trade_count", "1"},
        {"expectancy", "5.0"}}},
  };
  for (const auto& c : cases) {
    json r = metrics({{"profits", c.profits}});
    // r[key] on a non-const json adds a null for a missing key, which would pass where "null" is
    // expected, so the member count is checked before the loop reads.
    ASSERT_EQ(r.size(), 45U);
    for (const auto& [key, value] : c.expected)
      EXPECT_EQ(r[key].dump(), value) << key << " of " << c.profits.dump();
  }
}

TEST(BasicMetrics, Annualization) {
  // Both trades share one open and one close time, so the span is exactly the distance between the
  // two arguments.
  auto run = [](const char* open, const char* close, json profits = {100, 200}) {
    return metrics(
        {{"profits", profits}, {"open_times", {open, open}}, {"close_times", {close, close}}});
  };
  // The closes are five months apart, but without open times the span counts as zero and nothing
  // is annualized.
  json no_open = metrics(
      {{"profits", {1, 2}}, {"close_times", {"2024-01-01T00:00:00", "2024-06-01T00:00:00"}}});
  EXPECT_EQ(no_open["annualization_reason"], "invalid_time_span");
  EXPECT_EQ(no_open["analysis_span_days"].dump(), "0.0");

  // 89.9 days = 7767360 s.
  json short_span = run("2024-01-01T00:00:00", "2024-03-30T21:36:00");
  EXPECT_EQ(short_span["annualization_reason"], "sample_span_too_short");
  EXPECT_EQ(short_span["analysis_span_days"].dump(), "89.9");
  EXPECT_EQ(short_span["cagr"].dump(), "0.0");
  EXPECT_EQ(short_span["annualization_confidence"], "insufficient");

  // Exactly 90 days is enough for annualizing, with limited confidence; the 89.9 days above were
  // not.
  json ninety = run("2024-01-01T00:00:00", "2024-03-31T00:00:00");
  EXPECT_EQ(ninety["annualization_available"], true);
  EXPECT_EQ(ninety["annualization_confidence"], "limited");
  EXPECT_EQ(ninety["annualization_reason"].dump(), "null");
  // The two wins lift 10000 to 10300, and raising that growth to 365.25 / 90 gives about 12.7
  // percent. The comparison is exact, so the order of operations must stay as in the computation.
  const double cagr = (std::pow(10300.0 / 10000.0, 1.0 / (90.0 / 365.25)) - 1.0) * 100.0;
  EXPECT_EQ(ninety["cagr"].get<double>(), cagr);
  EXPECT_EQ(ninety["calmar_available"], false);  // no drawdown

  // The loss comes first so that there is a drawdown, without which calmar is unavailable as in
  // the 90-day case. Here 100 of 10000 is lost, 1 percent, and the year ends at 10100.
  json year = run("2023-01-01T00:00:00", "2024-01-01T06:00:00", {-100, 200});  // 365.25 days
  EXPECT_EQ(year["annualization_confidence"], "full");
  EXPECT_EQ(year["calmar_available"], true);
  EXPECT_EQ(year["calmar"].get<double>(),
            year["cagr"].get<double>() / year["max_drawdown_pct"].get<double>());

  // The balance ends at -1, from which no growth rate can be taken.
  json broke = run("2023-01-01T00:00:00", "2024-01-01T00:00:00", {-10000, -1});
  EXPECT_EQ(broke["annualization_reason"], "non_positive_final_equity");
  // At 91 days the span check passes, so the refusal comes from the size of the annualized result;
  // the rate is then 0.0, with the reason alongside.
  json wild = run("2024-01-01T00:00:00", "2024-04-01T00:00:00", {1e9, 1e9});
  EXPECT_EQ(wild["annualization_reason"], "annualized_return_out_of_range");
  EXPECT_EQ(wild["cagr"].dump(), "0.0");
}

TEST(BasicMetrics, DailyReturnsFillCalendarDays) {
  // Closes on Monday and Thursday: four daily returns, Tuesday and Wednesday zero.
  json r = metrics(
      {{"profits", {100, -50}}, {"close_times", {"2024-01-01T10:00:00", "2024-01-04T10:00:00"}}});
  // Each return divides by the balance before that day: the loss of 50 is measured against 10100,
  // not 10000.
  const double returns[] = {100.0 / 10000.0, 0.0, 0.0, -50.0 / 10100.0};
  double sum = -0.0;
  for (double x : returns) sum += x;
  const double mean = sum / 4;
  // The sums start at -0.0 and run in day order because the results are compared for exact
  // equality; another order could change the last bits.
  double ss = -0.0, down = -0.0;
  for (double x : returns) ss += (x - mean) * (x - mean), down += (x < 0 ? x * x : 0.0);
  // Sharpe divides the squares by n - 1, here 3, while sortino below divides by all 4 days and not
  // just by the losing ones. The factor is the square root of 252.
  EXPECT_EQ(r["sharpe"].get<double>(), mean / std::sqrt(ss / 3) * 15.874507866387544);
  EXPECT_EQ(r["sortino"].get<double>(), mean / std::sqrt(down / 4) * 15.874507866387544);
  EXPECT_EQ(r["sharpe_views"]["standardized"]["value"], r["sharpe"]);

  // Closes at the 1970 marker leave both ratios at 0.0, not null.
  json marker = metrics(
      {{"profits", {1, 2}}, {"close_times", {"1970-01-01T00:00:00Z", "1970-01-01T00:00:00Z"}}});
  EXPECT_EQ(marker["sharpe"].dump(), "0.0");
  EXPECT_EQ(marker["sortino"].dump(), "0.0");

  // A day that brings the balance to exactly 0: no return is taken of it, the next day's is 0.
  json zero = metrics({{"profits", {-10000, 500}},
                       {"close_times", {"2024-01-01T00:00:00", "2024-01-02T00:00:00"}}});
  // The mean is -0.5 and the squared deviations are 0.25 each, over n - 1 = 1. The ratio is
  // therefore -0.5 / sqrt(0.5), about -0.707, before the annual factor.
  const double r0 = -1.0, r1 = 0.0, m = (r0 + r1) / 2;
  EXPECT_EQ(zero["sharpe"].get<double>(),
            m / std::sqrt(((r0 - m) * (r0 - m) + (r1 - m) * (r1 - m)) / 1) * 15.874507866387544);
}

TEST(BasicMetrics, DurationsAndRMultiples) {
  // Nulls are left out of both sum and divisor: 1, 2 and 3 hours average 2.0, and 1.5 with -0.5
  // averages 0.5. Coverage is 2 of 4 trades.
  json r = metrics({{"profits", {1, 2, 3, 4}},
                    {"duration_secs", {3600, nullptr, 7200, 10800}},
                    {"r_multiples", {1.5, nullptr, nullptr, -0.5}}});
  EXPECT_EQ(r["avg_duration_hours"].dump(), "2.0");
  EXPECT_EQ(r["avg_r_multiple"].dump(), "0.5");
  EXPECT_EQ(r["r_multiple_coverage"].dump(), "0.5");
  // With nothing but nulls there is nothing to divide by, and the averages are 0.0.
  json none = metrics({{"profits", {1}}, {"r_multiples", {nullptr}}, {"duration_secs", {nullptr}}});
  EXPECT_EQ(none["avg_r_multiple"].dump(), "0.0");
  EXPECT_EQ(none["r_multiple_coverage"].dump(), "0.0");
  EXPECT_EQ(none["avg_duration_hours"].dump(), "0.0");
}

}  // namespace
}  // namespace kovra::compute
