// The degradation warning: readers, windows, the six signals with their thresholds, score and
// risk level, action items, rolling blocks and the typed road.
#include <gtest/gtest.h>

#include "call.hpp"
#include "kovra/strategy_degradation_request.hpp"
#include "strategy_degradation/window_metrics.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Repeats -2, 3, 3, a net of 4 per three trades, so win rate and expectancy hold steady over the
// history and length-dependent signals stand out.
json wave(std::size_t n) {
  json out = json::array();
  for (std::size_t i = 0; i < n; ++i) out.push_back(i % 3 == 0 ? -2.0 : 3.0);
  return out;
}
json warn(json params) { return call_ok("strategy_degradation.warning", params); }
// Finds a signal by key, so the tests don't depend on the order of the list. The result refers
// into r, which must outlive it; callers therefore keep the warning in a local. The static null
// gives an unknown key something valid to refer to.
const json& signal(const json& r, const char* key) {
  for (const json& s : r["signals"])
    if (s["key"] == key) return s;
  static const json none;
  return none;
}

TEST(DegradationParams, ErrorsAndForms) {
  // One trade is far too few for a warning, yet these rows expect parameter errors, so parameters
  // are checked before the history length.
  struct Case {
    json params;
    const char* message;
  } cases[] = {
      {{{"profit_net", nullptr}}, "profit_net 必须是数组"},
      {{{"profit_net", {1, "x"}}}, "profit_net[1] 必须是数字"},
      {{{"profit_net", {1, 1e101}}}, "profit_net[1] 必须是有限数字"},
      {{{"profit_net", {1}}, {"initial_balance", 0.5}},
       "initial_balance 必须在 1..1000000000000000"},
      {{{"profit_net", {1}}, {"initial_balance", nullptr}}, "initial_balance 必须是有限数字"},
      {{{"profit_net", {1}}, {"initial_balance", true}}, "initial_balance 必须是数字"},
      {{{"profit_net", {1}}, {"window_trades", 9}}, "window_trades 必须在 10..200"},
      {{{"profit_net", {1}}, {"window_trades", 30.5}}, "window_trades 必须是整数"},
      {{{"profit_net", {1}}, {"window_trades", true}}, "window_trades 必须是整数"},
      {{{"profit_net", {1}}, {"window_trades", nullptr}}, "window_trades 必须是整数"},
      {{{"profit_net", {1}}, {"window_trades", 1e300}}, "window_trades 必须在 10..200"},
      {{{"profit_net", {1}}, {"recent_windows", 0}}, "recent_windows 必须在 1..8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call_error("strategy_degradation.warning", c.params), c.message);
  const char* none = R"({"available":false,"message":"没有交易数据","reason":"no_trades"})";
  // window_trades 0 is out of range, but an empty history is answered first with no_trades.
  EXPECT_EQ(warn({{"profit_net", json::array()}, {"window_trades", 0}}).dump(), none);
  // Unlike the rolling window, this reader takes a whole-valued float such as 12.0 as well as
  // decimal text.
  EXPECT_EQ(warn({{"profit_net", wave(100)}, {"window_trades", "30"}})["window_trades"], 30);
  EXPECT_EQ(warn({{"profit_net", wave(100)}, {"window_trades", 12.0}})["window_trades"], 12);
}

TEST(DegradationWindows, Lengths) {
  EXPECT_EQ(
      warn({{"profit_net", wave(59)}}).dump(),
      R"({"available":false,"message":"至少需要 60 笔交易才能做退化预警，当前 59 笔。","reason":"not_enough_trades","trade_count":59})");
  // At the minimum of 60 the recent part shrinks to 30 trades, leaving 30 as the baseline; with
  // equal counts the frequency change is 0.
  json r60 = warn({{"profit_net", wave(60)}});
  EXPECT_EQ(r60["recent_trade_count"], 30);
  EXPECT_EQ(r60["baseline"]["trade_count"], 30);
  EXPECT_EQ(signal(r60, "frequency")["change"].dump(), "0.0");
  json r = warn({{"profit_net", wave(1000)}});
  // With enough history the recent part is three windows of 30 trades, and the other 910 form the
  // baseline.
  EXPECT_EQ(r["recent_trade_count"], 90);
  EXPECT_EQ(r["baseline"]["trade_count"], 910);
  // 1000 trades make 33 full blocks and one of ten. Only the latest 18 are returned, and they keep
  // their numbers in the whole history, 17 to 34.
  ASSERT_EQ(r["rolling_windows"].size(), 18U);
  EXPECT_EQ(r["rolling_windows"][0]["index"], 17);
  EXPECT_EQ(r["rolling_windows"][17]["index"], 34);
  const json& freq = signal(r, "frequency");
  // The change is relative to the baseline count: (910 - 90) / 910 = 0.9011.
  EXPECT_EQ(freq["change"].dump(), "0.9011");
  EXPECT_EQ(freq["status"], "watch");
  // The watched frequency signal alone takes 12 points off 100.
  EXPECT_EQ(r["score"], 88);
  EXPECT_EQ(r["risk_level"], "watch");
  EXPECT_EQ(
      r["action_items"].dump(),
      R"(["把最近窗口单独回测，不要和历史高光期混在一起判断。","检查信号数量变化，确认不是参数漂移、过度交易或交易机会枯竭。"])");
  EXPECT_EQ(r["signals"].size(), 6U);
  EXPECT_EQ(r.size(), 11U);
  // The last block holds ten trades, on the equity where the 33 blocks before it ended.
  std::vector<double> p = wave(1000).get<std::vector<double>>();
  // The drawdown percentage depends on the equity a block starts from, so the first 990 results
  // are added to the default balance: 10000 + 330 * 4 = 11320.
  double before = 0;
  for (std::size_t i = 0; i < 990; ++i) before += p[i];
  const auto last = strategy_degradation::window_metrics(std::span(p).last(10), 10000 + before);
  EXPECT_EQ(r["rolling_windows"][17]["max_drawdown_pct"].get<double>(), last.max_drawdown_pct);
  EXPECT_EQ(r["rolling_windows"][17]["net_profit"].get<double>(), last.net_profit);
}

TEST(DegradationMetrics, WindowFigures) {
  using strategy_degradation::window_metrics;
  const std::vector<double> wins{1, 2, 3};
  EXPECT_EQ(window_metrics(wins, 100).profit_factor, 999);
  // Gross profit 14 over gross loss 11 is 1.2727, rounded to 1.273. Equity runs 100, 110, 105,
  // 100, 99, 103, so the drawdown is 11, and its share is taken from the peak: 11/110 = 0.1. Both
  // this share and win_rate are fractions, not percentages.
  const std::vector<double> mixed{10, -5, -5, -1, 4};
  const auto m = window_metrics(mixed, 100);
  EXPECT_EQ(m.profit_factor, 1.273);
  EXPECT_EQ(m.max_loss_streak, 3);
  EXPECT_EQ(m.max_drawdown_abs, 11);
  EXPECT_EQ(m.max_drawdown_pct, 0.1);
  EXPECT_EQ(m.win_rate, 0.4);
  // Neither profit nor loss gives 0, not the 999 used when there are only wins.
  EXPECT_EQ(window_metrics(std::vector<double>{0, 0}, 100).profit_factor, 0);
}

// A history of `base` followed by `recent` trades, with window 10 and one recent block.
json history(const std::vector<double>& base, const std::vector<double>& recent) {
  json p = json::array();
  for (double v : base) p.push_back(v);
  for (double v : recent) p.push_back(v);
  // One recent block of 10 means the callers' last ten trades are the recent part and all earlier
  // ones the baseline; recent must hold ten values to keep that split. The smaller window also
  // lets 50 trades pass where the default needs 60.
  return warn({{"profit_net", p}, {"window_trades", 10}, {"recent_windows", 1}});
}
// Repeats unit until exactly n values are there, cutting the last round short if needed. The unit
// must not be empty, or the outer loop would not end for n above 0.
std::vector<double> repeat(std::initializer_list<double> unit, std::size_t n) {
  std::vector<double> out;
  while (out.size() < n)
    for (double v : unit)
      if (out.size() < n) out.push_back(v);
  return out;
}

TEST(DegradationSignals, Thresholds) {
  // Expectancy 5.0 against -1.0: change 1.2, critical, whatever the rest says.
  json crit = history(repeat({5}, 40), repeat({-1}, 10));
  const json& e = signal(crit, "expectancy");
  // (5 - -1) / 5 = 1.2: the change is a share of the baseline, and it passes 1 once the recent
  // expectancy turns negative.
  EXPECT_EQ(e["change"].dump(), "1.2");
  EXPECT_EQ(e["status"], "decaying");
  EXPECT_EQ(e["severity"], "critical");
  EXPECT_EQ(crit["risk_level"], "critical");
  EXPECT_EQ(e["label"], "期望值");
  EXPECT_EQ(e["explanation"], "近期每笔交易期望相比基准明显走弱。");
  // Without losses the baseline profit factor is 999, compared as 10.
  EXPECT_EQ(signal(crit, "profit_factor")["baseline"].dump(), "10.0");

  // Win rate 0.6 against 0.4: decaying.
  json wr = history(repeat({1, 1, 1, -1, -1}, 40), repeat({1, 1, -1, -1, -1}, 10));
  EXPECT_EQ(signal(wr, "win_rate")["status"], "decaying");
  EXPECT_EQ(signal(wr, "win_rate")["severity"], "high");

  // Loss streaks: 3 against 8 decays; 3 against 5 is watched.
  json ls = history(repeat({1, -1, -1, -1, 2, 2, 2, 2, 2, 2}, 40),
                    repeat({-1, -1, -1, -1, -1, -1, -1, -1, 30, 30}, 10));
  EXPECT_EQ(signal(ls, "loss_streak")["status"], "decaying");
  json lw = history(repeat({1, -1, -1, -1, 2, 2, 2, 2, 2, 2}, 40),
                    repeat({-1, -1, -1, -1, -1, 2, 2, 2, 2, 10}, 10));
  EXPECT_EQ(signal(lw, "loss_streak")["status"], "watch");
  // The streak change is the plain difference 5 - 3, not a ratio.
  EXPECT_EQ(signal(lw, "loss_streak")["change"].dump(), "2.0");

  // Drawdown from 0 to a small one: ratio 999, decaying.
  json dd = history(repeat({1}, 40), repeat({1, 1, 1, 1, 1, 1, 1, 1, -2, 3}, 10));
  const json& d = signal(dd, "drawdown");
  EXPECT_EQ(d["baseline"].dump(), "0.0");
  // The change is the ratio less one, 999 - 1. The ratio is capped at 999 because a baseline
  // drawdown of 0 cannot be divided by.
  EXPECT_EQ(d["change"].dump(), "998.0");
  EXPECT_EQ(d["status"], "decaying");
}

TEST(DegradationScore, RiskLevelsAndItems) {
  // Twenty trades on each side: equal counts, so the frequency signal stays quiet.
  auto halves = [](const std::vector<double>& base, const std::vector<double>& recent) {
    json p = json::array();
    for (double v : base) p.push_back(v);
    for (double v : recent) p.push_back(v);
    // Two recent blocks of 10 cover the second half, so both sides must hold twenty trades for the
    // split to fall between base and recent.
    return warn({{"profit_net", p}, {"window_trades", 10}, {"recent_windows", 2}});
  };
  json same = halves(repeat({2, -1}, 20), repeat({2, -1}, 20));
  EXPECT_EQ(same["risk_level"], "normal");
  EXPECT_EQ(same["score"], 100);
  EXPECT_EQ(same["action_items"].dump(), R"(["当前没有明显退化证据，继续按固定窗口跟踪即可。"])");
  for (const json& s : same["signals"]) {
    EXPECT_EQ(s["status"], "ok");
    EXPECT_EQ(s["severity"], "info");
  }
  // Only the win rate is watched (0.6 against 0.45, expectancy and profit factor higher): one
  // medium signal, score 88, "watch" by its status, and only the general item.
  std::vector<double> recent{2, -1, -1, 2, -1, -1};
  for (int i = 0; i < 7; ++i) recent.insert(recent.end(), {2, -1});
  json wr = halves(repeat({1, 1, 1, -1, -1}, 20), recent);
  // A drop of 0.15 is only watched, where the drop of 0.2 in the thresholds test counts as
  // decaying.
  EXPECT_EQ(signal(wr, "win_rate")["change"].dump(), "0.15");
  std::size_t watched = 0;
  // Counting every signal that is not ok proves that the score and the single action item below
  // come from the win rate alone.
  for (const json& s : wr["signals"]) watched += s["status"] == "ok" ? 0 : 1;
  EXPECT_EQ(watched, 1U);
  EXPECT_EQ(signal(wr, "win_rate")["severity"], "medium");
  EXPECT_EQ(wr["score"], 88);
  EXPECT_EQ(wr["risk_level"], "watch");
  EXPECT_EQ(wr["action_items"].dump(), R"(["把最近窗口单独回测，不要和历史高光期混在一起判断。"])");
}

TEST(DegradationTyped, SameBytesAsJson) {
  const std::vector<double> p = wave(777).get<std::vector<double>>();
  // The fields are filled by position: results, initial balance, window trades, recent windows.
  // Values other than the defaults show that each one reaches the calculation the same way as its
  // JSON member.
  strategy_degradation::Request r{p, 5000, 20, 4};
  EXPECT_EQ(strategy_degradation::warning(r).value().dump(), warn({{"profit_net", p},
                                                                   {"initial_balance", 5000},
                                                                   {"window_trades", 20},
                                                                   {"recent_windows", 4}})
                                                                 .dump());
  // One over the limit: the typed road applies the same range check and message, although no JSON
  // reader has run.
  r.window_trades = 201;
  EXPECT_EQ(strategy_degradation::warning(r).error().message, "window_trades 必须在 10..200");
}

}  // namespace
}  // namespace kovra::compute
