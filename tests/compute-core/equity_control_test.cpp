// Equity control: the rule replay, the statistics and curves, and the method.
#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <cmath>
#include <string>
#include <vector>

#include "call.hpp"
#include "equity_control/equity_metrics.hpp"
#include "equity_control/equity_rules.hpp"
#include "kovra/equity_control_request.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
namespace ec = equity_control;

// Returns one multiplier per trade: 1 runs it in full, 0 skips it, a value between scales it. The
// budget of UINT64_MAX keeps the work limit out of these cases, so value() has a result to unwrap.
std::vector<double> multipliers(const std::vector<double>& p, const Json& rules, double b = 10000,
                                const std::vector<std::string>& months = {}) {
  const std::vector<Json> list(rules.begin(), rules.end());
  return ec::simulate_equity_rules(p, months, b, list, UINT64_MAX).value();
}

TEST(EquityControlRules, EachRuleOnItsOwn) {
  using V = std::vector<double>;
  const V p{-1, -1, 5, 5};
  EXPECT_EQ(multipliers(p, Json::array()), V(4, 1.0));
  // Entries with an unknown id, a non-text id or no object at all are ignored and do not raise an
  // error.
  EXPECT_EQ(multipliers(p, {{{"id", "foo"}}, 5, {{"id", 7}}}), V(4, 1.0));
  // Two losses trigger the pause, resume_after 1 skips just the third trade, and the fourth runs
  // again.
  EXPECT_EQ(multipliers(
                p, {{{"id", "pause_after_n_losses"}, {"params", {{"n", 2}, {"resume_after", 1}}}}}),
            (V{1, 1, 0, 1}));
  // A pause of zero trades skips nothing, however long the losing run is.
  EXPECT_EQ(multipliers(V(6, -1.0), {{{"id", "pause_after_n_losses"},
                                      {"params", {{"n", 2}, {"resume_after", 0}}}}}),
            V(6, 1.0));

  const V ma{10, -5, 3, -2, 4};
  // The mean over one point is the equity itself, which can't be below itself.
  EXPECT_EQ(multipliers(ma, {{{"id", "pause_below_ma"}, {"params", {{"window", 1}}}}}), V(5, 1.0));
  // Each decision uses the equity before the trade. After 10010 and 10005 the mean is 10007.5, so
  // the third trade is halved. Its gain lifts the equity above the mean and the fourth runs in
  // full; that loss drops it below again and halves the fifth.
  EXPECT_EQ(multipliers(ma, {{{"id", "pause_below_ma"},
                              {"params", {{"window", 2}, {"risk_multiplier", 0.5}}}}}),
            (V{1, 1, 0.5, 1, 0.5}));

  const std::vector<std::string> months{"2024-01", "2024-01", "2024-01", "2024-01", "2024-02"};
  // The limit is 1% of 10000, or 100. The first two trades lose 110, so the rest of January is
  // skipped, even the winner, and the new month starts afresh.
  EXPECT_EQ(multipliers({-60, -50, -10, 5, -10},
                        {{{"id", "monthly_loss_limit"}, {"params", {{"pct", 1}}}}}, 10000, months),
            (V{1, 1, 0, 0, 1}));
  // The target is 10% of 1000, or 100. It is passed at 110, and the trades after that are skipped.
  EXPECT_EQ(
      multipliers({50, 60, 10, 10},
                  {{{"id", "equity_lock_on_profit"}, {"params", {{"target_pct", 10}}}}}, 1000),
      (V{1, 1, 0, 0}));
}

TEST(EquityControlRules, ParameterFallbacks) {
  using V = std::vector<double>;
  // A window must be a JSON integer: 2.0 is not taken as 2 but gives way to 10.
  EXPECT_EQ(ec::rule_window({{"id", "volatility_filter"}, {"params", {{"window", 2.0}}}}), 10u);
  // A deviation needs two values, so 1 is raised to 2.
  EXPECT_EQ(ec::rule_window({{"id", "volatility_filter"}, {"params", {{"window", 1}}}}), 2u);
  // Zero is raised to 1, but a negative window falls back to 20 instead.
  EXPECT_EQ(ec::rule_window({{"id", "pause_below_ma"}, {"params", {{"window", 0}}}}), 1u);
  EXPECT_EQ(ec::rule_window({{"id", "pause_below_ma"}, {"params", {{"window", -3}}}}), 20u);
  // A null real parameter reads as NaN and never triggers its rule.
  const std::vector<std::string> months(5, "2024-01");
  // The month loses 1100 of 10000 early on, yet comparisons with NaN are false, so nothing is
  // skipped.
  EXPECT_EQ(multipliers({-600, -500, -100, 5, -10},
                        {{{"id", "monthly_loss_limit"}, {"params", {{"pct", nullptr}}}},
                         {{"id", "equity_lock_on_profit"}, {"params", {{"target_pct", nullptr}}}},
                         {{"id", "pause_below_ma"},
                          {"params", {{"window", 1}, {"risk_multiplier", nullptr}}}}},
                        10000, months),
            V(5, 1.0));
  std::vector<double> spiky(40, 1.0);
  // A spike every ninth trade means each window of 10 holds one, which keeps the deviations above
  // zero. Only the NaN factor stops the rule here.
  for (std::size_t i = 0; i < spiky.size(); ++i) spiky[i] = (i % 9 == 0) ? 500.0 : 1.0 + i % 3;
  EXPECT_EQ(
      multipliers(spiky, {{{"id", "volatility_filter"}, {"params", {{"max_std_mult", nullptr}}}}}),
      V(40, 1.0));
}

// The volatility rule as written: exact deviations at every trade.
std::vector<double> brute_volatility(const std::vector<double>& p, std::size_t w, double mult) {
  std::vector<double> m(p.size(), 1.0), replayed;
  for (std::size_t j = 0; j < p.size(); ++j) {
    // The first w trades have no full window behind them and always run.
    if (j >= w) {
      const double all = std_dev(replayed, 1);
      // At this point replayed holds exactly j profits, so the window is the last w before the
      // current trade.
      const double recent = std_dev(std::span<const double>(replayed.data() + j - w, w), 1);
      // The overall deviation must be above zero to serve as a yardstick, and an equal recent one
      // does not trigger.
      if (std::isfinite(all) && all > 0 && std::isfinite(recent) && recent > all * mult) m[j] = 0;
    }
    // The trade is added after its own decision, and a skipped one enters as 0. Earlier skips
    // therefore change later deviations, so the raw profits can't be used here.
    replayed.push_back(p[j] * m[j]);
  }
  return m;
}

TEST(EquityControlRules, VolatilityFilterDecidesAsTheExactDeviations) {
  std::vector<std::vector<double>> series;
  // The wave alternates calm and wild stretches; the flat 0.1 is inexact in binary, so sums over
  // it can pick up rounding noise.
  std::vector<double> wave(3000), flat(300, 0.1), steps(400);
  for (std::size_t i = 0; i < wave.size(); ++i) {
    wave[i] = std::sin(static_cast<double>(i) * 1.3) * (i % 50 < 10 ? 300.0 : 20.0);
  }
  // A constant half followed by an alternating one moves the deviations away from zero partway
  // through the series.
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = i < 200 ? 5.0 : (i % 2 ? 5.0 : 7.5);
  series = {wave, flat, steps};
  for (const auto& p : series) {
    for (std::size_t w : {2u, 3u, 10u, 25u}) {
      for (double mult : {0.5, 1.0, 1.5, 2.0}) {
        // Here w is an unsigned integer and so arrives as a JSON integer; a double would be
        // replaced by the default window.
        const Json rule = {{"id", "volatility_filter"},
                           {"params", {{"window", w}, {"max_std_mult", mult}}}};
        const auto m = multipliers(p, Json::array({rule}));
        EXPECT_EQ(m, brute_volatility(p, w, mult)) << p.size() << " " << w << " " << mult;
        for (std::size_t j = 0; j < w && j < m.size(); ++j) EXPECT_EQ(m[j], 1.0);
      }
    }
  }
  // Where the exact look-backs would exceed the budget, the run gives none.
  const std::vector<Json> rule{{{"id", "volatility_filter"}}};
  EXPECT_FALSE(ec::simulate_equity_rules(flat, {}, 10000, rule, 10).has_value());
}

TEST(EquityControlMetrics, StatisticsObject) {
  const Json one = ec::equity_metrics(std::vector<double>{10000.004}, {}, {}, 10000.004, 2);
  EXPECT_EQ(one.size(), 8u);
  // The last argument is the elapsed years. It is left out of the result when there are no close
  // days, even though 2 was passed.
  EXPECT_FALSE(one.contains("elapsed_years"));
  EXPECT_EQ(one["final"], 10000.0);

  // An empty multiplier list runs each trade in full. The pair comes back in the opposite order to
  // the first two arguments of equity_metrics, so swapping them is an easy mistake.
  const auto [r, c] = ec::apply_multipliers(std::vector<double>{100, 50}, {}, 10000);
  const Json up = ec::equity_metrics(c, r, std::vector<std::int64_t>{7, 9}, 10000, 0);
  EXPECT_EQ(up["max_dd_pct"], 0.0);
  // Equity only rises and no years have passed, so the ratio has nothing to divide by and is null
  // rather than infinite.
  EXPECT_TRUE(up["calmar"].is_null());
  EXPECT_EQ(up["calmar_available"], false);
  EXPECT_EQ(up["elapsed_years"].dump(), "0.0");
  // Days 7 and 9: three daily returns, the middle one 0.
  const std::vector<double> returns{100 / 10000.0, 0.0, 50 / 10100.0};
  // The day without trades counts in the divisor 3 and in the deviation. The factor is the square
  // root of 252.
  const double sharpe = (sum_left(returns) / 3) / std_dev(returns, 1) * 15.874507866387544;
  EXPECT_EQ(up["sharpe"], round2_away(sharpe));

  const auto [r2, c2] = ec::apply_multipliers(std::vector<double>{100, -300, 50}, {}, 10000);
  // Key 0 does not count as a date, which leaves day 5 alone. One return has no deviation, so the
  // ratio is reported as 0.
  const Json zero_day = ec::equity_metrics(c2, r2, std::vector<std::int64_t>{0, 0, 5}, 10000, 1);
  EXPECT_EQ(zero_day["net_profit"], -150.0);
  EXPECT_EQ(zero_day["max_dd_pct"], round2_away(300 / 10100.0 * 100));
  EXPECT_EQ(zero_day["sharpe"], 0.0);           // one daily return
  EXPECT_TRUE(zero_day["calmar"].is_number());  // a loss still has a (negative) ratio

  // Filling the gap of 100000 days with zeros would give about -0.02. The 0.0 shows that such a
  // span is not expanded into daily returns.
  const Json wide = ec::equity_metrics(c2, r2, std::vector<std::int64_t>{1, 2, 100002}, 10000, 1);
  EXPECT_EQ(wide["sharpe"], 0.0);
  // The distance between these days does not fit in a signed 64-bit integer, so a plain
  // subtraction would overflow.
  const Json extreme =
      ec::equity_metrics(c2, r2, std::vector<std::int64_t>{INT64_MIN + 1, 2, INT64_MAX}, 10000, 1);
  EXPECT_EQ(extreme["sharpe"], 0.0);

  const auto [r3, c3] = ec::apply_multipliers(std::vector<double>{1000, -500, 2000}, {}, 10000);
  const Json grown = ec::equity_metrics(c3, r3, std::vector<std::int64_t>{1, 2, 3}, 10000, 2);
  // Two years turn 10000 into 12500, about 11.8% a year. The deepest fall is 500 from 11000, or
  // 4.55%, so the ratio is 2.6.
  const double cagr = std::pow(12500 / 10000.0, 0.5) - 1;
  EXPECT_EQ(grown["calmar"], round2_away(cagr * 100 / (500 / 11000.0 * 100)));
  EXPECT_EQ(grown["calmar_available"], true);
  EXPECT_EQ(grown["elapsed_years"], 2.0);
}

TEST(EquityControlMetrics, DeltasAndCurves) {
  EXPECT_TRUE(ec::metric_delta({{"calmar", 1.0}}, {{"calmar", nullptr}}, "calmar").is_null());
  // 1.125 - 1 is exactly 0.125 and rounds away from zero; rounding half to even would give 0.12.
  EXPECT_EQ(ec::metric_delta({{"x", 1.125}}, {{"x", 1}}, "x"), 0.13);
  EXPECT_TRUE(ec::metric_delta(Json(1), {{"x", 1}}, "x").is_null());
  EXPECT_EQ(ec::sample_curve(std::vector<double>(1001, 1.0)).size(), 501u);
  EXPECT_EQ(ec::sample_curve(std::vector<double>(999, 1.0)).size(), 999u);
  // Times 100, the doubles become 100.49999999999999 and 267.5, which is why one goes down and the
  // other up.
  EXPECT_EQ(ec::sample_curve(std::vector<double>{1.005, 2.675}), Json({1.0, 2.68}));
}

Json simulate(Json params) { return call_ok("equity_control.simulate", params); }

TEST(EquityControlMethod, NoTradesAndDefaults) {
  // Anything but a filled array means no trades here and is answered normally, not with an error.
  for (const Json& p : {Json::array(), Json("x"), Json(3), Json(nullptr)}) {
    const Json r = simulate({{"profit_net", p}});
    EXPECT_EQ(r.dump(), Json({{"available", false},
                              {"n_trades", 0},
                              {"initial_balance", 10000.0},
                              {"baseline_stats", Json::object()},
                              {"baseline_curve", Json::array()},
                              {"rule_results", Json::array()},
                              {"combined", nullptr},
                              {"alerts", Json::array()}})
                            .dump());
  }
  // Null is not replaced by the default of 10000, unlike text that is not a number.
  EXPECT_TRUE(
      simulate({{"profit_net", Json::array()}, {"initial_balance", nullptr}})["initial_balance"]
          .is_null());

  // Without a "rules" key the five default rules run, in this fixed order. Trades 2 to 4 are
  // losses and start a pause of five, but only four trades are left to skip.
  const Json r = simulate({{"profit_net", {100, -50, -60, -70, 30, 200, -10, 40}}});
  ASSERT_EQ(r["rule_results"].size(), 5u);
  const char* ids[] = {"pause_after_n_losses", "pause_below_ma", "monthly_loss_limit",
                       "equity_lock_on_profit", "volatility_filter"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(r["rule_results"][i]["id"], ids[i]);
  EXPECT_EQ(r["rule_results"][0]["params"], Json({{"n", 3}, {"resume_after", 5}}));
  EXPECT_EQ(r["combined"].size(), 8u);
  EXPECT_EQ(r["available"], true);
  EXPECT_EQ(r["n_trades"], 8u);
  EXPECT_EQ(r.size(), 10u);
  // Three losses in a row pause the next five trades.
  EXPECT_EQ(r["rule_results"][0]["trades_skipped"], 4u);
}

TEST(EquityControlMethod, RuleListsAndAlerts) {
  const Json p = {100, -50, 30, -20, 80};
  // An empty or null list means no rules at all; only a missing key brings in the defaults. The
  // combined run then equals the baseline.
  for (const Json& rules : {Json::array(), Json(nullptr)}) {
    const Json r = simulate({{"profit_net", p}, {"rules", rules}});
    EXPECT_EQ(r["rule_results"], Json::array());
    const Json& c = r["combined"];
    EXPECT_EQ(c["trades_skipped"], 0u);
    EXPECT_EQ(c["skip_pct"].dump(), "0.0");
    EXPECT_EQ(c["average_applied_multiplier"], 1.0);
    EXPECT_EQ(c["delta_vs_baseline"]["net_profit_delta"], 0.0);
    EXPECT_TRUE(c["delta_vs_baseline"]["calmar_delta"].is_null());
    EXPECT_EQ(r["alerts"], Json::array());
  }
  const Json mixed =
      simulate({{"profit_net", p}, {"rules", {{{"id", "foo"}}, 5, {{"id", "pause_below_ma"}}}}});
  ASSERT_EQ(mixed["rule_results"].size(), 1u);
  Json entry = mixed["rule_results"][0];
  // The parameters are echoed as sent, without the defaults that were applied.
  EXPECT_EQ(entry["params"], Json::object());
  entry.erase("id");
  entry.erase("params");
  // With one valid rule left, the combined run replays the same thing, so the two results must
  // match apart from id and params.
  EXPECT_EQ(entry, mixed["combined"]);

  // Locking at +10% keeps the gain and skips the fall after it.
  const Json lock = simulate(
      {{"profit_net", {1000, -2000, 100}}, {"rules", {{{"id", "equity_lock_on_profit"}}}}});
  const Json& d = lock["combined"]["delta_vs_baseline"];
  // The baseline falls from 11000 to 9000, or 18.18%, and ends 900 down. The locked run stays at
  // 11000 with a gain of 1000, so the net delta is 1900.
  EXPECT_EQ(d["max_dd_pct_delta"], -18.18);
  EXPECT_EQ(d["net_profit_delta"], 1900.0);
  EXPECT_EQ(lock["alerts"],
            Json::array({{{"level", "info"},
                          {"code", "combined_dd_reduced"},
                          {"value", 18.18},
                          {"msg", "历史回测显示组合规则可把最大回撤减少 18.2%(样本内)"}},
                         {{"level", "info"},
                          {"code", "combined_net_gain"},
                          {"value", 1900.0},
                          {"msg", "历史回测显示净利可提升 $1900(样本内，非前瞻)"}}}));
  EXPECT_EQ(lock["combined"]["trades_reduced"], 2u);
  // Despite its name this is a fraction from 0 to 1, and it is not rounded.
  EXPECT_DOUBLE_EQ(lock["combined"]["reduction_pct"].get<double>(), 2.0 / 3.0);
}

TEST(EquityControlMethod, ParameterReading) {
  EXPECT_EQ(simulate({{"profit_net", {1}}, {"initial_balance", "abc"}})["initial_balance"],
            10000.0);
  // A negative balance is a valid number and is kept.
  EXPECT_EQ(simulate({{"profit_net", {1}}, {"initial_balance", -500}})["initial_balance"], -500.0);
  // Only whole JSON numbers are day keys: the float and the text are dropped.
  const std::vector<double> profits{10, 20};
  // One day for two trades is accepted: the filtered list may be shorter than the profits.
  const std::vector<std::int64_t> days{19000};
  ec::Request req;
  req.profit_net = profits;
  req.close_day = days;
  EXPECT_EQ(ec::simulate(req).value().dump(),
            simulate({{"profit_net", profits}, {"close_day", {19000, 19000.0, "19001"}}}).dump());
}

TEST(EquityControlMethod, WorkBounds) {
  // The limit counts list entries before invalid ones are dropped; these 101 are plain numbers,
  // not rules.
  EXPECT_EQ(call_error("equity_control.simulate",
                       {{"profit_net", {1, 2}}, {"rules", std::vector<Json>(101, Json(1))}}),
            "rules 最多允许 100 项");
  EXPECT_EQ(call_error("equity_control.simulate",
                       {{"profit_net", std::vector<double>(60000, 1.0)},
                        {"rules", {{{"id", "pause_below_ma"}, {"params", {{"window", 1000}}}}}}}),
            "规则计算量过大：规则回看窗口之和 × 交易笔数 不能超过 "
            "100000000，请减少规则、缩小窗口或减少交易笔数");
}

TEST(EquityControlMethod, TypedRoadAndThreadCountGiveTheSameBytes) {
  std::vector<double> p(5000);
  std::vector<std::int64_t> days(p.size());
  std::vector<std::string> months(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Regular losses of about 300 among small swings give the rules something to react to.
    p[i] = std::sin(static_cast<double>(i) * 0.37) * 80 + (i % 13 == 0 ? -300 : 6);
    days[i] = 19000 + static_cast<std::int64_t>(i / 3);
    // Block 13 wraps round to "2022-1", so the same month key returns after others have passed.
    months[i] = "2022-" + std::to_string(1 + (i / 400) % 12);
  }
  const Json params{{"profit_net", p},
                    {"close_day", days},
                    {"close_month", months},
                    {"elapsed_years", 4.5},
                    {"initial_balance", 20000}};
  // This first run uses the default number of threads and is the reference for both comparisons
  // below.
  const std::string json_road = simulate(params).dump();
  ec::Request req;
  req.profit_net = p;
  req.close_day = days;
  req.close_month = months;
  req.elapsed_years = 4.5;
  req.initial_balance = 20000;
  EXPECT_EQ(ec::simulate(req).value().dump(), json_road);
  // The limit holds while this object lives, so it must come after the reference run. Equal bytes
  // show that results do not depend on how the work is split.
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  EXPECT_EQ(simulate(params).dump(), json_road);
}

}  // namespace
}  // namespace kovra::compute
