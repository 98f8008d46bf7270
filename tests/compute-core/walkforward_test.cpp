// Walk-forward: parameter reading in order, segmentation in both modes, segment metrics and the
// stability figures, and the typed road.
#include <gtest/gtest.h>

#include <cmath>

#include "call.hpp"
#include "kovra/timestamps.hpp"
#include "kovra/walkforward_request.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// The labels are not dates. Their number is the trade's index, so a time in a result tells
// directly which trade a segment starts or ends on.
json times(std::size_t n) {
  json out = json::array();
  for (std::size_t i = 0; i < n; ++i) out.push_back("t" + std::to_string(i));
  return out;
}
// A cycle of eleven values from -4 to 6, starting -4, 3, -1, 6. It mixes wins and losses in each
// run of ten, and 7 and 11 share no factor, so no value repeats within a cycle.
json series(std::size_t n) {
  json out = json::array();
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<double>((i * 7) % 11) - 4.0);
  return out;
}
json trades(std::size_t n) { return json{{"profit_net", series(n)}, {"close_time_iso", times(n)}}; }
// p is taken by value, so the caller's params stay as they were and calls can be nested to set
// several keys.
json with(json p, const char* key, json v) {
  p[key] = std::move(v);
  return p;
}

TEST(WalkForwardParams, ErrorsInReadingOrder) {
  // One byte over the limit and exactly on it: the first must be refused in the table, the second
  // accepted after the loop.
  const std::string t129(129, 'x'), t128(128, 'x');
  json big = json::array();
  for (int i = 0; i < 250001; ++i) big.push_back(1);
  // Each row gives the params and the full message expected. Rows for the later parameters use an
  // empty profit_net, which needs no close times, so the series checks cannot answer first.
  struct Case {
    json params;
    const char* message;
  } cases[] = {
      {{{"profit_net", nullptr}}, "profit_net 必须为数组"},
      {{{"profit_net", big}}, "profit_net 最多允许 250000 项"},
      {{{"profit_net", {1.0, nullptr}}}, "profit_net[1] 必须是有限数字且绝对值不超过 1e100"},
      {{{"profit_net", {1.1e100}}}, "profit_net[0] 必须是有限数字且绝对值不超过 1e100"},
      {{{"profit_net", {1, "x"}}}, "profit_net[1] 必须是数字"},
      {{{"profit_net", {1, 2, 3}}, {"close_time_iso", nullptr}},
       "profit_net 非空时 close_time_iso 不能缺失"},
      {{{"profit_net", {1, 2}}, {"close_time_iso", 5}}, "close_time_iso 必须为数组或 null"},
      {{{"profit_net", {1, 2}}, {"close_time_iso", {"a", 3}}}, "close_time_iso[1] 必须是字符串"},
      {{{"profit_net", {1}}, {"close_time_iso", {t129}}}, "close_time_iso[0] 最多允许 128 字节"},
      {{{"profit_net", {1, 2}}, {"close_time_iso", {"a"}}},
       "close_time_iso 长度必须与 profit_net 一致"},
      {{{"profit_net", json::array()}, {"mode", "rolling "}}, "mode 必须是 rolling 或 anchored"},
      {{{"profit_net", json::array()}, {"mode", "Rolling"}}, "mode 必须是 rolling 或 anchored"},
      {{{"profit_net", json::array()}, {"mode", nullptr}}, "mode 必须是字符串"},
      {{{"profit_net", json::array()}, {"mode", "anchored-anchored"}}, "mode 最多允许 16 字节"},
      {{{"profit_net", json::array()}, {"n_segments", "8.5"}}, "n_segments 必须是整数"},
      {{{"profit_net", json::array()}, {"n_segments", 8.5}}, "n_segments 必须是整数"},
      {{{"profit_net", json::array()}, {"n_segments", " 8"}}, "n_segments 必须是整数"},
      {{{"profit_net", json::array()}, {"n_segments", true}}, "n_segments 必须是整数"},
      {{{"profit_net", json::array()}, {"n_segments", 1e300}}, "n_segments 必须是整数"},
      {{{"profit_net", json::array()}, {"n_segments", 1}}, "n_segments 必须在 2 到 100 之间"},
      {{{"profit_net", json::array()}, {"n_segments", 101}}, "n_segments 必须在 2 到 100 之间"},
      {{{"profit_net", json::array()}, {"n_segments", 9.0e18}}, "n_segments 必须在 2 到 100 之间"},
      {{{"profit_net", json::array()}, {"is_ratio", nullptr}}, "is_ratio 必须是有限数字"},
      {{{"profit_net", json::array()}, {"is_ratio", 0.95}}, "is_ratio 必须在 0.1 到 0.9 之间"},
      {{{"profit_net", json::array()}, {"initial_balance", 0}},
       "initial_balance 必须在 1 到 1000000000000000 之间"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call_error("robustness.walk_forward_plus", c.params), c.message) << c.params.dump();
  // The bounds are inclusive: a profit of exactly 1e100 and a time of exactly 128 bytes pass. One
  // trade is too few for segments, so only the presence of "available" is checked.
  EXPECT_TRUE(
      call_ok("robustness.walk_forward_plus", {{"profit_net", {1e100}}, {"close_time_iso", {t128}}})
          .contains("available"));
  // Whole numbers are taken as text, with a plus sign, or as a float without a fraction. The table
  // above shows the other side: "8.5", " 8" and true are refused.
  for (const json& k : {json("8"), json(8.0), json("+8")}) {
    EXPECT_EQ(
        call_ok("robustness.walk_forward_plus", with(trades(80), "n_segments", k))["n_segments"],
        8);
  }
}

TEST(WalkForwardThinData, Results) {
  // With no trades the answer has no message, whereas a short series gets one stating the needed
  // and the actual count.
  EXPECT_EQ(call_ok("robustness.walk_forward_plus", {{"profit_net", json::array()}}).dump(),
            R"({"available":false,"segments":[],"summary":{}})");
  EXPECT_EQ(
      call_ok("robustness.walk_forward_plus", trades(59)).dump(),
      R"({"available":false,"message":"样本太少（需要至少 60 笔，当前 59）","segments":[],"summary":{}})");
  EXPECT_EQ(call_ok("robustness.walk_forward_plus", trades(42))["message"],
            "样本太少（需要至少 60 笔，当前 42）");
  // 60 is the smallest length accepted for the default six segments, ten trades each. It is no
  // fixed floor, as the runs below split 20 trades into two segments.
  EXPECT_TRUE(call_ok("robustness.walk_forward_plus", trades(60))["available"]);
}

TEST(WalkForwardSegments, RollingAndAnchored) {
  // 60 trades in six segments give ten each, of which 10 * 0.7 = 7 train and 3 test. Segment 1
  // covers t10 to t19, so its test part starts at t17.
  json r = call_ok("robustness.walk_forward_plus", trades(60));
  ASSERT_EQ(r["segments"].size(), 6U);
  for (const json& s : r["segments"]) {
    EXPECT_EQ(s["is_count"], 7);
    EXPECT_EQ(s["oos_count"], 3);
  }
  EXPECT_EQ(r["segments"][1]["is_start_time"], "t10");
  EXPECT_EQ(r["segments"][1]["oos_start_time"], "t17");
  EXPECT_EQ(r["segments"][1]["oos_end_time"], "t19");
  // Only the test parts count in the overall figures: six segments of 3 trades make 18.
  EXPECT_EQ(r["overall_oos_kpi"]["trade_count"], 18);
  EXPECT_EQ(r["mode"], "rolling");
  EXPECT_EQ(r["is_ratio"].dump(), "0.7");

  // 65 / 6 gives ten trades per segment, and the last one also takes the remainder: t50 to t64 are
  // 15 trades. 15 * 0.7 = 10.5 is cut down to 10, leaving 5 to test.
  json r65 = call_ok("robustness.walk_forward_plus", trades(65));
  const json& last = r65["segments"][5];
  EXPECT_EQ(last["is_count"], 10);
  EXPECT_EQ(last["oos_count"], 5);
  EXPECT_EQ(last["is_start_time"], "t50");
  EXPECT_EQ(last["oos_end_time"], "t64");

  // In anchored mode training always starts at t0 and grows: segment 1 trains on t0 to t16, 17
  // trades. The test parts stay where rolling mode has them.
  json a = call_ok("robustness.walk_forward_plus", with(trades(65), "mode", "anchored"));
  EXPECT_EQ(a["segments"][1]["is_count"], 17);
  EXPECT_EQ(a["segments"][1]["is_start_time"], "t0");
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(a["segments"][i]["oos_kpi"], r65["segments"][i]["oos_kpi"]);
  // These figures are drawn from the test parts alone, so they must not change with the mode.
  EXPECT_EQ(a["overall_oos_kpi"], r65["overall_oos_kpi"]);
  EXPECT_EQ(a["stability"], r65["stability"]);

  EXPECT_EQ(call_ok("robustness.walk_forward_plus",
                    with(trades(60), "is_ratio", 0.1))["segments"][0]["is_count"],
            1);
  // The largest ratio still leaves one trade of ten to test, and the smallest, above, still leaves
  // one to train.
  json r9 = call_ok("robustness.walk_forward_plus", with(trades(60), "is_ratio", 0.9));
  EXPECT_EQ(r9["segments"][0]["is_count"], 9);
  EXPECT_EQ(r9["segments"][0]["oos_count"], 1);
  EXPECT_NE(r["method_note"].get<std::string>().find("oos_efficiency(=OOS 期望/IS 期望)"),
            std::string::npos);
}

// Joins the parts and asks for as many segments as there are parts. The borders fall between the
// parts only when the parts are equally long; the callers pass ten values each.
json segmented(const std::vector<std::vector<double>>& parts) {
  json p = json::array();
  for (const auto& part : parts)
    for (double v : part) p.push_back(v);
  return call_ok(
      "robustness.walk_forward_plus",
      {{"profit_net", p}, {"close_time_iso", times(p.size())}, {"n_segments", parts.size()}});
}

TEST(WalkForwardStability, StatedFigures) {
  // IS of seven trades then OOS of three, per segment.
  const std::vector<double> two{1, 3, 2, -1, 4, 0, 5, 2, 2, 2};
  json r = segmented({two, two, two, two, two, two});
  EXPECT_EQ(
      r["stability"].dump(),
      R"({"consistency_score":100.0,"expectancy_cv":0.0,"expectancy_mean":2.0,"expectancy_std":0.0,)"
      R"("profit_factor_std":0.0,"win_rate_std":0.0})");
  // The training trades sum to zero, so the ratio has no divisor; the result is 0.0 and not an
  // infinity or null.
  const std::vector<double> zero_is{1, -1, 0, 0, 0, 0, 0, 3, 3, 3};
  EXPECT_EQ(segmented({zero_is, zero_is})["segments"][0]["oos_efficiency"].dump(), "0.0");
  // Training at a loss still gives the ratio of the two expectancies.
  const std::vector<double> losing_is{-1, -1, -1, -1, -1, -1, -1, -2, -2, -2};
  EXPECT_EQ(segmented({losing_is, losing_is})["segments"][0]["oos_efficiency"].dump(), "2.0");
  const std::vector<double> kept_half{2, 2, 2, 2, 2, 2, 2, 1, 1, 1};
  EXPECT_EQ(segmented({kept_half, kept_half})["segments"][0]["oos_efficiency"].dump(), "0.5");
  // The test expectancies 1 and -1 have mean zero, so the spread cannot be divided by the mean.
  // Both the coefficient and the score built on it are null.
  const std::vector<double> up{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, down{1, 1, 1, 1, 1, 1, 1, -1, -1, -1};
  json z = segmented({up, down});
  EXPECT_EQ(z["stability"]["expectancy_cv"].dump(), "null");
  EXPECT_EQ(z["stability"]["consistency_score"].dump(), "null");
  // The test expectancies 1 and -0.5 have mean 0.25 and lie 0.75 from it, so the spread is at
  // least three times the mean. The score stops at 0.0 and does not go negative.
  const std::vector<double> half{1, 1, 1, 1, 1, 1, 1, -0.5, -0.5, -0.5};
  json s = segmented({up, half});
  EXPECT_EQ(s["stability"]["expectancy_mean"].dump(), "0.25");
  EXPECT_GT(s["stability"]["expectancy_cv"].get<double>(), 1.0);
  EXPECT_EQ(s["stability"]["consistency_score"].dump(), "0.0");
}

TEST(WalkForwardMetrics, StatedFigures) {
  // Segment [10, -5, ...]: checked through a two-segment run whose first OOS part holds them.
  const std::vector<double> a{1, 1, 1, 1, 1, 1, 1, 1, 10, -5},
      b{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  json r = call_ok("robustness.walk_forward_plus", {{"profit_net",
                                                     [&] {
                                                       json p = json::array();
                                                       for (double v : a) p.push_back(v);
                                                       for (double v : b) p.push_back(v);
                                                       return p;
                                                     }()},
                                                    {"close_time_iso", times(20)},
                                                    {"n_segments", 2},
                                                    {"is_ratio", 0.8},
                                                    {"initial_balance", 1000}});
  const json& oos = r["segments"][0]["oos_kpi"];
  EXPECT_EQ(oos["trade_count"], 2);
  EXPECT_EQ(oos["profit_factor"].dump(), "2.0");
  EXPECT_EQ(oos["win_rate"].dump(), "50.0");
  // The curve starts again at the balance of 1000 for each slice: it goes to 1010, then 1005,
  // without the 8 gained in training. The expected value repeats the same order of operations
  // because the doubles are compared exactly.
  EXPECT_EQ(oos["max_drawdown_pct"].get<double>(), (1010.0 - 1005.0) / 1010.0 * 100.0);
  EXPECT_EQ(oos["sharpe_basis"], "per_trade_unannualized");
  EXPECT_EQ(oos["trade_sharpe"], oos["sharpe"]);
  // Only losses from the start: the peak stays at the balance.
  const json& lose = r["segments"][1]["is_kpi"];
  // Eight losses of 1 take 1000 down to 992, a fall of 8 from the starting balance.
  EXPECT_EQ(lose["max_drawdown_pct"].get<double>(), 8.0 / 1000.0 * 100.0);
  // Gross profit is summed from -0.0, so a slice without a win has the factor -0.0.
  EXPECT_EQ(lose["profit_factor"].dump(), "-0.0");
}

TEST(WalkForwardTyped, SameBytesAsJson) {
  const json params = with(with(trades(137), "mode", "anchored"), "n_segments", 7);
  // These vectors own the data that the request's spans look into, so they must stay alive and
  // unchanged while r is used.
  std::vector<double> p = params["profit_net"].get<std::vector<double>>();
  std::vector<std::string> c = params["close_time_iso"].get<std::vector<std::string>>();
  walkforward::Request r;
  r.profit_net = p;
  r.close_time_iso = std::span<const std::string>(c);
  r.mode = "anchored";
  r.n_segments = 7;
  EXPECT_EQ(walkforward::walk_forward_plus(r).value().dump(),
            call_ok("robustness.walk_forward_plus", params).dump());
  // With trades present, an unset time column gives the same message as the JSON form gives for
  // null.
  r.close_time_iso.reset();
  EXPECT_EQ(walkforward::walk_forward_plus(r).error().message,
            "profit_net 非空时 close_time_iso 不能缺失");
  // Columns in memory have no item bound: only a JSON array has one.
  const std::vector<double> big(250001, 1.0);
  const std::vector<std::string> big_times(250001, "2024-01-02T00:00:00Z");
  // The request keeps the anchored mode and seven segments from above; only the columns are
  // replaced. 250001 is the length that the JSON form refuses in the parameter test.
  r.profit_net = big;
  r.close_time_iso = std::span<const std::string>(big_times);
  // The default of false makes a missing "available" member fail the check instead of throwing.
  EXPECT_EQ(walkforward::walk_forward_plus(r).value().value("available", false), true);
}

// Close times given as Unix seconds answer as their UTC texts would, in both modes, over
// segments that end on the last trade and ones that leave no out-of-sample part.
TEST(WalkForwardTyped, CloseSecondsAnswerAsTheirTexts) {
  const json base = trades(61);
  const std::vector<double> p = base["profit_net"].get<std::vector<double>>();
  std::vector<std::int64_t> seconds;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Across a leap day and a year's end, some seconds apart within a day.
    seconds.push_back(951696000 + static_cast<std::int64_t>(i) * 43201);
    texts.push_back(format_epoch_seconds(seconds.back()));
  }
  struct Case {
    const char* mode;
    std::int64_t segments;
    double is_ratio;
  } cases[] = {{"rolling", 6, 0.7}, {"anchored", 3, 0.5}, {"rolling", 2, 0.9}};
  for (const Case& c : cases) {
    walkforward::Request by_text{.profit_net = p, .close_time_iso = texts};
    by_text.mode = c.mode;
    by_text.n_segments = c.segments;
    by_text.is_ratio = c.is_ratio;
    // Copied after mode, segments and ratio are set, so the two requests differ only in the time
    // column. The text column is reset to make the seconds the sole source of times.
    walkforward::Request by_seconds = by_text;
    by_seconds.close_time_iso.reset();
    by_seconds.close_time_unix = seconds;
    EXPECT_EQ(walkforward::walk_forward_plus(by_seconds).value().dump(),
              walkforward::walk_forward_plus(by_text).value().dump())
        << c.mode << " " << c.segments;
  }
  walkforward::Request short_times{.profit_net = p};
  // 60 seconds for 61 trades. The error names close_time_iso although the seconds column was
  // given, so both columns share one length message.
  short_times.close_time_unix = std::span<const std::int64_t>(seconds).first(60);
  EXPECT_EQ(walkforward::walk_forward_plus(short_times).error().message,
            "close_time_iso 长度必须与 profit_net 一致");
}

}  // namespace
}  // namespace kovra::compute
