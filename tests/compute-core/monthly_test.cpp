// Monthly and weekly returns on the running balance, with the period labels the pages show.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Checks the monthly_returns, monthly_autocorr, frequency_trend and monthly_full calls from
// outside, through call_ok and call_error. Lists of Trade go through monthly_params, which turns
// them into parallel JSON arrays with one entry per trade; per_month builds such lists from bare
// results. Tests then overwrite single entries of a valid object to reach one check at a time, or
// compare figures with values worked out by hand. Many comparisons use dump(), so number type and
// spelling count as well as value.
struct Trade {
  int year, month;
  double profit;
  std::string week = "2024-01-01/2024-01-07";
};

// Pads both parts with zeros: year 987 and month 7 give 0987-07. The calls compare this text with
// year and month and refuse 2024-3 for March 2024.
std::string label(int year, int month) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
  return buf;
}

json monthly_params(const std::vector<Trade>& trades) {
  // The five arrays exist even without trades, and each pass of the loop appends once to all of
  // them. Columns of unequal length are refused, so a new column has to be filled in the same
  // loop.
  json p{{"profit_net", json::array()},
         {"year", json::array()},
         {"month", json::array()},
         {"month_period", json::array()},
         {"week_period", json::array()}};
  for (const Trade& t : trades) {
    p["profit_net"].push_back(t.profit);
    p["year"].push_back(t.year);
    p["month"].push_back(t.month);
    p["month_period"].push_back(label(t.year, t.month));
    p["week_period"].push_back(t.week);
  }
  return p;
}

// One trade per month from January 2020 on, with the given results.
json per_month(const std::vector<double>& results) {
  std::vector<Trade> trades;
  for (std::size_t i = 0; i < results.size(); ++i) {
    // Index 13 gives 2020 + 1 and 1 + 1, February 2021. The week keeps its default, so weekly
    // counts over such a list fall into a single week.
    trades.push_back({2020 + static_cast<int>(i / 12), 1 + static_cast<int>(i % 12), results[i]});
  }
  return monthly_params(trades);
}

// Each case starts from one valid trade and replaces one member, so the message can be traced to
// that member. Values in inner braces are arrays of one element, hence the [0] in their messages.
TEST(MonthlyParams, Errors) {
  const json base = monthly_params({{2024, 3, 1}});
  auto with = [&](const char* key, json value) {
    json p = base;
    p[key] = std::move(value);
    return call_error("monthly_returns.compute", p);
  };
  struct Case {
    const char* key;
    json value;
    const char* message;
  };
  // Neighbouring cases fix the limits. "2024.0" is no integer, while "-0" parses and fails only
  // the range; 65 characters fail on length, 64 on agreement with year and month. 29 February is
  // refused for 2023 and for 1900, a century year not divisible by 400. 1e101 is finite as a
  // double yet gets the finite-number message, so magnitude is bounded too.
  const Case cases[] = {
      {"profit_net", nullptr, "profit_net 必须为数组"},
      {"profit_net", {1e101}, "profit_net[0] 必须是有限数字"},
      {"profit_net", {"NaN"}, "profit_net[0] 必须是有限数字"},
      {"profit_net", {false}, "profit_net[0] 必须是数字"},
      {"year", nullptr, "year 必须为数组"},
      {"year", {2024.0}, "year[0] 必须是整数"},
      {"year", {"2024.0"}, "year[0] 必须是整数"},
      {"year", {" 2024"}, "year[0] 必须是整数"},
      {"year", {nullptr}, "year[0] 必须是整数"},
      {"year", {0}, "year[0] 必须在 1 到 9999 之间"},
      {"year", {"-0"}, "year[0] 必须在 1 到 9999 之间"},
      {"month", {13}, "month[0] 必须在 1 到 12 之间"},
      {"month_period", {""}, "month_period[0] 必须是 1 到 64 字节的周期字符串"},
      {"month_period", {std::string(65, 'x')}, "month_period[0] 必须是 1 到 64 字节的周期字符串"},
      {"month_period", {std::string(64, 'x')}, "month_period[0] 必须与 year/month 一致"},
      {"month_period", {"2024-3"}, "month_period[0] 必须与 year/month 一致"},
      {"month_period", {3}, "month_period[0] 必须是字符串"},
      {"week_period", "x", "week_period 必须为数组"},
      {"week_period", {"2023-02-27/2023-02-29"}, "week_period[0] 必须是 YYYY-MM-DD/YYYY-MM-DD"},
      {"week_period", {"1900-02-29/1900-03-07"}, "week_period[0] 必须是 YYYY-MM-DD/YYYY-MM-DD"},
      {"week_period", {"2024-02-26/2024-03-033"}, "week_period[0] 必须是 YYYY-MM-DD/YYYY-MM-DD"},
      {"week_period", {"0000-02-26/2024-03-03"}, "week_period[0] 必须是 YYYY-MM-DD/YYYY-MM-DD"},
      {"week_period", {"2024-02-26-2024-03-03"}, "week_period[0] 必须是 YYYY-MM-DD/YYYY-MM-DD"},
      {"initial_balance", 0.5, "initial_balance 必须在 1 到 1000000000000000 之间"},
      {"initial_balance", nullptr, "initial_balance 必须是有限数字"},
      {"initial_balance", "abc", "initial_balance 必须是数字"},
      {"max_lag", 0, "max_lag 必须在 1 到 120 之间"},
      {"max_lag", 121, "max_lag 必须在 1 到 120 之间"},
      {"max_lag", nullptr, "max_lag 必须是整数"},
      {"max_lag", 2.0, "max_lag 必须是整数"},
  };
  for (const Case& c : cases) EXPECT_EQ(with(c.key, c.value), c.message) << c.key << c.value;

  // A column left out counts as empty and fails on length, 0 against 3, whereas an explicit null
  // fails on type.
  EXPECT_EQ(call_error("monthly_returns.compute", {{"profit_net", {1, 2, 3}}}),
            "year 长度必须与 profit_net 一致");
  json many = json::array();
  // No element here is a number, yet the message is about the count: the size is checked before
  // the elements are read.
  for (int i = 0; i < 250001; ++i) many.push_back("x");
  EXPECT_EQ(call_error("monthly_returns.compute", {{"profit_net", many}}),
            "profit_net 最多允许 250000 项");
  // Each trade's month label is checked before its week label, trade by trade.
  json two = monthly_params({{2024, 3, 1}, {2024, 4, 1}});
  two["week_period"][0] = "bad";
  // A pass over all month labels first would report month_period[1] instead.
  two["month_period"][1] = "2024-05";
  EXPECT_EQ(call_error("monthly_returns.compute", two),
            "week_period[0] 必须是 YYYY-MM-DD/YYYY-MM-DD");
}

// A value that fails its check comes before a later member or element of the wrong shape.
TEST(MonthlyParams, FirstFaultInReadingOrderWins) {
  json p = monthly_params({{2024, 3, 1}, {2024, 4, 1}});
  p["year"] = {10000, "x"};
  EXPECT_EQ(call_error("monthly_returns.compute", p), "year[0] 必须在 1 到 9999 之间");
  p = monthly_params({{2024, 3, 1}});
  // Settings are read one after the other, each fully checked. Checking all types before any range
  // would complain about max_lag here.
  p["initial_balance"] = 0;
  p["max_lag"] = "x";
  EXPECT_EQ(call_error("monthly_returns.compute", p),
            "initial_balance 必须在 1 到 1000000000000000 之间");
  p = monthly_params({{2024, 3, 1}});
  p["week_period"] = {""};
  p["initial_balance"] = "x";
  EXPECT_EQ(call_error("monthly_returns.compute", p),
            "week_period[0] 必须是 1 到 64 字节的周期字符串");
}

TEST(MonthlyParams, Accepted) {
  // 2000 is divisible by 400, so its 29 February exists. The week need not lie near the trade's
  // month.
  json p = monthly_params({{987, 7, 1, "2000-02-29/2000-03-06"}});
  // Numbers may arrive as text, with a plus sign or an exponent, and the year still comes back as
  // the number 987.
  p["year"][0] = "+987";
  p["initial_balance"] = "1e3";
  p["max_lag"] = "7";
  EXPECT_EQ(call_ok("monthly_returns.compute", p)["years"].dump(), "[987]");
  // Both dates exist but the week ends before it begins: form and calendar are checked, order is
  // not.
  json q = monthly_params({{2024, 3, 1, "2024-03-10/2024-03-04"}});
  q["year"][0] = "2024";
  EXPECT_FALSE(call_ok("monthly_returns.compute", q).is_null());
  EXPECT_FALSE(call_ok("monthly_returns.compute", {{"profit_net", json::array()}}).is_null());
}

// Without initial_balance the account starts at 10000, so 500 is 5 %. The balance carries on:
// March 2024 is measured on 10500 and 2025 opens at 10300. Months without trades keep a zero cell,
// so cells[m - 1] is month m.
TEST(MonthlyReturns, RunningBalanceAcrossYears) {
  json r = call_ok("monthly_returns.compute",
                   monthly_params({{2024, 1, 500}, {2024, 3, -200}, {2025, 1, 100}}));
  EXPECT_EQ(r["years"].dump(), "[2024,2025]");
  EXPECT_EQ(r["months"].dump(), "[1,2,3,4,5,6,7,8,9,10,11,12]");
  const json& y24 = r["matrix"][0];
  EXPECT_EQ(y24["cells"][0].dump(), R"({"month":1,"pnl":500.0,"return_pct":5.0})");
  EXPECT_EQ(y24["cells"][1].dump(), R"({"month":2,"pnl":0.0,"return_pct":0.0})");
  // The comparison is exact, so the division has to come before the multiplication by 100; another
  // order could change the last bit.
  EXPECT_EQ(y24["cells"][2]["return_pct"].get<double>(), -200.0 / 10500.0 * 100.0);
  EXPECT_EQ(y24["year_pnl"].dump(), "300.0");
  // The year is measured on its opening balance, 300 / 10000. Adding the monthly percentages would
  // give about 3.1.
  EXPECT_EQ(y24["year_return_pct"].dump(), "3.0");
  const json& y25 = r["matrix"][1];
  EXPECT_EQ(y25["cells"][0]["return_pct"].get<double>(), 100.0 / 10300.0 * 100.0);
  EXPECT_EQ(y25["cells"][11]["return_pct"].dump(), "0.0");
  EXPECT_EQ(r["ytd"].dump(), R"([{"pnl":300.0,"return_pct":3.0,"year":2024},)"
                             R"({"pnl":100.0,"return_pct":0.9708737864077669,"year":2025}])");
}

TEST(MonthlyReturns, NegativeAndVanishedBalance) {
  // The balance runs 100, -50, -40, 0, 5. 2023 has no trades and gets no row, but the balance
  // passes over the gap unchanged.
  json p = monthly_params({{2022, 1, -150}, {2022, 2, 10}, {2024, 1, 40}, {2024, 2, 5}});
  p["initial_balance"] = 100;
  json r = call_ok("monthly_returns.compute", p);
  EXPECT_EQ(r["years"].dump(), "[2022,2024]");
  // Balance -50 after January: February earns 10 on |-50|.
  EXPECT_EQ(r["matrix"][0]["cells"][1]["return_pct"].dump(), "20.0");
  // 2024 starts at -40 and January brings it to exactly 0: February's return is 0.
  EXPECT_EQ(r["matrix"][1]["cells"][1]["return_pct"].dump(), "0.0");
  // The year is measured on the size of its opening balance: (40 + 5) / |-40| = 112.5 %. The zero
  // reached inside the year does not affect it.
  EXPECT_EQ(r["matrix"][1]["year_return_pct"].dump(), "112.5");
}

TEST(MonthlyAutocorr, SampleSizeAndInterpretation) {
  EXPECT_EQ(call_ok("monthly_autocorr.compute", per_month({1, 2, 3, 4})).dump(),
            R"({"interpretation":"样本不足","lags":{},"n_months":4})");
  // Four months give no lags, five give three; at lag 3 five months still leave two pairs.
  json five = call_ok("monthly_autocorr.compute", per_month({1, 3, 2, 5, 4}));
  EXPECT_EQ(five["lags"].size(), 3U);
  // The five pairs one month apart correlate at exactly -1. Dividing by the squares of all six
  // months would give -5/6 instead.
  json alt = call_ok("monthly_autocorr.compute", per_month({100, -100, 100, -100, 100, -100}));
  EXPECT_EQ(alt["lags"]["lag_1"].dump(), R"({"autocorrelation":-1.0,"lag":1,"significant":true})");
  EXPECT_EQ(alt["interpretation"], "月度负自相关：盈利月与亏损月倾向于交替");
  EXPECT_EQ(alt["n_months"], 6);
  // A constant tail at lag 2: 0, not significant.
  json flat_tail = per_month({1, 2, 7, 7, 7, 7});
  flat_tail["max_lag"] = 2;
  json r = call_ok("monthly_autocorr.compute", flat_tail);
  EXPECT_EQ(r["lags"]["lag_2"].dump(), R"({"autocorrelation":0.0,"lag":2,"significant":false})");
  // At lag 1 the later series is 2, 7, 7, 7, 7, which still varies, so its figure must not be
  // zeroed along with lag 2.
  EXPECT_NE(r["lags"]["lag_1"]["autocorrelation"].dump(), "0.0");
}

TEST(MonthlyAutocorr, LagKeysInByteOrder) {
  std::vector<double> x;
  for (int i = 0; i < 30; ++i) x.push_back((i * 7) % 11 - 5);
  json p = per_month(x);
  p["max_lag"] = 12;
  json r = call_ok("monthly_autocorr.compute", p);
  std::string keys;
  for (const auto& [k, v] : r["lags"].items()) keys += k + ",";
  // Keys sort as text, which puts lag_10 right after lag_1. Code that needs numeric order has to
  // use the lag member.
  EXPECT_EQ(keys, "lag_1,lag_10,lag_11,lag_12,lag_2,lag_3,lag_4,lag_5,lag_6,lag_7,lag_8,lag_9,");
  EXPECT_EQ(r["lags"]["lag_10"]["lag"], 10);
}

TEST(MonthlyAutocorr, MonthsSummedByLabel) {
  // Two trades in one month are one observation; months without trades are skipped.
  json p = monthly_params({{2020, 1, 60},
                           {2020, 1, 40},
                           {2020, 3, -100},
                           {2020, 5, 100},
                           {2021, 1, -100},
                           {2021, 2, 100},
                           {2021, 3, -100}});
  p["max_lag"] = 1;
  json r = call_ok("monthly_autocorr.compute", p);
  EXPECT_EQ(r["n_months"], 6);
  // The monthly sums are 100, -100, 100, -100, 100, -100, the first from 60 + 40. Zeros for the
  // empty months would break the alternation and move the figure off -1.
  EXPECT_EQ(r["lags"]["lag_1"]["autocorrelation"].dump(), "-1.0");
}

TEST(FrequencyTrend, TrendAndAverages) {
  auto trend_of = [](std::vector<int> counts) {
    std::vector<Trade> trades;
    for (std::size_t m = 0; m < counts.size(); ++m) {
      // Count m becomes that many trades in month m + 1 of 2024, so the list may hold at most 12
      // counts.
      for (int k = 0; k < counts[m]; ++k) trades.push_back({2024, 1 + static_cast<int>(m), 1});
    }
    return call_ok("frequency_trend.compute", monthly_params(trades));
  };
  EXPECT_EQ(trend_of({1, 2, 3})["trend"], "increasing");
  EXPECT_EQ(trend_of({3, 2, 1})["trend"], "decreasing");
  EXPECT_EQ(trend_of({10, 10, 10})["trend"], "stable");
  // Even a jump from 1 to 9 is no trend when there are only two months.
  EXPECT_EQ(trend_of({1, 9})["trend"], "stable");
  json r = trend_of({1, 2, 4});
  EXPECT_EQ(r["monthly"].dump(),
            R"([{"count":1,"period":"2024-01"},{"count":2,"period":"2024-02"},)"
            R"({"count":4,"period":"2024-03"}])");
  // Seven trades over three months are 2.33, given to one decimal. All seven share the default
  // week, so the weekly average is 7 / 1.
  EXPECT_EQ(r["avg_trades_per_month"].dump(), "2.3");
  EXPECT_EQ(r["avg_trades_per_week"].dump(), "7.0");
}

TEST(FrequencyTrend, LastFiftyTwoWeeks) {
  std::vector<Trade> trades;
  for (int w = 0; w < 60; ++w) {
    char week[32];
    std::snprintf(week, sizeof week, "2024-01-%02d/2024-01-%02d", 1 + w % 28, 1 + w % 28);
    // Days repeat after 28 weeks; moving the year on at that point keeps the 60 labels distinct
    // and in time order.
    const int year = 2024 + w / 28;
    // Swaps the year in both dates: characters 4 to 10 hold month, day and slash, and those from
    // 15 on hold the second month and day. This local hides the label function.
    std::string label = std::to_string(year) + std::string(week).substr(4, 7) +
                        std::to_string(year) + std::string(week).substr(15);
    for (int k = 0; k <= w % 2; ++k) trades.push_back({2024, 1, 1, label});
  }
  json r = call_ok("frequency_trend.compute", monthly_params(trades));
  ASSERT_EQ(r["weekly"].size(), 52U);
  // The first eight weeks fall away. Index 8 is day 9 of 2024; index 59 is 2024 + 59 / 28 = 2026,
  // day 1 + 59 % 28 = 4.
  EXPECT_EQ(r["weekly"][0]["period"], "2024-01-09/2024-01-09");
  EXPECT_EQ(r["weekly"][51]["period"], "2026-01-04/2026-01-04");
  // Even weeks hold one trade and odd weeks two, so the mean is 1.5 over the last 52 weeks as over
  // all 60.
  EXPECT_EQ(r["avg_trades_per_week"].dump(), "1.5");
}

// An empty history answers n/a rather than the too-few-months text, and the two averages are left
// out instead of being sent as zero.
TEST(MonthlyFull, EmptyHistory) {
  EXPECT_EQ(call_ok("monthly_full.compute", {{"profit_net", json::array()}}).dump(),
            R"({"autocorrelation":{"interpretation":"n/a","lags":{},"n_months":0},)"
            R"("frequency_trend":{"monthly":[],"trend":"n/a","weekly":[]},)"
            R"("matrix":[],"months":[1,2,3,4,5,6,7,8,9,10,11,12],"years":[],"ytd":[]})");
}

TEST(MonthlyFull, JoinsTheThreeResults) {
  json p = per_month({5, -3, 8, 1, -2, 4});
  json full = call_ok("monthly_full.compute", p);
  json returns = call_ok("monthly_returns.compute", p);
  EXPECT_EQ(full["autocorrelation"].dump(), call_ok("monthly_autocorr.compute", p).dump());
  EXPECT_EQ(full["frequency_trend"].dump(), call_ok("frequency_trend.compute", p).dump());
  // With the two joined parts removed, the rest must match monthly_returns as text, so an extra or
  // missing member fails too.
  full.erase("autocorrelation");
  full.erase("frequency_trend");
  EXPECT_EQ(full.dump(), returns.dump());
}

}  // namespace
}  // namespace kovra::compute
