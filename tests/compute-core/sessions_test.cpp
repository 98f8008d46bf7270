// Trade figures bucketed by weekday, hour and named session.
#include <gtest/gtest.h>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Two trades on weekday 0 at hour 9 and one on weekday 4 at hour 23. The other tests copy this
// valid request and replace one member.
const json kBase{{"profit_net", {10, -5, 3}}, {"weekday", {0, 0, 4}}, {"hour", {9, 9, 23}}};

TEST(Sessions, BucketsByWeekdayAndHour) {
  json r = call_ok("sessions.compute", kBase);
  EXPECT_EQ(r["by_session"].dump(), "[]");
  // Weekday and hour buckets are listed even when no trade falls in them, so the array position
  // equals the weekday or hour.
  ASSERT_EQ(r["by_weekday"].size(), 7U);
  ASSERT_EQ(r["by_hour"].size(), 24U);
  // From 10 and -5: net 5, expectancy 5/2 = 2.5, profit factor 10/5 = 2.0, and one win in two
  // trades.
  EXPECT_EQ(r["by_weekday"][0].dump(),
            R"({"count":2,"expectancy":2.5,"key":"0","label":"周一","net_profit":5.0,)"
            R"("profit_factor":2.0,"win_rate":50.0,"wins":1})");
  // The only trade in this bucket wins, and a ratio without losses is null here, not the 999 of
  // the rolling curves. A bucket without trades gives 0.0 instead.
  EXPECT_EQ(r["by_weekday"][4]["profit_factor"].dump(), "null");
  EXPECT_EQ(r["by_weekday"][1].dump(),
            R"({"count":0,"expectancy":0.0,"key":"1","label":"周二","net_profit":0.0,)"
            R"("profit_factor":0.0,"win_rate":0.0,"wins":0})");
  EXPECT_EQ(r["by_hour"][9]["label"], "09:00");
  EXPECT_EQ(r["by_hour"][23]["label"], "23:00");
  EXPECT_EQ(r["by_hour"][23]["key"], "23");
  EXPECT_TRUE(r["note"].get<std::string>().starts_with("时段按各主要市场"));
}

TEST(Sessions, LabelsMatchExactly) {
  json p = kBase;
  // "Asia" differs from "asia" in case alone and is not counted there, so the asia bucket stays at
  // one trade. Sessions keep a fixed order, whatever order the trades name them in.
  p["entry_session"] = {"asia", "ny", "Asia"};
  json r = call_ok("sessions.compute", p);
  ASSERT_EQ(r["by_session"].size(), 5U);
  EXPECT_EQ(r["by_session"][0]["key"], "asia");
  EXPECT_EQ(r["by_session"][0]["count"], 1);
  EXPECT_EQ(r["by_session"][3]["key"], "ny");
  EXPECT_EQ(r["by_session"][3]["net_profit"].dump(), "-5.0");
  EXPECT_EQ(r["by_session"][2]["label"], "伦纽重叠");
}

TEST(Sessions, ParameterErrorsInReadingOrder) {
  // Replaces one member of the base request, so the other members stay valid and the message can
  // only come from the changed one.
  auto with = [](const char* key, json v) {
    json p = kBase;
    p[key] = std::move(v);
    return p;
  };
  // One label at the 64 byte limit, which passes, and one a single byte over it, which does not.
  std::string long64(64, 'a'), long65(65, 'a');
  // An empty message marks an accepted row. A missing weekday is reported as a length mismatch,
  // while a null entry_session counts as not given. 1e101 is a finite double but gets the same
  // message as null, so the reader also limits magnitude.
  struct Case {
    json params;
    std::string message;
  } cases[] = {
      {{{"profit_net", {1, 2, 3}}}, "weekday 长度必须与 profit_net 一致"},
      {with("weekday", {7, 0, 0}), "weekday[0] 必须在 0 到 6 之间"},
      {with("weekday", {2.5, 0, 0}), "weekday[0] 必须是整数"},
      {with("weekday", {"3", 0, 0}), ""},
      {with("hour", {1, 2, 24}), "hour[2] 必须在 0 到 23 之间"},
      {with("hour", {1, 2}), "hour 长度必须与 profit_net 一致"},
      {with("profit_net", {1, nullptr, 3}), "profit_net[1] 必须是有限数字"},
      {with("profit_net", {1, true, 3}), "profit_net[1] 必须是数字"},
      {with("profit_net", {1, 1e101, 3}), "profit_net[1] 必须是有限数字"},
      {with("profit_net", nullptr), "profit_net 必须为数组"},
      {with("entry_session", "asia"), "entry_session 必须为数组或 null"},
      {with("entry_session", {"a", 1, "b"}), "entry_session[1] 必须是字符串"},
      {with("entry_session", {"a", long65, "b"}), "entry_session[1] 最多允许 64 字节"},
      {with("entry_session", {"a", long64, "b"}), ""},
      {with("entry_session", {"a"}), "entry_session 长度必须与 profit_net 一致"},
      {with("entry_session", nullptr), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call_error("sessions.compute", c.params), c.message) << c.params.dump();
  // One item over the cap. Weekday and hour are missing as well, so the cap must be checked before
  // the lengths are compared.
  EXPECT_EQ(call_error("sessions.compute", {{"profit_net", json(std::vector<int>(250001, 1))}}),
            "profit_net 最多允许 250000 项");
}

// A value that fails its check comes before a later member or element of the wrong shape.
TEST(Sessions, FirstFaultInReadingOrderWins) {
  // Each row holds an earlier bad value and, except for the 1e300 row, a later fault of another
  // kind. Reading the shapes of all members first and checking values afterwards would report the
  // later one. 1e300 is a whole number, so it fails on range and not on type.
  struct Case {
    json params;
    std::string message;
  } cases[] = {
      {{{"profit_net", {1, "inf"}}, {"weekday", "x"}}, "profit_net[1] 必须是有限数字"},
      {{{"profit_net", {1, 2}}, {"weekday", {9, "x"}}}, "weekday[0] 必须在 0 到 6 之间"},
      {{{"profit_net", {1, 2}}, {"weekday", {1e300, 0}}}, "weekday[0] 必须在 0 到 6 之间"},
      {{{"profit_net", {1, 2}}, {"weekday", {0, 0}}, {"hour", {30, 1}}, {"entry_session", 5}},
       "hour[0] 必须在 0 到 23 之间"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(call_error("sessions.compute", c.params), c.message) << c.params.dump();
}

TEST(Sessions, EmptyInput) {
  // Without trades the bucket arrays are empty, not filled with zero buckets, and the note is left
  // out.
  EXPECT_EQ(call_ok("sessions.compute", {{"profit_net", json::array()}}).dump(),
            R"({"by_hour":[],"by_session":[],"by_weekday":[]})");
  // An empty profit_net does not switch off the checks: an hour without a matching trade is still
  // refused.
  EXPECT_FALSE(
      call_error("sessions.compute", {{"profit_net", json::array()}, {"hour", {1}}}).empty());
}

}  // namespace
}  // namespace kovra::compute
