// The basic metrics' parameters: which inputs are read, which are refused, and with what message.
#include <gtest/gtest.h>

#include <cmath>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

constexpr const char* kMethod = "basic.compute_metrics";

// base is taken by value, so kThree stays untouched and calls can be nested to put several faults
// into one set of parameters.
json with(json base, const char* key, json value) {
  base[key] = std::move(value);
  return base;
}

// Three profits, so a per-trade list in the cases below needs three entries to pass its length
// check.
const json kThree{{"profits", {1, -2, 3}}};

// The smallest valid event; the optional members are added through with().
json event(const char* time, double amount) { return json{{"time", time}, {"amount", amount}}; }

TEST(BasicParams, MessagesInReadingOrder) {
  // Time, amount and the four members merged in make six, one over the limit. The kind "trade" and
  // the unknown x would also be wrong for a cash flow, so the case shows that the field count is
  // checked first.
  json six = event("2024-01-01T00:00:00", 1);
  six.update(json{{"kind", "trade"}, {"ticket", "1"}, {"account_id", "a"}, {"x", 1}});
  // An empty message means the call is accepted. A numeric string such as "2500" is read as a
  // number, while null and true are refused with different messages. Null is allowed inside
  // duration_secs but not inside profits. The last case keeps each array at its own limit of 2048,
  // yet 2048 + 2048 numbers plus the values holding them exceed 4096 nodes.
  struct Case {
    json params;
    std::string message;
  } cases[] = {
      {with(kThree, "initial_balance", nullptr), "initial_balance 必须是有限数字"},
      {with(kThree, "initial_balance", "2500"), ""},
      {with(kThree, "initial_balance", 0.5), "initial_balance 必须在 1 到 1000000000000000 之间"},
      {with(kThree, "initial_balance", std::nextafter(1e15, 2e15)),
       "initial_balance 必须在 1 到 1000000000000000 之间"},
      {with(kThree, "initial_balance", 1e15), ""},
      {with(kThree, "initial_balance", true), "initial_balance 必须是数字"},
      {{{"profits", {1, 2, nullptr}}}, "profits[2] 必须是有限数字"},
      {{{"profits", {1, 2, "x"}}}, "profits[2] 必须是数字"},
      {{{"profits", {1, 1e100}}}, ""},
      {{{"profits", {1, -1.0000000000000001e101}}}, "profits[1] 必须是有限数字"},
      {{{"profits", nullptr}}, "profits 必须是数组"},
      {with(kThree, "duration_secs", {1, 2, nullptr}), ""},
      {with(kThree, "duration_secs", {1, 2, "inf"}), "duration_secs[2] 必须是有限数字"},
      {with(kThree, "r_multiples", {1, 2}), "r_multiples 长度必须与 profits 一致"},
      {with(kThree, "close_times", nullptr), "close_times 必须是数组"},
      {with(kThree, "close_times", {"2024-01-05", "2024-01-05T00:00:00", "2024-01-05T00:00:00"}),
       "close_times[0] 必须是有效 ISO 日期时间"},
      {with(kThree, "open_times", {1}), "open_times[0] 必须是时间字符串"},
      {with(kThree, "open_times", {"2024-01-05T00:00:00"}), "open_times 长度必须与 profits 一致"},
      {with(kThree, "trade_events", json::array()), "trade_events 长度必须与 profits 一致"},
      {with(kThree, "trade_events", {event("2024-01-01T00:00:00", 1), json::array(), 1}),
       "trade_events[1] 必须是对象"},
      {with(kThree, "cash_flow_events", {six}), "cash_flow_events[0] 最多允许 5 个字段"},
      {with(kThree, "cash_flow_events", {with(event("2024-01-01T00:00:00", 1), "note", "n")}),
       "cash_flow_events[0] 包含不支持的字段 note"},
      {with(kThree, "cash_flow_events", {with(event("2024-01-01T00:00:00", 1), "kind", "trade")}),
       "cash_flow_events[0].kind 必须是 cash_flow"},
      {with(kThree, "cash_flow_events", {with(event("2024-01-01T00:00:00", 1), "kind", 1)}),
       "cash_flow_events[0].kind 必须是字符串"},
      {with(kThree, "cash_flow_events", {with(event("2024-01-01T00:00:00", 1), "ticket", nullptr)}),
       "cash_flow_events[0].ticket 必须是字符串"},
      {with(kThree, "cash_flow_events",
            {with(event("2024-01-01T00:00:00", 1), "account_id", std::string(257, 'a'))}),
       "cash_flow_events[0].account_id 最多允许 256 字节"},
      {with(kThree, "cash_flow_events", {with(event("2024-01-01T00:00:00", 1), "amount", "12.5")}),
       ""},
      {with(kThree, "cash_flow_events", {with(event("2024-01-01T00:00:00", 1), "amount", nullptr)}),
       "cash_flow_events[0].amount 必须是有限数字"},
      {with(kThree, "cash_flow_events", {json{{"time", "2024-01-01T00:00:00"}}}),
       "cash_flow_events[0].amount 必须是数字"},
      {with(kThree, "cash_flow_events", {json{{"amount", 1}}}),
       "cash_flow_events[0].time 必须是时间字符串"},
      {with(kThree, "cash_flow_events", {event("2024-01-01", 1)}),
       "cash_flow_events[0].time 必须是有效 ISO 日期时间"},
      {with(kThree, "report_summaries", nullptr), "report_summaries 必须是数组"},
      {with(kThree, "report_summaries", {1}), "report_summaries[0] 必须是对象"},
      {with(kThree, "report_summaries",
            {json::object(), json::object(), json::object(), json::object()}),
       "report_summaries 最多允许 3 项"},
      {with(kThree, "report_summaries", {{{"a", 1e101}}}), "report_summaries 包含越界数字"},
      {with(kThree, "report_summaries", {{{"a", std::string(4097, 'x')}}}),
       "report_summaries 单个字符串最多允许 4096 字节"},
      {with(kThree, "report_summaries", {{{std::string(129, 'k'), 1}}}),
       "report_summaries 字段名最多允许 128 字节"},
      {with(kThree, "report_summaries", {{{"a", std::vector<int>(2049, 0)}}}),
       "report_summaries 单个数组最多允许 2048 项"},
      {with(kThree, "report_summaries",
            {{{"a", std::vector<int>(2048, 0)}, {"b", std::vector<int>(2048, 0)}}}),
       "report_summaries 结构过大，最多允许 4096 个节点"},
  };
  // Some parameter sets hold thousands of elements, so a failure prints only the first 300
  // characters.
  for (const auto& c : cases) {
    EXPECT_EQ(call_error(kMethod, c.params), c.message) << c.params.dump().substr(0, 300);
  }
}

// With several faults the first in reading order is reported, whether it is a value that fails
// its check or a member JSON cannot give the right shape.
TEST(BasicParams, FirstFaultInReadingOrderWins) {
  // Both members are wrong: a date without a time, and text for the amount. Time is read first and
  // so is the one reported.
  const json bad_time_and_amount = json{{"time", "2024-01-01"}, {"amount", "x"}};
  // The ticket is one byte over 256 and the account id has the wrong type; the ticket comes first
  // in reading order, although its fault is one of length and not of type.
  const json long_ticket_bad_account = json{{"time", "2024-01-01T00:00:00"},
                                            {"amount", 1},
                                            {"ticket", std::string(257, 't')},
                                            {"account_id", 5}};
  // These cases fix the order profits, then close_times, then open_times, as well as trade_events
  // before cash_flow_events before report_summaries. Within a list, elements come before the
  // length: the single bad trade event is reported for its time, although one event for three
  // profits is also a length fault.
  struct Case {
    json params;
    std::string message;
  } cases[] = {
      {{{"profits", {1, "inf"}}, {"close_times", 5}}, "profits[1] 必须是有限数字"},
      {{{"profits", {nullptr, 1, "x"}}}, "profits[0] 必须是有限数字"},
      {with(with(kThree, "initial_balance", 0.5), "close_times", 5),
       "initial_balance 必须在 1 到 1000000000000000 之间"},
      {with(with(kThree, "close_times", {"2024-01-05", 1, 2}), "open_times", 5),
       "close_times[0] 必须是有效 ISO 日期时间"},
      {with(with(kThree, "r_multiples", {1}), "trade_events", 5),
       "r_multiples 长度必须与 profits 一致"},
      {with(kThree, "trade_events", {bad_time_and_amount}),
       "trade_events[0].time 必须是有效 ISO 日期时间"},
      {with(kThree, "cash_flow_events", {long_ticket_bad_account}),
       "cash_flow_events[0].ticket 最多允许 256 字节"},
      {with(with(kThree, "trade_events", {event("2024-01-01T00:00:00", 1)}), "cash_flow_events", 5),
       "trade_events 长度必须与 profits 一致"},
      {with(with(kThree, "cash_flow_events", {event("2024-01-01T00:00:00", 1e101), 5}),
            "report_summaries", 5),
       "cash_flow_events[0].amount 必须是有限数字"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_error(kMethod, c.params), c.message) << c.params.dump().substr(0, 300);
  }
}

// Long lists are checked in chunks side by side; the earliest failing element is still the one
// reported.
TEST(BasicParams, LongListsReportTheirEarliestFault) {
  const std::size_t n = 60000;
  std::vector<std::string> times(n, "2024-01-01T00:00:00Z");
  // Both dates have the right form but cannot exist: 30 February and hour 25. The faults lie far
  // apart so that a later one may be found first, and index 23456 must still win.
  times[51000] = "2024-02-30T00:00:00Z";
  times[23456] = "2024-01-01T25:00:00Z";
  json p{{"profits", std::vector<int>(n, 1)}, {"close_times", times}};
  EXPECT_EQ(call_error(kMethod, p), "close_times[23456] 必须是有效 ISO 日期时间");
  json events = json::array();
  for (std::size_t i = 0; i < n; ++i) events.push_back(event("2024-01-01T00:00:00Z", 1));
  // The two faults are of different kinds; the lower index decides, so the ticket at 30001 is
  // reported before the amount at 40000.
  events[40000]["amount"] = 1e101;
  events[30001]["ticket"] = std::string(257, 't');
  p = {{"profits", std::vector<int>(n, 1)}, {"trade_events", events}};
  EXPECT_EQ(call_error(kMethod, p), "trade_events[30001].ticket 最多允许 256 字节");
}

TEST(BasicParams, NestingAndSizeLimits) {
  // Wraps the number 1 in depth objects: nested(2) is {"n":{"n":1}}.
  auto nested = [](int depth) {
    json v = 1;
    for (int i = 0; i < depth; ++i) v = json{{"n", v}};
    return v;  // the summary object sits at depth 0, so the leaf is at `depth`
  };
  EXPECT_EQ(call_error(kMethod, with(kThree, "report_summaries", {nested(6)})), "");
  // Six levels pass just above; the seventh is the first to be refused.
  EXPECT_EQ(call_error(kMethod, with(kThree, "report_summaries", {nested(7)})),
            "report_summaries 嵌套最多允许 6 层");
  // The limit itself is accepted, and one more element is refused.
  EXPECT_EQ(call_error(kMethod, {{"profits", std::vector<int>(250000, 1)}}), "");
  EXPECT_EQ(call_error(kMethod, {{"profits", std::vector<int>(250001, 1)}}),
            "profits 最多允许 250000 项");
  // Each list of 125001 stays below 250000 and trade_events matches the profits in length, so only
  // the sum of 250002 can fail.
  json events = json::array();
  for (int i = 0; i < 125001; ++i) events.push_back(event("2024-01-01T00:00:00", 1));
  json p{{"profits", std::vector<int>(125001, 1)},
         {"trade_events", events},
         {"cash_flow_events", events}};
  EXPECT_EQ(call_error(kMethod, p), "trade_events 与 cash_flow_events 合计最多允许 250000 项");
}

TEST(BasicParams, CloseTimeSpan) {
  // Only the last close varies. The middle one lies between the two ends and so does not affect
  // the span.
  auto span = [](const char* last) {
    return json{{"profits", {1, 2, 3}},
                {"close_times", {"1900-01-01T00:00:00", "1970-01-01T00:00:00Z", last}}};
  };
  // 1900-01-01 is day -25567; 36600 days later is 2000-03-17.
  EXPECT_EQ(call_error(kMethod, span("2000-03-17T00:00:00")), "");
  // One day more makes 36601, the first span over the limit.
  EXPECT_EQ(call_error(kMethod, span("2000-03-18T00:00:00")),
            "close_times 时间跨度最多允许 36600 天");
}

TEST(BasicParams, EmptyProfitsStillRunsEveryCheck) {
  // An empty profits list must not end the reading early: the null close_times after it is still
  // refused.
  EXPECT_EQ(call_error(kMethod, {{"profits", json::array()}, {"close_times", nullptr}}),
            "close_times 必须是数组");
  // The input is valid throughout, including a given balance and a report with a ratio, so the
  // results below come from the absence of trades and not from a refusal.
  json r =
      call_ok(kMethod, {{"profits", json::array()},
                        {"initial_balance", 5000},
                        {"report_summaries",
                         {{{"report_type", "MT5"}, {"report_metrics", {{"sharpe_ratio", 1.5}}}}}}});
  // The result has as many members as one with trades, so a reader of it finds the same keys.
  EXPECT_EQ(r.size(), 45U);
  // Without trades both balances are 10000.0, although the call passes 5000. Comparing dumped text
  // also tells 10000.0 from the integer 10000.
  EXPECT_EQ(r["initial_balance"].dump(), "10000.0");
  EXPECT_EQ(r["final_balance"].dump(), "10000.0");
  // The report does carry a ratio of 1.5, yet the view is marked as not applicable.
  EXPECT_EQ(r["sharpe_views"]["mt5_report"]["applicable"], false);
  EXPECT_EQ(
      r["equity_curves"].dump(),
      R"({"standardized":{"available":true,"basis":"analysis_initial_balance",)"
      R"("final_balance":10000.0,"initial_balance":10000.0,"label":"策略标准化","points":[]}})");
  // Calmar is null here while the payoff ratio is 0.0; the dumps keep "no value" and "zero" apart.
  EXPECT_EQ(r["calmar"].dump(), "null");
  EXPECT_EQ(r["annualization_reason"], "insufficient_trades");
  EXPECT_EQ(r["payoff_ratio"].dump(), "0.0");
  EXPECT_EQ(r["trade_count"].dump(), "0");
}

}  // namespace
}  // namespace kovra::compute
