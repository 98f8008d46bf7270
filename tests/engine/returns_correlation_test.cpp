// Returns measured against money paid in and out, and the correlation of accounts' day results.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/cashflow_return.hpp"
#include "analysis/correlation.hpp"

namespace kovra::engine::analysis {
namespace {

AnalysisData with_flows(std::vector<std::pair<std::int64_t, double>> flows,
                        std::int64_t last_close) {
  AnalysisData d;
  for (const auto& [time, amount] : flows) d.cash_flows.push_back({time, amount, "balance", ""});
  if (last_close > 0) {
    store::TradeRecord t;
    t.open_time = last_close - 60;
    t.close_time = last_close;
    d.trade_list =
        std::make_shared<const std::vector<store::TradeRecord>>(std::vector<store::TradeRecord>{t});
  }
  return d;
}

TEST(CashflowAdjustedReturn, WeighsEachFlowByTheTimeItWasInvested) {
  // 1000 for the whole period and 1000 for its second half: 1500 of weighted capital.
  EXPECT_DOUBLE_EQ(*cashflow_adjusted_return(with_flows({{0, 1000}, {50, 1000}}, 100), 150), 10.0);
  // A withdrawal half way takes half its amount off the capital.
  EXPECT_DOUBLE_EQ(*cashflow_adjusted_return(with_flows({{0, 2000}, {50, -1000}}, 100), 150), 10.0);
  // One deposit and no later close: the period is empty and the flow counts in full.
  EXPECT_DOUBLE_EQ(*cashflow_adjusted_return(with_flows({{10, 500}}, 0), 50), 10.0);
}

TEST(CashflowAdjustedReturn, NoneWithoutPositiveCapital) {
  EXPECT_FALSE(cashflow_adjusted_return(with_flows({}, 100), 10));
  EXPECT_FALSE(cashflow_adjusted_return(with_flows({{0, -100}}, 100), 10));
  EXPECT_FALSE(cashflow_adjusted_return(with_flows({{0, 1000}, {0, -1000}}, 100), 10));
}

TEST(PearsonCorrelation, SignAndDegenerateSeries) {
  EXPECT_DOUBLE_EQ(pearson_correlation({1, 2, 3}, {2, 4, 6}), 1.0);
  EXPECT_DOUBLE_EQ(pearson_correlation({1, 2, 3}, {3, 2, 1}), -1.0);
  EXPECT_NEAR(pearson_correlation({1, 2, 3, 4}, {1, 3, 2, 4}), 0.8, 1e-12);
  EXPECT_TRUE(std::isnan(pearson_correlation({1, 1, 1}, {1, 2, 3})));
  EXPECT_TRUE(std::isnan(pearson_correlation({1}, {1})));
}

TEST(DailyCorrelationMatrix, AlignsAccountsOnEveryTradedDay) {
  // Days one account did not trade count as 0 for it; day maps and ascending day lists agree.
  const std::vector<DailyResults> maps{{{1, 10.0}, {2, -5.0}}, {{2, -5.0}, {3, 7.0}}};
  const std::vector<DaySeries> lists{{{1, 10.0}, {2, -5.0}}, {{2, -5.0}, {3, 7.0}}};
  for (const auto& m : {daily_correlation_matrix(maps), daily_correlation_matrix(lists)}) {
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0][0], 1.0);
    EXPECT_EQ(m[1][1], 1.0);
    EXPECT_EQ(m[0][1], pearson_correlation({10, -5, 0}, {0, -5, 7}));
    EXPECT_EQ(m[1][0], m[0][1]);
  }
  EXPECT_TRUE(daily_correlation_matrix(std::vector<DailyResults>{}).empty());
  EXPECT_TRUE(daily_correlation_matrix(std::vector<DaySeries>{}).empty());
}

}  // namespace
}  // namespace kovra::engine::analysis
