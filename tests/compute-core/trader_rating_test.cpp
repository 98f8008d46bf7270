// The trader rating's grades on stated inputs, and the inputs it ignores without trades.
#include <gtest/gtest.h>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Lays the extra parameters over a base of one win of 100 and one loss of 50. The update replaces
// whole top-level keys, so a nested object such as basic_metrics is taken as given and not merged.
json rate(json extra) {
  json p{{"profit_net", {100, -50}}};
  p.update(extra);
  return call_ok("trader_rating.rating", p);
}

// An empty profit list is answered before sl_usage is read, so the text "bad" raises no error
// here. Comparing dumped text also fixes the key order and the integer form of the zeros.
TEST(TraderRating, NoTradesIgnoresOtherParameters) {
  const char* zero =
      R"({"discipline":0,"execution_stability":0,"grade":"--","inputs":{},"overall":0,)"
      R"("risk_control":0,"strategy_quality":0,"weights":{"discipline":0.25,)"
      R"("execution_stability":0.25,"risk_control":0.3,"strategy_quality":0.2}})";
  EXPECT_EQ(
      call_ok("trader_rating.rating", {{"profit_net", json::array()}, {"sl_usage", "bad"}}).dump(),
      zero);
}

TEST(TraderRating, DefaultsWithTwoTrades) {
  json r = rate(json::object());
  EXPECT_EQ(r["discipline"], 50);
  EXPECT_EQ(r["risk_control"], 67);
  EXPECT_EQ(r["execution_stability"], 52);
  EXPECT_EQ(r["strategy_quality"], 56);
  // 67 * 0.3 + 50 * 0.25 + 52 * 0.25 + 56 * 0.2 = 56.8, which rounds to 57.
  EXPECT_EQ(r["overall"], 57);
  EXPECT_EQ(r["grade"], "D");
  EXPECT_EQ(r["inputs"].dump(),
            R"({"max_concurrent":1,"max_dd_pct":0.5,"monthly_cv":100.0,"profit_factor":0.0,)"
            R"("recovery_factor":0.0,"rr_ratio":2.0,"sharpe":0.0,"sl_usage":50.0,"sqn":0.0,)"
            R"("tp_usage":50.0,"trade_count":2,"z_score":0.0})");
}

// Each row changes few inputs and reads one score, so a shift can be traced to one part of the
// formula. With profit_factor 2 the quality is 40 + 16 + 20 = 76; at 2.01 its part drops to 34 and
// the score to 70. The last discipline row fixes the rounding: (97 + 0) / 2 = 48.5 becomes 49,
// where rounding half to even would give 48. With 30 concurrent trades risk_control stops at 0 and
// does not go negative.
TEST(TraderRating, ScoreParts) {
  struct Case {
    json extra;
    const char* score;
    std::int64_t expected;
  };
  // risk_control base with defaults: 17.5 + 99.0099 * 0.5 = 67.005.
  const Case cases[] = {
      {{{"max_concurrent", 3}}, "risk_control", 67},
      {{{"max_concurrent", 4}}, "risk_control", 63},
      {{{"max_concurrent", 30}}, "risk_control", 0},
      {{{"basic_metrics", {{"max_drawdown_pct", -10}}}}, "risk_control", 78},
      {{{"basic_metrics", {{"recovery_factor", 10}}}}, "risk_control", 82},
      {{{"basic_metrics", {{"recovery_factor", 1}}}}, "risk_control", 71},
      // profit part (x 0.4) + SQN part 16 + rr part 20.
      {{{"basic_metrics", {{"profit_factor", 2}}}}, "strategy_quality", 76},
      {{{"basic_metrics", {{"profit_factor", 2.01}}}}, "strategy_quality", 70},
      {{{"risk_metrics", {{"sqn", {{"sqn", 2.5}}}}}}, "strategy_quality", 80},
      {{{"risk_metrics", {{"sqn", {{"sqn", 2.6}}}}}}, "strategy_quality", 78},
      {{{"risk_metrics", {{"sqn", {{"sqn", "1.5"}}}}}}, "strategy_quality", 71},
      // sharpe part x 0.45 + variability 17.5 + z part.
      {{{"risk_metrics", {{"z_score", {{"z_score", 3.99}}}}}}, "execution_stability", 40},
      {{{"risk_metrics", {{"z_score", {{"z_score", -4}}}}}}, "execution_stability", 42},
      {{{"basic_metrics", {{"sharpe", 2}}}}, "execution_stability", 79},
      {{{"basic_metrics", {{"sharpe", -3}}}}, "execution_stability", 34},
      {{{"monthly_cv", 0}}, "execution_stability", 59},
      {{{"monthly_cv", 300}}, "execution_stability", 34},
      {{{"sl_usage", 100}, {"tp_usage", 0}}, "discipline", 50},
      {{{"sl_usage", 99}, {"tp_usage", 0}}, "discipline", 50},
      {{{"sl_usage", 97}, {"tp_usage", 0}}, "discipline", 49},
  };
  for (const Case& c : cases) EXPECT_EQ(rate(c.extra)[c.score], c.expected) << c.extra;
}

TEST(TraderRating, RewardToRisk) {
  // rr 100 / 50 = 2 gives 20, 105 / 50 = 2.1 gives 19; only winners: rr is the average win.
  EXPECT_EQ(call_ok("trader_rating.rating", {{"profit_net", {105, -50}}})["strategy_quality"], 55);
  // Without a loss there is no average loss to divide by, so the ratio is the average win of 100
  // itself. The dump is compared because JSON equality treats 100 and 100.0 as equal, and only the
  // text shows that a floating number is returned.
  json winners = call_ok("trader_rating.rating", {{"profit_net", {100, 100}}});
  EXPECT_EQ(winners["inputs"]["rr_ratio"].dump(), "100.0");
  EXPECT_EQ(winners["strategy_quality"], 55);
  EXPECT_EQ(winners["inputs"]["max_dd_pct"].dump(), "0.0");
}

// The rows sit on both sides of a grade border, 90 against 89 and 60 against 59, so a moved
// threshold or a changed rounding shows up.
TEST(TraderRating, Grades) {
  // Overall from the four scores: rc * 0.3 + d * 0.25 + es * 0.25 + sq * 0.2.
  struct Case {
    json extra;
    std::int64_t overall;
    const char* grade;
  };
  // Scores (discipline, risk control, execution, quality) -> overall:
  // (100, 100, 65, 98) -> 90; (100, 100, 59, 98) -> 89; (48, 79, 52, 56) -> 60; (45, 79, 52, 56)
  // -> 59.
  const json top{{"sl_usage", 100},
                 {"tp_usage", 90},
                 {"monthly_cv", 0},
                 {"basic_metrics", {{"sharpe", 0.5}, {"profit_factor", 2}, {"recovery_factor", 4}}},
                 {"risk_metrics", {{"sqn", {{"sqn", 3}}}}}};
  // Copied and edited in place, since a nested object passed to rate replaces the whole one. The
  // other basic metrics must stay for the overall score to land just under 90.
  json just_below = top;
  just_below["tp_usage"] = 100;
  just_below["basic_metrics"]["sharpe"] = 0;
  // In the last two rows sl_usage 85 also lifts risk control from 67 to 79. With discipline 48 the
  // sum is 23.7 + 12 + 13 + 11.2 = 59.9, rounded to 60; with 45 it is 59.15, rounded to 59.
  const Case cases[] = {{top, 90, "A"},
                        {just_below, 89, "A-"},
                        {{{"sl_usage", 85}, {"tp_usage", 10}}, 60, "C"},
                        {{{"sl_usage", 85}, {"tp_usage", 5}}, 59, "D"}};
  for (const Case& c : cases) {
    json r = rate(c.extra);
    EXPECT_EQ(r["overall"], c.overall) << c.extra << r;
    EXPECT_EQ(r["grade"], c.grade) << c.extra;
  }
}

TEST(TraderRating, ParameterErrors) {
  struct Case {
    json extra;
    const char* message;
  };
  // Messages are matched whole, so field name, array index and bounds all count. 1e101 is a finite
  // double yet is refused as not finite, so the check also limits magnitude. max_concurrent needs
  // a JSON integer: 2.0 is refused although its value is whole.
  const Case cases[] = {
      {{{"profit_net", nullptr}}, "profit_net 必须是数组"},
      {{{"profit_net", {1, "x"}}}, "profit_net[1] 必须是数字"},
      {{{"profit_net", {1e101}}}, "profit_net[0] 必须是有限数字"},
      {{{"initial_balance", 0}}, "initial_balance 必须在 1..1000000000000000"},
      {{{"sl_usage", 101}}, "sl_usage 必须在 0..100"},
      {{{"tp_usage", nullptr}}, "tp_usage 必须是有限数字"},
      {{{"basic_metrics", json::array()}}, "basic_metrics 必须是对象"},
      {{{"basic_metrics", {{"sharpe", "x"}}}}, "sharpe 必须是数字"},
      {{{"basic_metrics", {{"profit_factor", nullptr}}}}, "profit_factor 必须是有限数字"},
      {{{"risk_metrics", 3}}, "risk_metrics 必须是对象"},
      {{{"risk_metrics", {{"sqn", 1.2}}}}, "risk_metrics.sqn 必须是对象"},
      {{{"risk_metrics", {{"z_score", nullptr}}}}, "risk_metrics.z_score 必须是对象"},
      {{{"risk_metrics", {{"sqn", {{"sqn", 1e101}}}}}}, "sqn 必须是有限数字"},
      {{{"max_concurrent", "2"}}, "max_concurrent 必须是整数"},
      {{{"max_concurrent", 2.0}}, "max_concurrent 必须是整数"},
      {{{"max_concurrent", 0}}, "max_concurrent 必须在 1..1000000"},
      {{{"max_concurrent", 1000001}}, "max_concurrent 必须在 1..1000000"},
      {{{"monthly_cv", -1}}, "monthly_cv 必须在 0..1000000000"},
      // Drawdown is read before the risk metrics are looked into.
      {{{"basic_metrics", {{"max_drawdown_pct", "x"}}}, {"risk_metrics", {{"sqn", 1}}}},
       "max_drawdown_pct 必须是数字"},
  };
  for (const Case& c : cases) {
    // There must be trades here, because an empty list would return before the other parameters
    // are checked. The rows about profit_net overwrite this one.
    json p{{"profit_net", {100, -50}}};
    p.update(c.extra);
    EXPECT_EQ(call_error("trader_rating.rating", p), c.message) << c.extra;
  }
  // A null basic_metrics is accepted, unlike an array in its place or a null z_score inside
  // risk_metrics.
  EXPECT_FALSE(rate({{"basic_metrics", nullptr}}).is_null());
}

}  // namespace
}  // namespace kovra::compute
