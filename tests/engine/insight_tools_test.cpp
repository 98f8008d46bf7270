// The insight tools on a real report and on constructed trades whose answers are known by hand:
// the classifier on separable and on random outcomes, a two-symbol currency exposure, position
// sizes, cohorts split by construction, the attribution's identity, and the coded notes of the
// lifecycle, attribution and currency exposure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <kovra/compute_core.hpp>
#include <optional>
#include <random>
#include <sstream>

#include "analysis/attribution.hpp"
#include "analysis/cohorts.hpp"
#include "analysis/currency_exposure.hpp"
#include "analysis/glossary.hpp"
#include "analysis/lifecycle.hpp"
#include "analysis/position_calculator.hpp"
#include "analysis/win_loss_classifier.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using store::TradeRecord;
using testing::json;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan2024 = 1704067200;  // 2024-01-01T00:00:00Z

TradeRecord rec(std::string symbol, std::string side, double lots, std::int64_t open,
                std::int64_t close, double profit, double price = 1.1) {
  TradeRecord t;
  t.id = open;
  t.symbol = std::move(symbol);
  t.side = std::move(side);
  t.lots = lots;
  t.open_time = open;
  t.close_time = close;
  t.open_price = price;
  t.profit = profit;
  t.profit_net = profit;
  return t;
}

store::TradeFrame frame(std::vector<TradeRecord> trades) {
  std::stable_sort(trades.begin(), trades.end(),
                   [](const auto& a, const auto& b) { return a.close_time < b.close_time; });
  for (std::size_t i = 0; i < trades.size(); ++i) trades[i].id = std::int64_t(i + 1);
  return store::frame_of(trades);
}

// Trades an hour apart, each closed before the next opens; `win(i, rng)` decides the outcome and
// a buy or a sell is drawn at random.
template <class Win>
store::TradeFrame drawn_trades(std::size_t n, Win win) {
  std::mt19937_64 rng(7);
  std::vector<TradeRecord> out;
  for (std::size_t i = 0; i < n; ++i) {
    const bool buy = rng() % 2 == 0;
    const std::int64_t open = kJan2024 + std::int64_t(i) * 3600;
    const bool w = win(buy, rng);
    out.push_back(rec("EURUSD", buy ? "buy" : "sell", 0.1, open, open + 1800, w ? 10.0 : -10.0));
  }
  return frame(std::move(out));
}

TEST(InsightClassifier, SeparatesOutcomesThatTheSideDecides) {
  const json r =
      analysis::win_loss_classifier(drawn_trades(600, [](bool buy, auto&) { return buy; }), 5);
  ASSERT_EQ(r["available"], true) << r.dump();
  EXPECT_GT(r["metrics"]["accuracy"].get<double>(), 0.97);
  EXPECT_GT(r["metrics"]["auc"].get<double>(), 0.97);
  EXPECT_EQ(r["feature_importance"][0]["feature"], "side_buy");
  EXPECT_EQ(r["feature_importance"][0]["direction"], "positive");
  // The baseline (the majority class) is near chance here.
  EXPECT_LT(r["metrics"]["baseline_accuracy"].get<double>(), 0.6);
}

TEST(InsightClassifier, StaysNearChanceOnRandomOutcomesWithHonestCalibration) {
  const store::TradeFrame f = drawn_trades(2000, [](bool, auto& rng) { return rng() % 2 == 0; });
  const json r = analysis::win_loss_classifier(f, 5);
  ASSERT_EQ(r["available"], true) << r.dump();
  const double acc = r["metrics"]["accuracy"].get<double>();
  EXPECT_GT(acc, 0.44);
  EXPECT_LT(acc, 0.56);
  EXPECT_NEAR(r["metrics"]["auc"].get<double>(), 0.5, 0.06);
  std::size_t samples = 0, near_half = 0;
  for (const json& bin : r["calibration"]) {
    const auto n = bin["n_samples"].get<std::size_t>();
    samples += n;
    const double p = bin["predicted_prob"].get<double>();
    if (p > 0.35 && p < 0.65) near_half += n;
    // The well-filled bins match what happened.
    if (n >= 200) EXPECT_NEAR(bin["actual_win_rate"].get<double>(), p, 0.08);
  }
  EXPECT_EQ(samples, r["metrics"]["n_predictions"].get<std::size_t>());
  // On noise the model claims little: most probabilities stay near one half.
  EXPECT_GT(double(near_half), 0.9 * double(samples));
}

TEST(InsightClassifier, ReadsOnlyWhatWasKnownAtTheOpen) {
  // Outcomes that repeat the previous trade's outcome are learnable only from earlier closes;
  // if the trade's own result leaked in, the model would be perfect on random data as well.
  const store::TradeFrame f = drawn_trades(1500, [](bool, auto& rng) { return rng() % 2 == 0; });
  const json r = analysis::win_loss_classifier(f, 5);
  EXPECT_LT(r["metrics"]["accuracy"].get<double>(), 0.6);
  const json& ctx = r["next_trade_prediction"]["context"];
  // The last trade's history is the trade before it.
  const std::size_t n = f.size();
  EXPECT_EQ(ctx["prev_profit"].get<double>(), f.profit_net[n - 2]);
}

TEST(InsightClassifier, RefusesTooFewTrades) {
  const json r =
      analysis::win_loss_classifier(drawn_trades(49, [](bool b, auto&) { return b; }), 5);
  EXPECT_EQ(r["available"], false);
  EXPECT_EQ(r["reason"], "insufficient_trades");
  // The refusal carries its code and figure, so the page words it in the reader's language.
  EXPECT_EQ(r["message_code"]["code"], "classifier.too_few_trades");
  EXPECT_EQ(r["message_code"]["params"]["n"], 50);
  EXPECT_EQ(r["warning_codes"], json::array());
  const json folds =
      analysis::win_loss_classifier(drawn_trades(54, [](bool b, auto&) { return b; }), 10);
  EXPECT_EQ(folds["message_code"]["code"], "classifier.too_few_for_folds");
  EXPECT_EQ(folds["message_code"]["params"]["folds"], 10);
  EXPECT_EQ(analysis::roc_auc({0.1, 0.4, 0.35, 0.8}, {0, 0, 1, 1}), 0.75);
}

TEST(InsightClassifier, WarnsOfUnequalClassesWithACodePerWarning) {
  // Nineteen wins in twenty: accuracy alone would flatter the model.
  std::size_t k = 0;
  const json r = analysis::win_loss_classifier(
      drawn_trades(300, [&](bool, auto&) { return k++ % 20 != 0; }), 5);
  ASSERT_EQ(r["available"], true) << r.dump();
  ASSERT_EQ(r["warnings"].size(), r["warning_codes"].size());
  ASSERT_FALSE(r["warning_codes"].empty()) << r.dump().substr(0, 400);
  EXPECT_EQ(r["warning_codes"].back()["code"], "classifier.unbalanced");
}

TEST(InsightCurrencyExposure, TwoSymbolsByHand) {
  // EURUSD buy 1 lot at 1.10: long EUR 110000, short USD 110000. USDJPY sell 0.5 lot at 150:
  // short USD 50000, long JPY 50000 (USD value).
  const json r = analysis::currency_exposure(
      frame({rec("EURUSD", "buy", 1.0, kJan2024, kJan2024 + 60, 5, 1.10),
             rec("USDJPY.m", "sell", 0.5, kJan2024 + 120, kJan2024 + 180, -2, 150.0)}));
  ASSERT_EQ(r["available"], true) << r.dump();
  const json& net = r["currency_net_exposure"];
  ASSERT_EQ(net.size(), 3u);
  EXPECT_EQ(net[0]["currency"], "USD");
  EXPECT_EQ(net[0]["direction"], "short");
  EXPECT_NEAR(net[0]["abs_notional"].get<double>(), 160000.0, 1e-6);
  EXPECT_EQ(net[1]["currency"], "EUR");
  EXPECT_NEAR(net[1]["abs_notional"].get<double>(), 110000.0, 1e-6);
  EXPECT_EQ(net[2]["currency"], "JPY");
  EXPECT_EQ(net[2]["direction"], "long");
  EXPECT_NEAR(net[2]["abs_notional"].get<double>(), 50000.0, 1e-6);
  EXPECT_NEAR(r["currency_long_short"][0]["short_notional"].get<double>(), 160000.0, 1e-6);
  EXPECT_EQ(r["currency_long_short"][0]["long_notional"].get<double>(), 0.0);

  EXPECT_EQ(analysis::currency_pair("xauusd#")->contract_size, 100.0);
  EXPECT_FALSE(analysis::currency_pair("US30"));
  const json none = analysis::currency_exposure(frame({rec("US30", "buy", 1, 0, 60, 1, 35000)}));
  EXPECT_EQ(none["available"], false);
  EXPECT_EQ(none["reason"], "no_currency_pairs");
}

// The notionals are in the account's currency: each leg at the trade's own price where the
// account currency is one side of the pair, else at the latest price of the pair joining the
// base to it; a dollar account keeps its dollar figures.
TEST(InsightCurrencyExposure, NotionalsInTheAccountCurrency) {
  const store::TradeFrame f = frame({
      rec("USDJPY", "sell", 0.5, kJan2024, kJan2024 + 60, 1, 150.0),
      rec("EURJPY", "buy", 1.0, kJan2024 + 120, kJan2024 + 180, 1, 160.0),
      rec("EURUSD", "buy", 1.0, kJan2024 + 240, kJan2024 + 300, 1, 1.10),
      rec("GBPCHF", "buy", 1.0, kJan2024 + 360, kJan2024 + 420, 1, 1.12),
  });
  struct Row {
    const char* currency;
    double long_notional, short_notional;
  };
  struct Case {
    const char* account;
    std::vector<Row> rows;  // by |net| largest first
    const char* no_rate;    // the symbols left out for want of a rate
  };
  const Case cases[] = {
      // USDJPY: 50,000 USD = 7.5M JPY; EURJPY: 100,000 EUR = 16M JPY; EURUSD: 100,000 EUR at
      // the EURJPY price of 160.
      {"JPY", {{"EUR", 32e6, 0}, {"USD", 0, 23.5e6}, {"JPY", 7.5e6, 16e6}}, "GBPCHF"},
      // In dollars: USDJPY 50,000; EURJPY and EURUSD 100,000 EUR at 1.10.
      {"USD", {{"EUR", 220000, 0}, {"USD", 0, 160000}, {"JPY", 50000, 110000}}, "GBPCHF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    const json r = analysis::currency_exposure(f, c.account);
    ASSERT_EQ(r["available"], true) << r.dump();
    EXPECT_EQ(r["notional_currency"], c.account);
    const json& ls = r["currency_long_short"];
    ASSERT_EQ(ls.size(), c.rows.size()) << ls.dump();
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(ls[i]["currency"], c.rows[i].currency);
      EXPECT_NEAR(ls[i]["long_notional"].get<double>(), c.rows[i].long_notional, 1e-6);
      EXPECT_NEAR(ls[i]["short_notional"].get<double>(), c.rows[i].short_notional, 1e-6);
      EXPECT_NEAR(r["currency_net_exposure"][i]["abs_notional"].get<double>(),
                  std::fabs(c.rows[i].long_notional - c.rows[i].short_notional), 1e-6);
    }
    EXPECT_EQ(r["warning_codes"],
              json::array({{{"code", "currency.no_rate"},
                            {"params", {{"symbols", c.no_rate}, {"currency", c.account}}}}}));
  }
}

// A yen account that trades only EURUSD has no price joining either leg to the yen: its notionals
// stay in dollars, labelled so, and the note names what could not be valued in yen.
TEST(InsightCurrencyExposure, DollarsWhereNoPriceReachesTheAccountCurrency) {
  const store::TradeFrame f = frame({
      rec("EURUSD", "sell", 1.0, kJan2024, kJan2024 + 60, 1, 1.10),
      rec("EURUSD", "buy", 0.5, kJan2024 + 120, kJan2024 + 180, 1, 1.20),
  });
  const json r = analysis::currency_exposure(f, "JPY");
  ASSERT_EQ(r["available"], true) << r.dump();
  EXPECT_EQ(r["notional_currency"], "USD");
  EXPECT_EQ(r["n_trades_counted"], 2);
  // Short 110,000 USD of EUR, long 60,000: net short 50,000.
  const json& ls = r["currency_long_short"];
  ASSERT_EQ(ls.size(), 2u) << ls.dump();
  EXPECT_EQ(ls[0]["currency"], "EUR");
  EXPECT_NEAR(ls[0]["long_notional"].get<double>(), 60000.0, 1e-6);
  EXPECT_NEAR(ls[0]["short_notional"].get<double>(), 110000.0, 1e-6);
  EXPECT_EQ(r["warning_codes"],
            json::array({{{"code", "currency.no_rate"},
                          {"params", {{"symbols", "EURUSD"}, {"currency", "JPY"}}}}}));
  // Where the yen is reached, it is the yen: the same trade beside a EURJPY trade, whose price
  // values the euro.
  const json yen = analysis::currency_exposure(
      frame({rec("EURUSD", "sell", 1.0, kJan2024, kJan2024 + 60, 1, 1.10),
             rec("EURJPY", "buy", 0.1, kJan2024 + 120, kJan2024 + 180, 1, 160.0)}),
      "JPY");
  EXPECT_EQ(yen["notional_currency"], "JPY");
  EXPECT_EQ(yen["warning_codes"], json::array());
  // With their closes known, the yen results of the EURUSD trades themselves value the dollar:
  // -0.001 x 1 lot = -100 USD booked as -15,000 JPY, +0.002 x 0.5 lot = 100 USD as 15,400 JPY
  // (median 152 yen a dollar); short 110,000 USD of EUR = 16.72M JPY, long 60,000 = 9.12M.
  TradeRecord sell = rec("EURUSD", "sell", 1.0, kJan2024, kJan2024 + 60, -15000, 1.10);
  sell.close_price = 1.101;
  TradeRecord buy = rec("EURUSD", "buy", 0.5, kJan2024 + 120, kJan2024 + 180, 15400, 1.20);
  buy.close_price = 1.202;
  const json implied = analysis::currency_exposure(frame({sell, buy}), "JPY");
  EXPECT_EQ(implied["notional_currency"], "JPY");
  EXPECT_EQ(implied["warning_codes"], json::array());
  EXPECT_NEAR(implied["currency_long_short"][0]["short_notional"].get<double>(), 16.72e6, 1e-3);
  EXPECT_NEAR(implied["currency_long_short"][0]["long_notional"].get<double>(), 9.12e6, 1e-3);
}

TEST(InsightCurrencyExposure, ConvertsAtThePairsOwnPrice) {
  const analysis::CurrencyPair usdjpy{"USD", "JPY", 100000.0};
  struct Case {
    const char *from, *to;
    double price;
    std::optional<double> want;
  };
  const Case cases[] = {
      {"USD", "JPY", 150.0, 300.0},         // the base in the quote: times the price
      {"JPY", "USD", 150.0, 2.0 / 150.0},   // the quote in the base: divided by it
      {"JPY", "JPY", 150.0, 2.0},           // the same currency: as it is
      {"USD", "USD", 0.0, 2.0},             // needs no price
      {"EUR", "JPY", 150.0, std::nullopt},  // the pair does not join them
      {"USD", "JPY", 0.0, std::nullopt},    // no price to value at
      {"USD", "JPY", -1.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "->" + c.to);
    const auto got = analysis::convert_at_price(2.0, usdjpy, c.price, c.from, c.to);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (c.want) EXPECT_DOUBLE_EQ(*got, *c.want);
  }
}

TEST(InsightCurrencyExposure, ClustersSymbolsThatMoveTogether) {
  std::vector<TradeRecord> t;
  for (int d = 0; d < 20; ++d) {
    const double x = (d % 3 == 0 ? 30.0 : -10.0) + d;
    const std::int64_t day = kJan2024 + d * kDay;
    t.push_back(rec("EURUSD", "buy", 1, day, day + 60, x));
    t.push_back(rec("GBPUSD", "buy", 1, day, day + 60, 2 * x + 1, 1.3));
    t.push_back(rec("USDJPY", "buy", 1, day, day + 60, d % 2 ? 5.0 : -5.0, 150));
  }
  const json r = analysis::currency_exposure(frame(t));
  const json& c = r["correlation_clusters"];
  ASSERT_EQ(c.size(), 2u) << c.dump();
  EXPECT_EQ(c[0]["symbols"], json({"EURUSD", "GBPUSD"}));
  EXPECT_EQ(c[0]["is_redundant"], true);
  EXPECT_EQ(c[1]["size"], 1);
  EXPECT_EQ(c[1]["is_redundant"], false);
}

// The notes a page shows come with their codes and figures, so each language reads its own words.
TEST(InsightNotes, LifecycleAttributionAndCurrencyCarryTheirCodes) {
  std::vector<TradeRecord> t;
  for (int i = 0; i < 400; ++i) {
    const std::int64_t open = kJan2024 + i * 3600;
    // 310 winners of 10 ± 5, then 90 losers of -10 ± 5: the recent window of 90 is far below.
    const double x = (i < 310 ? 10.0 : -10.0) + (i % 2 ? 5.0 : -5.0);
    t.push_back(rec(i % 2 ? "EURUSD" : "US30", i % 3 ? "buy" : "sell", 0.1 * (1 + i % 3), open,
                    open + 600, x));
  }
  const analysis::LifecycleSettings windows;
  const json young = analysis::lifecycle(frame({t.begin(), t.begin() + 40}), windows);
  EXPECT_EQ(young["lifecycle_stage"], "incubating");
  EXPECT_EQ(young["stage_reason_code"],
            json({{"code", "lifecycle.stage.incubating"}, {"params", {{"n", 40}}}}));
  const json old = analysis::lifecycle(frame(t), windows);
  EXPECT_EQ(old["lifecycle_stage"], "dying");
  EXPECT_EQ(old["stage_reason_code"]["code"], "lifecycle.stage.dying");
  std::vector<std::string> codes;
  for (const json& a : old["alerts"]) {
    EXPECT_FALSE(a["msg"].get<std::string>().empty());
    codes.push_back(a["msg_code"]["code"]);
    if (codes.back() == "lifecycle.alert.profit_factor")
      EXPECT_EQ(a["msg_code"]["params"]["window"], 90);
  }
  EXPECT_EQ(codes,
            (std::vector<std::string>{"lifecycle.alert.sharpe", "lifecycle.alert.profit_factor",
                                      "lifecycle.alert.win_rate"}));

  const json attr = analysis::attribution(frame(t));
  std::vector<std::string> keys;
  for (const json& s : attr["waterfall"]) keys.push_back(s["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"base", "timing", "selection", "sizing", "execution",
                                            "net"}));
  const json& said = attr["narrative_code"];
  EXPECT_EQ(said["code"], "attribution.narrative");
  EXPECT_EQ(said["params"]["n"], 400);
  EXPECT_EQ(said["params"]["net"], attr["net_profit"]);
  EXPECT_EQ(said["params"]["base"], attr["factors"]["base_usd"]);
  const std::string factor = said["params"]["factor"];
  EXPECT_EQ(said["params"]["value"], attr["factors"][factor + "_usd"]);

  const json fx = analysis::currency_exposure(frame(t));
  ASSERT_EQ(fx["available"], true);
  ASSERT_EQ(fx["warnings"].size(), 1u) << fx["warnings"].dump();
  EXPECT_EQ(fx["warning_codes"],
            json::array({{{"code", "currency.not_pairs"}, {"params", {{"symbols", "US30"}}}}}));
}

TEST(InsightPositionSize, ComputedByHand) {
  analysis::PositionInput in;
  in.symbol = "EURUSD";
  in.entry = 1.1000;
  in.stop_loss = 1.0950;  // 50 pips; 10 USD a pip per lot; 100 USD at risk: 0.2 lots
  json r = analysis::position_size(in);
  EXPECT_NEAR(r["stop_distance_pips"].get<double>(), 50.0, 1e-9);
  EXPECT_NEAR(r["pip_value_per_lot_usd"].get<double>(), 10.0, 1e-12);
  EXPECT_NEAR(r["recommended_lots"].get<double>(), 0.2, 1e-12);
  EXPECT_NEAR(r["max_loss_usd"].get<double>(), 100.0, 1e-9);

  in.symbol = "usdjpy";  // a pip of 0.01 is 1000 JPY a lot, 6.667 USD at 150
  in.entry = 150.0;
  in.stop_loss = 149.5;
  r = analysis::position_size(in);
  EXPECT_NEAR(r["pip_value_per_lot_usd"].get<double>(), 1000.0 / 150.0, 1e-9);
  EXPECT_NEAR(r["recommended_lots"].get<double>(), 0.3, 1e-12);

  in.symbol = "EURGBP";  // a cross needs its pip value
  in.entry = 0.85;
  in.stop_loss = 0.84;
  EXPECT_EQ(analysis::position_size(in)["reason"], "pip_value_unknown");
  in.pip_value_usd = 12.5;  // 100 pips: 100 / 1250 = 0.08 lots
  EXPECT_NEAR(analysis::position_size(in)["recommended_lots"].get<double>(), 0.08, 1e-12);
}

// The pip value and lots in the account's currency: the quote currency as is when the account
// is in it, divided by the entry when the account is in the base, times the given rate otherwise.
TEST(InsightPositionSize, InTheAccountsCurrency) {
  struct Case {
    const char* what;
    const char* account;
    const char* symbol;
    double entry, stop, balance;
    std::optional<double> rate;
    double pip_value, lots;
  };
  const std::vector<Case> cases = {
      {"USD account, USD quote", "USD", "EURUSD", 1.1, 1.095, 10000, {}, 10.0, 0.2},
      // ¥30,000 at risk over 50 pips of ¥1,000 a lot.
      {"JPY account, JPY quote", "JPY", "USDJPY", 150.0, 149.5, 3000000, {}, 1000.0, 0.6},
      {"USD account, USD base", "USD", "USDJPY", 150.0, 149.5, 10000, {}, 1000.0 / 150.0, 0.3},
      {"EUR account, EUR base", "EUR", "EURUSD", 1.1, 1.095, 10000, {}, 10.0 / 1.1, 0.22},
      {"JPY account, USD quote at 150 yen", "JPY", "EURUSD", 1.1, 1.095, 3000000, 150.0, 1500.0,
       0.4},
      {"GBP account, USD quote at 0.8 pound", "GBP", "EURUSD", 1.1, 1.095, 10000, 0.8, 8.0, 0.25},
      {"JPY account, JPY quote of a cross",
       "JPY",
       "GBPJPY",
       190.0,
       189.0,
       1000000,
       {},
       1000.0,
       0.1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    analysis::PositionInput in;
    in.account_currency = c.account;
    in.symbol = c.symbol;
    in.entry = c.entry;
    in.stop_loss = c.stop;
    in.account_balance = c.balance;
    in.quote_rate = c.rate;
    const json r = analysis::position_size(in);
    ASSERT_EQ(r["available"], true) << r.dump();
    EXPECT_EQ(r["account_currency"], c.account);
    EXPECT_NEAR(r["pip_value_per_lot_usd"].get<double>(), c.pip_value, 1e-9);
    EXPECT_NEAR(r["recommended_lots"].get<double>(), c.lots, 1e-12);
    EXPECT_NEAR(r["max_loss_usd"].get<double>(),
                c.lots * r["stop_distance_pips"].get<double>() * c.pip_value, 1e-6);
  }
  // Neither leg and no rate: not sized, and the refusal names the account's currency.
  analysis::PositionInput in;
  in.account_currency = "JPY";
  in.symbol = "EURUSD";
  in.entry = 1.1;
  in.stop_loss = 1.095;
  const json r = analysis::position_size(in);
  EXPECT_EQ(r["reason"], "pip_value_unknown");
  EXPECT_EQ(r["warnings"][0], "The JPY pip value of the cross EURUSD needs a rate: give it");
  EXPECT_FALSE(r.contains("recommended_lots"));
}

TEST(InsightPositionSize, BalanceAboveTheBoundIsRefused) {
  const std::int64_t now = kJan2024;
  analysis::PositionInput in;
  in.symbol = "EURUSD";
  in.entry = 1.1;
  in.stop_loss = 1.095;
  in.account_balance = analysis::kMaxAccountBalance;
  EXPECT_EQ(analysis::position_calculator(in, nullptr, now)["verdict"], "ok");
  in.account_balance = 1e12;
  const json r = analysis::position_calculator(in, nullptr, now);
  EXPECT_EQ(r["verdict"], "invalid");
  EXPECT_EQ(r["calculations"]["reason"], "balance_too_large");
  EXPECT_FALSE(r["calculations"].contains("recommended_lots"));
}

TEST(InsightPositionSize, LatestRateOfThePairEitherWayRound) {
  const store::TradeFrame f = frame({
      rec("USDJPY", "buy", 0.1, kJan2024, kJan2024 + 60, 1, 140.0),
      rec("USDJPY.m", "sell", 0.1, kJan2024 + 120, kJan2024 + 180, 1, 150.0),
      rec("EURUSD", "buy", 0.1, kJan2024 + 240, kJan2024 + 300, 1, 1.1),
  });
  EXPECT_DOUBLE_EQ(*analysis::latest_rate(f, "USD", "JPY"), 150.0);
  EXPECT_DOUBLE_EQ(*analysis::latest_rate(f, "JPY", "USD"), 1.0 / 150.0);
  EXPECT_DOUBLE_EQ(*analysis::latest_rate(f, "EUR", "USD"), 1.1);
  EXPECT_FALSE(analysis::latest_rate(f, "GBP", "JPY").has_value());
}

TEST(InsightPositionSize, VerdictsAndTodaysBudget) {
  analysis::PositionInput in;
  in.symbol = "EURUSD";
  in.entry = 1.1;
  in.stop_loss = 1.095;
  const std::int64_t now = kJan2024 + 10 * kDay + 3600 * 12;
  const store::TradeFrame history = frame({
      rec("EURUSD", "buy", 0.1, now - 7200, now - 3600, -250),  // today: budget 300 → 50
      rec("EURUSD", "buy", 0.1, now - 3 * kDay, now - 3 * kDay + 7200, 40),
      rec("EURUSD", "sell", 0.1, now - 2 * kDay, now - 2 * kDay + 60, 10),
  });
  json r = analysis::position_calculator(in, &history, now);
  EXPECT_EQ(r["today_context"]["already_traded"], 1);
  EXPECT_EQ(r["today_context"]["already_pnl"], -250.0);
  EXPECT_NEAR(r["today_context"]["remaining_budget_usd"].get<double>(), 50.0, 1e-9);
  EXPECT_NEAR(r["today_context"]["this_trade_uses_pct_of_budget"].get<double>(), 2.0, 1e-9);
  EXPECT_EQ(r["verdict"], "danger");
  EXPECT_EQ(r["history_context"]["n_trades"], 2);  // buys of EURUSD only
  EXPECT_EQ(r["history_context"]["win_rate"], 0.5);
  EXPECT_EQ(r["history_context"]["median_duration_h"], 1.5);

  r = analysis::position_calculator(in, nullptr, now);
  EXPECT_EQ(r["verdict"], "ok");
  EXPECT_EQ(r["history_context"]["available"], false);
  EXPECT_NEAR(r["today_context"]["this_trade_uses_pct_of_budget"].get<double>(), 100.0 / 300.0,
              1e-9);

  in.side = "sell";  // a sell's stop below the entry
  EXPECT_EQ(analysis::position_calculator(in, nullptr, now)["verdict"], "invalid");
  in.side = "buy";
  in.entry = 0.0;
  EXPECT_EQ(analysis::position_calculator(in, nullptr, now)["verdict"], "invalid");
  in.entry = 1.1;
  in.risk_pct = 2.5;
  EXPECT_EQ(analysis::position_calculator(in, nullptr, now)["verdict"], "warn");
}

TEST(InsightCohorts, SplitByConstruction) {
  // A is born in January 2024 and trades in months 0 and 2; B is born in March.
  const std::int64_t feb = kJan2024 + 31 * kDay, mar = feb + 29 * kDay;
  const store::TradeFrame f = frame({
      rec("A", "buy", 1, kJan2024 + kDay, kJan2024 + kDay + 60, 10),
      rec("A", "buy", 1, kJan2024 + 2 * kDay, kJan2024 + 2 * kDay + 60, -4),
      rec("A", "buy", 1, mar + kDay, mar + kDay + 60, 5),
      rec("B", "sell", 1, mar + 2 * kDay, mar + 2 * kDay + 60, -3),
  });
  analysis::CohortSettings s;
  json r = analysis::cohort_analysis(f, s);
  ASSERT_EQ(r["available"], true);
  EXPECT_EQ(r["ages"], json({0, 1, 2}));
  ASSERT_EQ(r["cohorts"].size(), 2u);
  EXPECT_EQ(r["cohorts"][0]["key"], "A");
  EXPECT_EQ(r["cohorts"][0]["birth_month"], "2024-01");
  EXPECT_EQ(r["cohorts"][0]["active_months"], 2);
  EXPECT_EQ(r["cohorts"][0]["lifetime_pnl"], 11.0);
  EXPECT_EQ(r["cohorts"][1]["birth_month"], "2024-03");
  EXPECT_EQ(r["heatmap"][0].dump(), "[6.0,6.0,11.0]");
  EXPECT_EQ(r["heatmap"][1].dump(), "[-3.0,null,null]");  // B has not reached ages 1 and 2
  s.metric = "win_rate";
  r = analysis::cohort_analysis(f, s);
  EXPECT_EQ(r["heatmap"][0].dump(), "[0.5,null,1.0]");
  s.metric = "trade_count";
  s.max_months_since_birth = 1;
  r = analysis::cohort_analysis(f, s);
  EXPECT_EQ(r["heatmap"][0].dump(), "[2,0]");
  s.by = "magic";
  EXPECT_EQ(analysis::cohort_analysis(f, s)["cohorts"][0]["key"], "0");
}

TEST(InsightAttribution, FactorsAddUpToTheNetProfit) {
  std::vector<TradeRecord> t;
  std::mt19937_64 rng(3);
  for (int i = 0; i < 300; ++i) {
    const std::int64_t open = kJan2024 + i * 5 * 3600;
    TradeRecord r =
        rec(i % 3 ? "EURUSD" : "GBPUSD", i % 2 ? "buy" : "sell", 0.1 * double(1 + rng() % 5), open,
            open + 900, double(int(rng() % 200)) - 90.0);
    r.commission = -0.7;
    r.swap = i % 7 ? 0.0 : -1.5;
    r.profit_net = r.profit + r.commission + r.swap;
    t.push_back(r);
  }
  const json r = analysis::attribution(frame(t));
  ASSERT_EQ(r["available"], true);
  const json& f = r["factors"];
  const double sum = f["base_usd"].get<double>() + f["timing_usd"].get<double>() +
                     f["selection_usd"].get<double>() + f["sizing_usd"].get<double>() +
                     f["execution_usd"].get<double>();
  EXPECT_NEAR(sum, r["net_profit"].get<double>(), 1e-6);
  EXPECT_NEAR(f["execution_usd"].get<double>(), -0.7 * 300 - 1.5 * 43, 1e-9);
  const json& w = r["waterfall"];
  EXPECT_EQ(w.front()["type"], "start");
  EXPECT_EQ(w.back()["value"], r["net_profit"]);
  std::size_t trades = 0;
  for (const json& b : r["decomposition"]["by_size_bucket"])
    trades += b["trades"].get<std::size_t>();
  EXPECT_EQ(trades, 300u);

  // One size throughout: sizing contributes nothing, every trade is "medium".
  for (auto& x : t) x.lots = 0.5;
  const json same = analysis::attribution(frame(t));
  EXPECT_NEAR(same["factors"]["sizing_usd"].get<double>(), 0.0, 1e-9);
  EXPECT_EQ(same["decomposition"]["by_size_bucket"].size(), 1u);
  EXPECT_EQ(same["decomposition"]["by_size_bucket"][0]["size_bucket"], "medium");
}

TEST(InsightGlossary, TermsLinkToEachOtherAndSearchIgnoresCase) {
  const json g = analysis::glossary_list();
  std::size_t counted = 0;
  for (const json& c : g["categories"]) counted += c["count"].get<std::size_t>();
  EXPECT_EQ(counted, g["terms"].size());
  for (const json& t : g["terms"]) {
    for (const json& s : t["see_also"])
      EXPECT_TRUE(analysis::glossary_term(s.get<std::string>())) << s;
  }
  const json found = analysis::glossary_search("SHARPE");
  ASSERT_GE(found["terms"].size(), 1u);
  EXPECT_EQ(found["terms"][0]["slug"], "sharpe");
  EXPECT_EQ(analysis::glossary_search("  ")["terms"].size(), g["terms"].size());
}

std::string ui_source(const char* path) {
  std::ifstream in(std::filesystem::path(KOVRA_SOURCE_DIR) / "ui/src" / path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The slugs the interface's glossary links may name: the quoted texts of its list.
std::vector<std::string> linked_slugs() {
  const std::string s = ui_source("components/analysis/glossarySlugs.ts");
  const std::size_t open = s.find('[', s.find("GLOSSARY_SLUGS ="));
  const std::size_t close = s.find(']', open);
  std::vector<std::string> slugs;
  if (open == std::string::npos || close == std::string::npos) return slugs;
  for (std::size_t q = s.find('"', open); q < close; q = s.find('"', q + 1)) {
    const std::size_t end = s.find('"', q + 1);
    slugs.push_back(s.substr(q + 1, end - q - 1));
    q = end;
  }
  return slugs;
}

// Every link of a page opens a term: a link's slug is one of the interface's list (its type
// says so), and the glossary holds each of them in full.
TEST(InsightGlossary, HoldsEveryTermThePagesLinkTo) {
  const auto slugs = linked_slugs();
  ASSERT_FALSE(slugs.empty()) << "no slug list in glossarySlugs.ts";
  for (const std::string& slug : slugs) {
    const auto term = analysis::glossary_term(slug);
    ASSERT_TRUE(term) << slug;
    for (const char* key : {"name_zh", "name_en", "category", "explanation"})
      EXPECT_FALSE((*term)[key].get<std::string>().empty()) << slug << " " << key;
  }
}

// The English page finds each of the glossary's Chinese texts in its table by the text itself.
TEST(InsightGlossary, EveryTextHasItsEnglishForm) {
  const std::string table = ui_source("pages/glossary/glossaryEnglish.ts");
  ASSERT_FALSE(table.empty());
  auto listed = [&](const std::string& text) {
    return table.find("\n  " + text + ":") != std::string::npos ||
           table.find("\"" + text + "\":") != std::string::npos;
  };
  const json glossary = analysis::glossary_list();
  ASSERT_FALSE(glossary["terms"].empty());
  for (const json& t : glossary["terms"]) {
    std::vector<std::string> texts = {t["category"], t["explanation"]};
    for (const json& b : t["thresholds"]) {
      texts.push_back(b["label"]);
      if (b.contains("note")) texts.push_back(b["note"]);
    }
    for (const std::string& text : texts) EXPECT_TRUE(listed(text)) << t["slug"] << ": " << text;
  }
}

class InsightToolMethods : public testing::EngineFixture {
 protected:
  json sel(const char* file) {
    const json imported =
        ok("imports.run", {{"file_path", std::string(KOVRA_REAL_FIXTURES) + file}});
    return {{"account_id", imported["account_id"]}, {"project_id", nullptr}, {"filter", nullptr}};
  }
  static json with(json p, const json& extra) {
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
};

TEST_F(InsightToolMethods, EveryToolOverARealReport) {
  const json base = sel("/mt5_strategy_tester_html/metaquotes-demo-1001-trades-hedge.html");
  struct Case {
    const char* method;
    json extra;
    std::vector<const char*> keys;
  };
  const std::vector<Case> cases = {
      {"cohort.compute",
       {{"by", "symbol"}, {"metric", "monthly_pnl"}, {"max_months_since_birth", 24}},
       {"cohorts", "ages", "heatmap", "summary"}},
      {"attribution.compute",
       json::object(),
       {"net_profit", "factors", "factor_pct", "waterfall", "decomposition"}},
      {"lifecycle.compute",
       {{"windows", nullptr}},
       {"lifecycle_stage", "current_metrics", "historical_metrics", "rolling"}},
      {"regime.compute", {{"window", 20}}, {"by_regime", "transition_matrix", "regimes_over_time"}},
      {"ml_predictor.compute", {{"cv_folds", 5}}, {"metrics", "feature_importance", "calibration"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const json got = ok(c.method, with(base, c.extra));
    EXPECT_EQ(got["available"], true) << got.dump().substr(0, 400);
    for (const char* k : c.keys) EXPECT_TRUE(got.contains(k)) << k;
  }
  const json life = ok("lifecycle.compute", base);
  EXPECT_EQ(life["rolling"]["dates"].size(), life["rolling"]["cumulative_pnl"].size());
  EXPECT_EQ(life["rolling"]["sharpe"].size(), 3u);
  const json regime = ok("regime.compute", base);
  double share = 0;
  for (const json& r : regime["by_regime"]) share += r["share"].get<double>();
  EXPECT_LE(share, 1.0 + 1e-12);
  // The summary names the regime of the highest expectancy, by its id, with its trade count.
  const json* best = nullptr;
  for (const json& r : regime["by_regime"])
    if (!best || r["expectancy"].get<double>() > (*best)["expectancy"].get<double>()) best = &r;
  ASSERT_NE(best, nullptr);
  const json& said = regime["narrative_code"];
  EXPECT_EQ(said["code"], "regime.narrative");
  EXPECT_EQ(said["params"]["best"], (*best)["regime"]);
  EXPECT_EQ(said["params"]["trades"], (*best)["trades"]);
  EXPECT_EQ(said["params"]["window"], 20);
  const json attr = ok("attribution.compute", base);
  double steps = 0;
  for (const json& s : attr["waterfall"])
    if (s["type"] != "end") steps += s["value"].get<double>();
  EXPECT_NEAR(steps, attr["net_profit"].get<double>(), 1e-6);

  // The stress test is the core's, over the prepared parameters.
  const json stress = with(base, {{"initial_balance", 10000.0},
                                  {"scenarios", nullptr},
                                  {"custom_params", nullptr},
                                  {"seed", 42}});
  const json got = ok("stress_test.run", stress);
  EXPECT_TRUE(got.contains("comparison_table"));
  const json snap =
      ok("computecore.snapshot_params", {{"method", "stress_test.run"}, {"params", stress}});
  auto core = kovra::compute::dispatch_method(snap["method"].get<std::string>(), snap["params"]);
  ASSERT_TRUE(core && core->has_value());
  EXPECT_EQ(got.dump(), core->value().dump());
  // Equal seeds give equal results; the core takes no negative seed.
  EXPECT_EQ(ok("stress_test.run", with(stress, {{"seed", 7}})).dump(),
            ok("stress_test.run", with(stress, {{"seed", 7}})).dump());
  EXPECT_EQ(call("stress_test.run", with(stress, {{"seed", -7}})).error().code,
            "COMPUTE.INVALID_PARAMS");

  const json calc = ok("calculator.position",
                       with(base, {{"symbol", "EURUSD"}, {"entry", 1.1}, {"stop_loss", 1.095}}));
  EXPECT_EQ(calc["calculations"]["recommended_lots"], 0.2);
  EXPECT_TRUE(calc["history_context"].contains("available"));
}

// A yen account's calculator sizes in yen: one USDJPY lot moves ¥1,000 a pip.
TEST_F(InsightToolMethods, CalculatorSizesInTheScopesCurrency) {
  const json base = sel("/mt5_html/oanda-japan-jpy-japanese.html");
  const json calc = ok("calculator.position", with(base, {{"symbol", "USDJPY"},
                                                          {"entry", 150.0},
                                                          {"stop_loss", 149.5},
                                                          {"account_balance", 3000000.0}}));
  EXPECT_EQ(calc["calculations"]["account_currency"], "JPY");
  EXPECT_NEAR(calc["calculations"]["pip_value_per_lot_usd"].get<double>(), 1000.0, 1e-9);
  EXPECT_NEAR(calc["calculations"]["recommended_lots"].get<double>(), 0.6, 1e-12);
  EXPECT_NEAR(calc["calculations"]["max_loss_usd"].get<double>(), 30000.0, 1e-6);
}

TEST_F(InsightToolMethods, SettingsOutOfBoundsAreRefusedBeforeAnyTradeIsRead) {
  struct Bad {
    const char* method;
    json params;
  };
  const std::vector<Bad> cases = {
      {"cohort.compute", {{"by", ""}}},
      {"cohort.compute", {{"metric", "sharpe"}}},
      {"cohort.compute", {{"max_months_since_birth", 121}}},
      {"regime.compute", {{"window", 1}}},
      {"ml_predictor.compute", {{"cv_folds", 0}}},
      {"ml_predictor.compute", {{"cv_folds", 11}}},
      {"lifecycle.compute", {{"windows", json::array()}}},
      {"lifecycle.compute", {{"windows", {30, 1}}}},
      {"lifecycle.compute", {{"windows", {1, 2, 3, 4, 5, 6}}}},
      {"calculator.position", {{"symbol", "EURUSD"}, {"risk_pct", 101}}},
      {"calculator.position", {{"symbol", 5}}},
      {"calculator.simple", {{"symbol", "EURUSD"}, {"contract_size", 0}}},
      {"glossary.search", {{"query", std::string(201, 'a')}}},
  };
  for (const auto& c : cases) {
    const auto r = call(c.method, c.params);
    ASSERT_FALSE(r.has_value()) << c.method << " " << c.params.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << c.method << " " << c.params.dump();
  }
  // The core checks the stress test's settings, in its own error form.
  EXPECT_EQ(call("stress_test.run", {{"custom_params", "text"}}).error().code,
            "COMPUTE.INVALID_PARAMS");
  EXPECT_EQ(call("glossary.get", {{"slug", "nope"}}).error().code, "NOT_FOUND");
  EXPECT_EQ(ok("glossary.get", {{"slug", "sqn"}})["abbr"], "SQN");
  EXPECT_EQ(ok("calculator.simple", {{"symbol", ""}})["available"], false);
  // An empty workspace: the analyses answer, unavailable.
  EXPECT_EQ(ok("attribution.compute")["available"], false);
  EXPECT_EQ(ok("ml_predictor.compute")["available"], false);
  EXPECT_EQ(ok("lifecycle.compute")["available"], false);
}

}  // namespace
}  // namespace kovra::engine
