// Equity at or below zero: the shared rule for returns, drawdowns and simulated paths.
#include "kovra/equity_floor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kovra::compute {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(EquityFloor, ReturnsAndDrawdowns) {
  struct Return {
    double pnl, balance, want;
  };
  for (const Return& c : std::vector<Return>{{50, 1000, 0.05},
                                             {-900, 700, -900.0 / 700.0},
                                             {300, 0, 0},
                                             {300, -200, 0},
                                             {-5, -1, 0}}) {
    EXPECT_EQ(period_return(c.pnl, c.balance), c.want) << c.pnl << " " << c.balance;
  }
  // 1000, 1200, -100, 200: the period from -100 is 0, the next is taken of 200 again.
  EXPECT_EQ(period_returns(std::vector<double>{200, -1300, 300, 400}, 1000),
            (std::vector<double>{0.2, -1300.0 / 1200.0, 0.0, 2.0}));

  struct Fall {
    double peak, equity;
    std::optional<double> want;
  };
  for (const Fall& c : std::vector<Fall>{{1200, 900, 0.25},
                                         {1200, 0, 1.0},
                                         {1200, -69645, 1.0},
                                         {0, -5, std::nullopt},
                                         {-100, -300, std::nullopt},
                                         {kNaN, 5, std::nullopt}}) {
    EXPECT_EQ(drawdown_fraction(c.peak, c.equity), c.want) << c.peak << " " << c.equity;
  }
  EXPECT_TRUE(std::isnan(*drawdown_fraction(10, kNaN)));
}

TEST(EquityFloor, PathsEndAtRuin) {
  struct Case {
    std::vector<double> path, want;
    std::optional<std::size_t> at;
  };
  const std::vector<Case> cases = {
      {{1000, 1200, 700, -200, 100}, {1000, 1200, 700, 0, 0}, 3},
      {{1000, 0, 50}, {1000, 0, 0}, 1},
      {{1000, 900, 800}, {1000, 900, 800}, std::nullopt},
      {{-5, -10, 20}, {-5, -10, 20}, std::nullopt},  // never above zero: nothing to end
      {{}, {}, std::nullopt},
  };
  for (Case c : cases) {
    EXPECT_EQ(end_at_ruin(c.path), c.at);
    EXPECT_EQ(c.path, c.want);
  }
  // NaN is not ruin, and a path built step by step ends as the whole one does.
  RuinStop stop;
  std::vector<double> built;
  for (double e : {1200.0, kNaN, -200.0, 100.0}) built.push_back(stop(e));
  EXPECT_EQ(built[0], 1200.0);
  EXPECT_TRUE(std::isnan(built[1]));
  EXPECT_EQ(built[2], 0.0);
  EXPECT_EQ(built[3], 0.0);
  EXPECT_TRUE(stop.ruined());
}

}  // namespace
}  // namespace kovra::compute
