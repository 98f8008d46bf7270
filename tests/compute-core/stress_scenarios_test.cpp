// Stress scenarios: readers, the shock replays, the three analyses and the six methods.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "call.hpp"
#include "kovra/stress_scenarios_request.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
namespace ss = stress_scenarios;

// The length counts copies, not bytes: "瑞" takes three bytes in UTF-8, which lets the tests tell a
// limit in characters from one in bytes.
std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(StressScenarioReaders, SeriesSymbolsAndDailySeries) {
  struct Case {
    const char* method;
    Json params;
    std::string message;
  };
  // Each series of 600000 is under a million on its own; only the two together, 1200000 values,
  // pass the cap, so the limit is on the sum over symbols.
  const Json six_hundred_k = std::vector<double>(600000, 1.0);
  // Each row expects the first fault met. In the row with symbols b and a, both are bad, but a
  // JSON object is walked in key order, so a is the one reported although b is written first. A
  // null profit_net is refused by margin_call and accepted by correlation_breakdown, which works
  // from the daily series alone.
  const Case cases[] = {
      {"stress_scenarios.margin_call", {{"profit_net", nullptr}}, "profit_net 必须是数组"},
      {"stress_scenarios.margin_call", {{"profit_net", {true}}}, "profit_net[0] 必须是数字"},
      {"stress_scenarios.margin_call", {{"profit_net", {1e101}}}, "profit_net[0] 必须是有限数字"},
      {"stress_scenarios.margin_call",
       {{"profit_net", {1, nullptr}}},
       "profit_net[1] 必须是有限数字"},
      {"stress_scenarios.margin_call",
       {{"profit_net", {1}}, {"daily_pnl", nullptr}},
       "daily_pnl 必须是数组"},
      {"stress_scenarios.replay_all",
       {{"profit_net", {1}}, {"symbol", {5}}},
       "symbol[0] 必须是字符串"},
      {"stress_scenarios.replay_all",
       {{"profit_net", {1}}, {"symbol", {repeat("瑞", 129)}}},
       "symbol[0] 最多允许 128 个字符"},
      {"stress_scenarios.replay_all",
       {{"profit_net", {1}}, {"symbol", "EURCHF"}},
       "symbol 必须是数组"},
      {"stress_scenarios.correlation_breakdown",
       {{"profit_net", nullptr}, {"daily_pnl_by_symbol", {{"b", {"x"}}, {"a", {true}}}}},
       "daily_pnl_by_symbol.a[0] 必须是数字"},
      {"stress_scenarios.correlation_breakdown",
       {{"profit_net", nullptr}, {"daily_pnl_by_symbol", {1, 2}}},
       "daily_pnl_by_symbol 必须是对象"},
      {"stress_scenarios.correlation_breakdown",
       {{"profit_net", nullptr}, {"daily_pnl_by_symbol", {{repeat("x", 129), {1}}}}},
       "daily_pnl_by_symbol 的品种名最多允许 128 个字符"},
      {"stress_scenarios.correlation_breakdown",
       {{"profit_net", nullptr}, {"daily_pnl_by_symbol", {{"EURUSD", {1, 2, "x"}}}}},
       "daily_pnl_by_symbol.EURUSD[2] 必须是数字"},
      {"stress_scenarios.correlation_breakdown",
       {{"profit_net", nullptr},
        {"daily_pnl_by_symbol", {{"a", six_hundred_k}, {"b", six_hundred_k}}}},
       "daily_pnl_by_symbol 合计最多允许 1000000 个日收益值"},
  };
  for (const Case& c : cases) EXPECT_EQ(call_error(c.method, c.params), c.message) << c.message;

  // Numeric text in profit_net is read as its number.
  const Json text = call_ok("stress_scenarios.liquidity_drought", {{"profit_net", {"12.5"}}});
  EXPECT_EQ(text["original_total_pnl"], 12.5);
  // Exactly at the cap the list is accepted. The entry added next is both one too many and not a
  // number, and the answer names the length, so the size is checked before the elements.
  Json long_list = std::vector<double>(1000000, 1.0);
  EXPECT_EQ(call_ok("stress_scenarios.liquidity_drought", {{"profit_net", long_list}})["n_trades"],
            1000000u);
  long_list.push_back("x");
  EXPECT_EQ(call_error("stress_scenarios.liquidity_drought", {{"profit_net", long_list}}),
            "profit_net 最多允许 1000000 项");
  // 128 characters are 384 bytes here and still pass, because the limit counts characters.
  const Json cjk = call_ok("stress_scenarios.replay_all",
                           {{"profit_net", {1}}, {"symbol", {repeat("瑞", 128)}}, {"lots", {1}}});
  EXPECT_EQ(cjk["available"], true);
}

TEST(StressScenarioReplay, AffectedTradesAndLosses) {
  // Only trades 3 and 7 are hit by the franc scenario; gold is not. Concurrency is max(2/10 x 3,
  // 1) = 1, one lot of 100,000 loses 30% = 30,000, and against the default balance of 10,000 that
  // is -300%.
  Json symbols = std::vector<std::string>(10, "XAUUSD");
  symbols[3] = "EURCHF";
  symbols[7] = "EURCHF";
  const Json r =
      call_ok("stress_scenarios.replay_one", {{"profit_net", std::vector<double>(10, 1.0)},
                                              {"symbol", symbols},
                                              {"lots", std::vector<double>(10, 1.0)},
                                              {"scenario", "chf_2015"}});
  EXPECT_EQ(r["n_affected_trades"], 2u);
  EXPECT_EQ(r["avg_lots_in_affected"], 1.0);
  EXPECT_EQ(r["avg_concurrent_estimate"], 1.0);
  EXPECT_EQ(r["shock_loss_per_trade_usd"], -30000.0);
  EXPECT_EQ(r["estimated_loss_usd"], -30000.0);
  EXPECT_EQ(r["estimated_loss_pct"], -300.0);
  EXPECT_EQ(r["verdict"], "可能爆仓");
  EXPECT_EQ(r["initial_balance"], 10000.0);
  EXPECT_EQ(r["advice"],
            "如瑞郎黑天鹅 (2015-01-15)再次发生, 您 2 笔涉及 CHF 的交易可能在并发约 1.0 "
            "笔的情况下亏损 ≈ $30000 (-300.0% 账户). 可能爆仓.");
  EXPECT_EQ(r["scenario"]["duration_days"], 1u);
  EXPECT_EQ(r["scenario"]["affected_keywords"].size(), 6u);

  // Lowercase symbols match as well. All ten trades are hit, so concurrency is 10/10 x 3 = 3, and
  // 0.01 lots lose 300 each: 900 in total, 9% of the balance.
  const Json small =
      call_ok("stress_scenarios.replay_one", {{"profit_net", std::vector<double>(10, 1.0)},
                                              {"symbol", std::vector<std::string>(10, "eurchf")},
                                              {"lots", std::vector<double>(10, 0.01)},
                                              {"scenario", "chf_2015"}});
  EXPECT_EQ(small["avg_concurrent_estimate"], 3.0);
  EXPECT_EQ(small["estimated_loss_usd"], -900.0);
  EXPECT_EQ(small["estimated_loss_pct"], -9.0);
  EXPECT_EQ(small["verdict"], "较大冲击");

  // A broker suffix such as ".m" does not hide the currency, and a trade of zero lots still counts
  // as affected.
  const Json tiny = call_ok("stress_scenarios.replay_one", {{"profit_net", {1, 1}},
                                                            {"symbol", {"USDCHF.m", "EURUSD"}},
                                                            {"lots", {0, 1}},
                                                            {"scenario", "chf_2015"}});
  EXPECT_EQ(tiny["avg_lots_in_affected"], 0.0);  // 0.000001 lots, four decimals
  EXPECT_EQ(tiny["n_affected_trades"], 1u);
}

// Symbols given as ids into their distinct texts answer as the same symbols given as texts: the
// replays, the summary, and the first trade named by a fault.
TEST(StressScenarioReplay, SymbolIdsAnswerAsTexts) {
  // The list holds an empty name, a lowercase name with a suffix and one that no id refers to, so
  // the id form must neither skip blanks nor count names that were not traded.
  const std::vector<std::string> names = {"EURCHF", "", "XAUUSD", "NEVERTRADED", "usdchf.m"};
  const std::vector<std::uint32_t> ids = {2, 0, 1, 4, 0, 2, 1};
  std::vector<std::string> texts;
  // Both requests describe the same trades in the same order; only the way the symbols are given
  // differs.
  for (std::uint32_t id : ids) texts.push_back(names[id]);
  const std::vector<double> profit = {5, -3, 0, 2, -8, 1, 4};
  const std::vector<double> lots = {1, 0.5, 0, 2, 1, 0.01, 3};
  for (const char* key : {"chf_2015", "covid_2020"}) {
    // The optional columns are spans, which own nothing: the vectors behind them have to outlive
    // the requests.
    ss::Request by_text;
    by_text.profit_net = profit;
    by_text.symbol = std::span<const std::string>(texts);
    by_text.lots = std::span<const double>(lots);
    by_text.scenario = key;
    ss::Request by_id = by_text;
    // The text column is cleared so that the second request can take its symbols from the ids
    // alone.
    by_id.symbol.reset();
    by_id.symbol_id = std::span<const std::uint32_t>(ids);
    by_id.symbol_names = names;
    // The three functions share one signature and can be looped over. Comparing the dumps also
    // catches a difference in key order or number format.
    for (auto run : {ss::replay_one, ss::replay_all, ss::summary}) {
      const auto a = run(by_text), b = run(by_id);
      ASSERT_TRUE(a.has_value() && b.has_value()) << key;
      EXPECT_EQ(a->dump(), b->dump()) << key;
    }
  }

  // The overlong name stands at index 1 of the names but is first used by trade 2. The message
  // must give the trade, as it would for a text column, and not the place in the list of names.
  const std::vector<std::string> long_names = {"EURUSD", repeat("x", 129)};
  const std::vector<std::uint32_t> long_ids = {0, 0, 1, 1};
  ss::Request faulty;
  const std::vector<double> four(4, 1.0);
  faulty.profit_net = four;
  faulty.lots = std::span<const double>(four);
  faulty.symbol_id = std::span<const std::uint32_t>(long_ids);
  faulty.symbol_names = long_names;
  const auto refused = ss::replay_all(faulty);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message, "symbol[2] 最多允许 128 个字符");
  // Two names allow the ids 0 and 1, so id 2 has to be refused before it is used as an index. Only
  // the refusal is checked, not its wording.
  const std::vector<std::uint32_t> beyond = {0, 0, 0, 2};
  faulty.symbol_id = std::span<const std::uint32_t>(beyond);
  EXPECT_FALSE(ss::replay_all(faulty).has_value());
}

TEST(StressScenarioReplay, AllScenariosAndMissingColumns) {
  // Gold matches none of the five scenarios, yet all of them are still listed with a zero loss.
  // With the losses tied, the worst scenario is the first in library order.
  const Json gold =
      call_ok("stress_scenarios.replay_all",
              {{"profit_net", {1, 2}}, {"symbol", {"XAUUSD", "XAUUSD"}}, {"lots", {1, 1}}});
  ASSERT_EQ(gold["n_scenarios"], 5u);
  for (const Json& row : gold["scenarios"]) {
    EXPECT_EQ(row["verdict"], "未受影响");
    EXPECT_EQ(row["estimated_loss_usd"], 0.0);
    EXPECT_EQ(row["n_total_trades"], 2u);
  }
  EXPECT_EQ(gold["worst_scenario"]["key"], "chf_2015");
  EXPECT_EQ(gold["scenarios"][4]["key"], "crypto_winter_2022");

  const Json mixed =
      call_ok("stress_scenarios.replay_all",
              {{"profit_net", {1, 2}}, {"symbol", {"GBPJPY", "BTCUSD"}}, {"lots", {1, 2}}});
  // GBPJPY is hit by brexit and yen (1 lot, c = 1.5), BTCUSD by the crypto winter (2 lots).
  EXPECT_EQ(mixed["worst_scenario"]["key"], "crypto_winter_2022");
  EXPECT_EQ(mixed["worst_scenario"]["estimated_loss_usd"], -75000.0);

  // replay_one names the missing column, whereas replay_all answers the same input with the
  // general no_data.
  const Json no_symbol = {{"profit_net", {1}}, {"lots", {1}}, {"scenario", "chf_2015"}};
  EXPECT_EQ(call_ok("stress_scenarios.replay_one", no_symbol),
            Json({{"available", false}, {"reason", "missing_symbol_column"}}));
  EXPECT_EQ(call_ok("stress_scenarios.replay_all", no_symbol),
            Json({{"available", false}, {"reason", "no_data"}}));
  const Json no_lots = {{"profit_net", {1}}, {"symbol", {"EURCHF"}}, {"scenario", "chf_2015"}};
  EXPECT_EQ(call_ok("stress_scenarios.replay_one", no_lots)["reason"], "missing_lots_column");
  // Symbols and lots are missing here as well, but having no trades is reported first.
  const Json empty = {{"profit_net", Json::array()}, {"scenario", "chf_2015"}};
  EXPECT_EQ(call_ok("stress_scenarios.replay_one", empty)["reason"], "no_data");
  EXPECT_EQ(call_ok("stress_scenarios.replay_all", empty)["reason"], "no_data");
}

// Scenario keys are case sensitive. Empty text fails on its length, while a number, null or an
// absent key fails on its type. 64 three-byte characters pass the length check and get as far as
// the lookup, so this limit counts characters too.
TEST(StressScenarioReplay, ScenarioKeyAndCheckOrder) {
  const Json base{{"profit_net", {1}}, {"symbol", {"EURCHF"}}, {"lots", {1}}};
  const std::pair<Json, std::string> cases[] = {
      {"CHF_2015", "未知压力情景: CHF_2015"},
      {"", "scenario 必须是 1..64 个字符的字符串"},
      {repeat("a", 65), "scenario 必须是 1..64 个字符的字符串"},
      {repeat("瑞", 64), "未知压力情景: " + repeat("瑞", 64)},
      {5, "scenario 必须是非空字符串"},
      {nullptr, "scenario 必须是非空字符串"},
  };
  for (const auto& [key, message] : cases) {
    Json p = base;
    p["scenario"] = key;
    EXPECT_EQ(call_error("stress_scenarios.replay_one", p), message);
  }
  EXPECT_EQ(call_error("stress_scenarios.replay_one", base), "scenario 必须是非空字符串");
  // Both the key and the balance are bad, and the balance is the one reported: number ranges are
  // checked before the scenario is looked up.
  Json bad_balance = base;
  bad_balance["scenario"] = "nope";
  bad_balance["initial_balance"] = 0;
  EXPECT_EQ(call_error("stress_scenarios.replay_one", bad_balance),
            "initial_balance 必须在 1..1000000000000000");

  // Symbols and lots both have the wrong length. The summary reports the lots and the two replays
  // report the symbols; callers see this order, so keep it when moving the checks.
  const Json both{{"profit_net", {1, 2}}, {"symbol", {"A"}}, {"lots", {1}}};
  EXPECT_EQ(call_error("stress_scenarios.summary", both), "lots 长度必须与 profit_net 一致");
  EXPECT_EQ(call_error("stress_scenarios.replay_all", both), "symbol 长度必须与 profit_net 一致");
  EXPECT_EQ(call_error("stress_scenarios.replay_one", both), "symbol 长度必须与 profit_net 一致");
}

TEST(StressScenarioSummary, Sections) {
  // A section without its input reports that it is not available, and the others are still
  // computed.
  const Json r =
      call_ok("stress_scenarios.summary", {{"profit_net", {100, -300, 50}}, {"crisis_factor", 3}});
  EXPECT_EQ(r.size(), 5u);
  EXPECT_EQ(r["black_swans"], Json({{"available", false}, {"reason", "no_data"}}));
  EXPECT_EQ(r["correlation_breakdown"], Json({{"available", false}, {"reason", "no_daily_data"}}));
  // Without daily_pnl the trades stand in for days: the mean is -50, the squared deviations add up
  // to 95,000, and the root of 95,000 / 2 is 217.94.
  EXPECT_EQ(r["margin_call_forecast"]["daily_std_usd"], 217.94);
  EXPECT_EQ(r["liquidity_drought"]["n_trades"], 3u);
  ASSERT_EQ(r["scenarios_library"].size(), 5u);
  EXPECT_EQ(r["scenarios_library"][0],
            Json({{"key", "chf_2015"},
                  {"name", "瑞郎黑天鹅 (2015-01-15)"},
                  {"date", "2015-01-15"},
                  {"description",
                   "瑞士央行突然取消欧元/瑞郎 1.20 下限, EUR/CHF 单日 -30%, 多家经纪商爆仓."}}));
  EXPECT_EQ(r["scenarios_library"][4]["key"], "crypto_winter_2022");

  // The summary runs the breakdown with a factor of 1 whatever the request says; the 3 given here
  // has no effect.
  const Json crisis =
      call_ok("stress_scenarios.summary", {{"profit_net", {1}},
                                           {"crisis_factor", 3},
                                           {"daily_pnl_by_symbol", {{"A", {1, 2, 3, 4, 5}}}}});
  EXPECT_EQ(crisis["correlation_breakdown"]["crisis_factor"], 1.0);

  const Json empty = call_ok("stress_scenarios.summary", {{"profit_net", Json::array()}});
  EXPECT_EQ(empty["margin_call_forecast"]["reason"], "no_data");
  EXPECT_EQ(empty["liquidity_drought"]["reason"], "no_data");
  // Column lengths are checked even when there are no trades, so one lot against zero trades is an
  // error and not a no_data answer.
  EXPECT_EQ(call_error("stress_scenarios.summary", {{"profit_net", Json::array()}, {"lots", {1}}}),
            "lots 长度必须与 profit_net 一致");
}

TEST(StressScenarioCorrelation, CrisisLosses) {
  // Builds the parameters around the daily series; extra members are merged in last and would
  // replace those set before.
  const auto breakdown = [](Json days, Json extra = Json::object()) {
    Json p{{"profit_net", nullptr}, {"daily_pnl_by_symbol", std::move(days)}};
    p.update(extra);
    return call_ok("stress_scenarios.correlation_breakdown", p);
  };
  EXPECT_EQ(call_ok("stress_scenarios.correlation_breakdown", {{"profit_net", nullptr}}),
            Json({{"available", false}, {"reason", "no_daily_data"}}));
  // No symbols at all and symbols with too short a history give different reasons. Four days are
  // too few.
  EXPECT_EQ(breakdown(Json::object())["reason"], "no_daily_data");
  EXPECT_EQ(breakdown({{"A", {1, 2, 3, 4}}})["reason"], "not_enough_daily_data");

  // GBPUSD has only four days and is left out without an error. EURUSD has the mean 6 and squared
  // deviations adding up to 5320, so the deviation is the root of 5320 / 4 = 36.4692 and the loss
  // at factor 1 is the same amount, negative.
  const Json r = breakdown({{"EURUSD", {10, -20, 30, -40, 50}}, {"GBPUSD", {1, 2, 3, 4}}});
  EXPECT_EQ(r["by_symbol"], Json::array({{{"symbol", "EURUSD"},
                                          {"daily_std", 36.4692},
                                          {"daily_mean", 6.0},
                                          {"n_days", 5},
                                          {"crisis_loss", -36.47}}}));
  EXPECT_EQ(r["n_symbols"], 1u);
  EXPECT_EQ(r["total_simulated_loss_usd"], -36.47);
  EXPECT_EQ(r["total_simulated_loss_pct"], -0.36);
  EXPECT_EQ(r["advice"],
            "假设危机时全部 1 个品种相关性 → +1 同向 1σ 下跌, 账户单日损失估计 $-36 (-0.4%).");

  // Rows are ordered by loss, the largest first, so B comes before A. A constant series loses
  // nothing, but negating its zero leaves -0.0; the dump is compared because -0.0 and 0.0 are
  // equal as numbers.
  const Json flat = breakdown({{"A", {2, 2, 2, 2, 2}}, {"B", {10, -20, 30, -40, 50}}});
  EXPECT_EQ(flat["by_symbol"][0]["symbol"], "B");
  EXPECT_EQ(flat["by_symbol"][1]["daily_std"].dump(), "0.0");
  EXPECT_EQ(flat["by_symbol"][1]["crisis_loss"].dump(), "-0.0");

  // A factor of 0 gives -0.0 in the row but plain 0.0 in the total. Adding -0.0 to a positive zero
  // gives a positive zero, so a sum written another way could change the printed text.
  const Json zero = breakdown({{"A", {10, -20, 30, -40, 50}}}, {{"crisis_factor", 0}});
  EXPECT_EQ(zero["by_symbol"][0]["crisis_loss"].dump(), "-0.0");
  EXPECT_EQ(zero["total_simulated_loss_usd"].dump(), "0.0");

  // Losses of -0.894430 and -0.894432 round to the same cents: key order stays.
  const Json ties = breakdown({{"A", {0, 0, 0, 0, 2.0000058}}, {"B", {0, 0, 0, 0, 2.0000100}}});
  // B loses slightly more before rounding, so a sort on the raw losses would put it first.
  EXPECT_EQ(ties["by_symbol"][0]["symbol"], "A");
  EXPECT_EQ(ties["by_symbol"][0]["crisis_loss"], ties["by_symbol"][1]["crisis_loss"]);
}

TEST(StressScenarioMarginCall, Forecast) {
  const auto forecast = [](Json params) { return call_ok("stress_scenarios.margin_call", params); };
  EXPECT_EQ(forecast({{"profit_net", Json::array()}})["reason"], "no_data");
  // A single value has no sample deviation, so it counts as 0 and the equity stays at the starting
  // balance. The same holds for a single daily value below.
  const Json one = forecast({{"profit_net", {5}}});
  EXPECT_EQ(one["extreme_day_loss_usd_3sigma"].dump(), "-0.0");
  EXPECT_EQ(one["equity_after_3sigma_day"], 10000.0);
  EXPECT_EQ(one["would_trigger_margin_call"], false);
  EXPECT_EQ(forecast({{"profit_net", {5}}, {"daily_pnl", {100}}})["daily_std_usd"], 0.0);

  // Equity runs 10000, 10100, 9800, 9850, so the drawdown is 300 / 10100 = 2.97%. Three deviations
  // are 653.83 and are taken from the initial balance, not from the final 9850. The call line is
  // 50% of 10,000.
  const Json r = forecast({{"profit_net", {100, -300, 50}}});
  EXPECT_EQ(r["historical_max_drawdown_pct"], -2.97);
  EXPECT_EQ(r["daily_std_usd"], 217.94);
  EXPECT_EQ(r["extreme_day_loss_usd_3sigma"], -653.83);
  EXPECT_EQ(r["equity_after_3sigma_day"], 9346.17);
  EXPECT_EQ(r["equity_pct_after_3sigma"], 93.46);
  EXPECT_EQ(r["margin_call_threshold_usd"], 5000.0);
  EXPECT_EQ(r["would_trigger_margin_call"], false);
  EXPECT_EQ(r["risk_level"], "low");
  EXPECT_EQ(r["advice"],
            "以 100× 杠杆和 50% Margin Call 线计算: 历史最大回撤 -3.0%, 极端日 (-3σ) 损失约 $654, "
            "账户余额将变为 $9346 (93.5%).");

  // With profits only there is no fall from a peak. Below, drawdowns of 25% and 50% against the
  // default call level of 50% grade medium and high.
  EXPECT_EQ(forecast({{"profit_net", {10, 20}}})["historical_max_drawdown_pct"], 0.0);
  EXPECT_EQ(forecast({{"profit_net", {-2500, 0}}})["risk_level"], "medium");
  EXPECT_EQ(forecast({{"profit_net", {-5000, 0}}})["verdict"],
            "保证金风险高 (历史 MDD 已接近爆仓线)");
  // The call level takes part in the grade: the same winning trades are high risk once the level
  // is 0.
  EXPECT_EQ(forecast({{"profit_net", {10, 20}}, {"margin_call_level_pct", 0}})["risk_level"],
            "high");
  // daily_pnl takes precedence over the single trade. Its deviation is 4242.64, and three times
  // that exceeds the whole balance of 10,000.
  const Json trigger = forecast({{"profit_net", {1}}, {"daily_pnl", {-3000, 3000}}});
  EXPECT_EQ(trigger["would_trigger_margin_call"], true);
}

TEST(StressScenarioLiquidity, Costs) {
  const auto drought = [](Json params) {
    return call_ok("stress_scenarios.liquidity_drought", params);
  };
  // Without trades the answer is no_data, even with a valid multiplier set.
  EXPECT_EQ(drought({{"profit_net", Json::array()}, {"spread_multiplier", 5}})["reason"],
            "no_data");
  // The spread cost is derived from the commissions, so without that column it is 0. With
  // commissions the default multiplier of 3 adds 7, and a multiplier of 1 adds nothing, since the
  // spread has not widened.
  EXPECT_EQ(drought({{"profit_net", {10, -5}}})["extra_spread_cost_usd"], 0.0);
  EXPECT_EQ(
      drought({{"profit_net", {1, 1, 1}}, {"commission", {-7, 0, 3}}})["extra_spread_cost_usd"],
      7.0);
  EXPECT_EQ(drought({{"profit_net", {1, 1, 1}},
                     {"commission", {-7, 0, 3}},
                     {"spread_multiplier", 1}})["extra_spread_cost_usd"],
            0.0);
  // Slippage is charged on the size of each result, win or loss: 0.5% of 100 + 50 is 0.75. Against
  // the original total of 50 that is an impact of 1.5%.
  const Json r = drought({{"profit_net", {100, -50}}});
  EXPECT_EQ(r["extra_slippage_cost_usd"], 0.75);
  EXPECT_EQ(r["original_total_pnl"], 50.0);
  EXPECT_EQ(r["simulated_total_pnl"], 49.25);
  EXPECT_EQ(r["impact_pct"], 1.5);
  EXPECT_EQ(r["advice"],
            "流动性枯竭情景 (点差×3, 滑点 0.5%/笔) 会额外吞噬 $0.75 (1.5% of |原盈亏|), 净盈亏从 "
            "$50.00 变为 $49.25.");
  // The trades cancel out, so there is no original total to divide by. The impact is set to 0
  // although slippage still costs something.
  const Json flat = drought({{"profit_net", {10, -10}}});
  EXPECT_EQ(flat["impact_pct"], 0.0);
  EXPECT_NE(flat["advice"].get<std::string>().find("(0.0% of |原盈亏|)"), std::string::npos);

  EXPECT_EQ(call_error("stress_scenarios.liquidity_drought",
                       {{"profit_net", {1}}, {"spread_multiplier", 0.5}}),
            "spread_multiplier 必须在 1..100");
  EXPECT_EQ(call_error("stress_scenarios.liquidity_drought",
                       {{"profit_net", {1}}, {"slippage_pct_per_trade", nullptr}}),
            "slippage_pct_per_trade 必须是有限数字");
  EXPECT_EQ(call_error("stress_scenarios.liquidity_drought",
                       {{"profit_net", {1}}, {"commission", {1, 2}}}),
            "commission 长度必须与 profit_net 一致");
}

TEST(StressScenarioReplay, LotsValuedInTheAccountsCurrency) {
  // One lot of each trade in the account's currency: USDJPY at 150, EURJPY at 162, a pair no
  // price values (0), and gold.
  const Json base{{"profit_net", {1, 2, 3, 4}},
                  {"symbol", {"USDJPY", "EURJPY", "GBPJPY", "XAUUSD"}},
                  {"lots", {1, 0.5, 3, 1}},
                  {"lot_value", {15000000, 16200000, 0, 30000000}},
                  {"initial_balance", 500000}};
  struct Case {
    const char* scenario;
    Json lot_value;
    Json expected;  // the members compared
  };
  // The yen shock is 10%: 11,550,000 on average loses 1,155,000, times 2.25 is 2,598,750, or
  // 519.75% of the balance of 500,000. The lots average still includes the GBPJPY trade, (1 + 0.5
  // + 3) / 3 = 1.5, although its value is left out.
  const Case cases[] = {
      // JPY: USDJPY and EURJPY valued, GBPJPY left out of the average; 3 of 4 trades hit,
      // concurrency max(3/4 x 3, 1) = 2.25, average position (15,000,000 + 8,100,000) / 2.
      {"yen_2024",
       base["lot_value"],
       {{"n_affected_trades", 3},
        {"avg_lots_in_affected", 1.5},
        {"shock_loss_per_trade_usd", -1155000.0},
        {"estimated_loss_usd", -2598750.0},
        {"estimated_loss_pct", -519.75}}},
      // GBPJPY alone, with no value: nothing to average.
      {"brexit_2016", base["lot_value"], {{"available", false}, {"reason", "no_lot_value"}}},
      // No column: 100,000 a lot, 1.5 lots on average.
      {"yen_2024",
       nullptr,
       {{"shock_loss_per_trade_usd", -15000.0}, {"estimated_loss_usd", -33750.0}}},
  };
  for (const Case& c : cases) {
    Json params = base;
    params["scenario"] = c.scenario;
    // A null in the table means the column is not sent at all; it is not passed on as a null.
    if (c.lot_value.is_null()) params.erase("lot_value");
    const Json r = call_ok("stress_scenarios.replay_one", params);
    // Only the members listed in the row are compared, so a row can leave out those it does not
    // care about.
    for (const auto& [key, value] : c.expected.items())
      EXPECT_EQ(r[key], value) << c.scenario << " " << key << " " << r.dump();
  }
  // The column is tied to the trades by position, so its length must match, as for symbols and
  // lots.
  EXPECT_EQ(call_error("stress_scenarios.replay_all", {{"profit_net", {1, 2}},
                                                       {"symbol", {"USDJPY", "EURJPY"}},
                                                       {"lots", {1, 1}},
                                                       {"lot_value", {1}}}),
            "lot_value 长度必须与 profit_net 一致");
  // The typed road reads the column as the JSON road does.
  const std::vector<double> p{1, 2, 3, 4}, lots{1, 0.5, 3, 1}, value{15000000, 16200000, 0, 3e7};
  const std::vector<std::string> symbols{"USDJPY", "EURJPY", "GBPJPY", "XAUUSD"};
  ss::Request req;
  req.profit_net = p;
  req.symbol = std::span<const std::string>(symbols);
  req.lots = std::span<const double>(lots);
  req.lot_value = std::span<const double>(value);
  req.initial_balance = 500000;
  EXPECT_EQ(ss::replay_all(req).value().dump(),
            call_ok("stress_scenarios.replay_all", base).dump());
}

TEST(StressScenarioMethods, TypedRoadGivesTheSameBytes) {
  // The inputs mix upper and lower case, a zero lot and a zero commission, so both roads meet
  // these cases in one run.
  const std::vector<double> p{120, -340, 55, 80, -20, 410};
  const std::vector<std::string> symbols{"EURCHF", "gbpjpy", "BTCUSD", "US30", "XAUUSD", "USDJPY"};
  const std::vector<double> lots{0.5, 1, 0.1, 2, 0, 0.3}, commission{-7, -3, 0, -1, -2, -4};
  const std::vector<double> daily{100, -300, 135, -20, 410};
  const std::vector<double> a{1, 2, 3, 4, 5, 6}, b{-10, 20, -30, 40, -50};
  // The typed list keeps the order given here, while the JSON object sorts its keys and has EURUSD
  // first. The bytes agree because the rows come out ordered by loss, and GBPUSD loses more.
  const std::vector<ss::SymbolDays> by_symbol{{"GBPUSD", b}, {"EURUSD", a}};
  const Json params{{"profit_net", p},
                    {"symbol", symbols},
                    {"lots", lots},
                    {"commission", commission},
                    {"daily_pnl", daily},
                    {"daily_pnl_by_symbol", {{"GBPUSD", b}, {"EURUSD", a}}},
                    {"initial_balance", 25000},
                    {"leverage", 200},
                    {"scenario", "yen_2024"}};
  ss::Request req;
  req.profit_net = p;
  req.symbol = std::span<const std::string>(symbols);
  req.lots = std::span<const double>(lots);
  req.commission = std::span<const double>(commission);
  req.daily_pnl = std::span<const double>(daily);
  req.daily_pnl_by_symbol = std::span<const ss::SymbolDays>(by_symbol);
  req.initial_balance = 25000;
  req.leverage = 200;
  req.scenario = "yen_2024";
  // One request goes through all six methods, each reading the fields it needs. A new method with
  // the same signature only needs a row here.
  const std::pair<const char*, JsonResult (*)(const ss::Request&)> methods[] = {
      {"stress_scenarios.summary", ss::summary},
      {"stress_scenarios.replay_one", ss::replay_one},
      {"stress_scenarios.replay_all", ss::replay_all},
      {"stress_scenarios.correlation_breakdown", ss::correlation_breakdown},
      {"stress_scenarios.margin_call", ss::margin_call},
      {"stress_scenarios.liquidity_drought", ss::liquidity_drought},
  };
  for (const auto& [name, typed] : methods) {
    EXPECT_EQ(typed(req).value().dump(), call_ok(name, params).dump()) << name;
  }
  // The typed functions check their input themselves. The scenario is still the unknown one when
  // summary runs, and the error named is the leverage.
  req.scenario = "CHF_2015";
  EXPECT_EQ(ss::replay_one(req).error().message, "未知压力情景: CHF_2015");
  req.leverage = 0.5;
  EXPECT_EQ(ss::summary(req).error().message, "leverage 必须在 1..1000000");
}

}  // namespace
}  // namespace kovra::compute
