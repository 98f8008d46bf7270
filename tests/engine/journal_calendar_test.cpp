// Journal notes with templates, the trade calendar by each account's own day with the recorded
// economic events, and anomaly detection.
#include <gtest/gtest.h>

#include "engine_fixture.hpp"

namespace kovra::engine::testing {
namespace {

// Drives the engine's note, calendar and anomaly methods through JSON calls and checks the
// answers. The fixture's ok returns the result of a call that should succeed, while call keeps the
// error, so that refusals can be checked by code. The calendar and anomaly tests first store
// hand-made trades through account_with and then query the engine, so each expected sum can be
// worked out from the trades above it. Trade times are offsets in seconds from the UTC midnight
// that opens 2024.
constexpr std::int64_t kJan1 = 1704067200;  // 2024-01-01T00:00:00Z (a Monday)
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

class Journal : public EngineFixture {
 protected:
  // Stores the trades as one imported report and returns the id of the account that holds them.
  // The time zone is patched in after the import, so the tests with another zone expect the
  // calendar to follow a zone set once the trades are already stored. A test that makes two
  // accounts gives each its own hash.
  std::string account_with(std::vector<importers::ImportedTrade> trades, const std::string& hash,
                           const std::string& timezone = "UTC") {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.trades = std::move(trades);
    auto stored = store(r, hash);
    EXPECT_TRUE(stored.has_value());
    const std::string id = (*stored)["account_id"];
    if (timezone != "UTC") ok("accounts.update", {{"id", id}, {"patch", {{"timezone", timezone}}}});
    return id;
  }
};

TEST_F(Journal, KeywordMatchesTagValuesNotTheirListText) {
  ok("notes.create", {{"title", "a"}, {"tags", {"纪律", "EURUSD"}}});
  ok("notes.create", {{"title", "b"}, {"tags", {"gold"}}});
  ok("notes.create", {{"title", "c"}, {"content_md", "plain"}});
  // The first five keywords are the punctuation of a tag list written as JSON text. They must find
  // nothing, though a search over that raw text would hit the tagged notes. The others show that
  // part of a tag is enough and that case is ignored: "usd" finds EURUSD and "GOLD" finds gold.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"[", {}},       {"]", {}},      {"\"", {}},      {",", {}},        {"\",\"", {}},
      {"纪律", {"a"}}, {"usd", {"a"}}, {"GOLD", {"b"}}, {"plain", {"c"}},
  };
  for (const auto& [keyword, titles] : cases) {
    const json listed = ok("notes.list", {{"keyword", keyword}});
    std::vector<std::string> found;
    for (const auto& n : listed["items"]) found.push_back(n["title"]);
    EXPECT_EQ(found, titles) << keyword;
  }
}

TEST_F(Journal, NotesKeepTheirScopeTagsAndTemplates) {
  const json templates = ok("notes.templates", json::object())["templates"];
  ASSERT_GE(templates.size(), 3u);
  for (const auto& t : templates) {
    EXPECT_TRUE(t["id"].is_string() && t["name"].is_string() && t["content"].is_string());
  }
  // Covers the tidying done on create. The title is trimmed, the empty body is filled from the
  // template, and four tags become two: the first equals the second once its spaces are gone, and
  // the empty one is dropped.
  const json made = ok("notes.create", {{"title", " 一月复盘 "},
                                        {"content_md", ""},
                                        {"template", templates[0]["id"]},
                                        {"account_id", "acc-1"},
                                        {"project_id", nullptr},
                                        {"tags", {" 纪律 ", "纪律", "", "EURUSD"}}});
  EXPECT_EQ(made["title"], "一月复盘");
  EXPECT_EQ(made["content_md"], templates[0]["content"]);
  EXPECT_EQ(made["tags"], json::array({"纪律", "EURUSD"}));
  ok("notes.create",
     {{"title", "项目笔记"}, {"content_md", "50% 仓位_测试"}, {"project_id", "p1"}});
  ok("notes.create", {{"title", "other"}, {"account_id", "acc-2"}});

  EXPECT_EQ(ok("notes.list", {{"account_id", "acc-1"}})["items"].size(), 1u);
  // The first note has only the account and the second only the project. Requiring both ids would
  // find 0 notes and accepting either would find 2, so a count of 1 means that one id alone
  // decides.
  EXPECT_EQ(ok("notes.list", {{"project_id", "p1"}, {"account_id", "acc-1"}})["items"].size(), 1u);
  EXPECT_EQ(ok("notes.list", json::object())["items"].size(), 3u);
  // The keyword is a plain text: "%" and "_" match only themselves.
  EXPECT_EQ(ok("notes.list", {{"keyword", "%"}})["items"].size(), 1u);
  EXPECT_EQ(ok("notes.list", {{"keyword", "_测"}})["items"].size(), 1u);
  // Found through the EURUSD tag of the first note, in a different case.
  EXPECT_EQ(ok("notes.list", {{"keyword", "eurusd"}})["items"].size(), 1u);

  const std::string id = made["id"];
  // A patch changes just the keys it holds: the empty tag list clears the tags, while the account,
  // which is not in the patch, stays acc-1.
  const json changed = ok(
      "notes.update",
      {{"id", id}, {"patch", {{"title", "改名"}, {"content_md", "x"}, {"tags", json::array()}}}});
  EXPECT_EQ(changed["title"], "改名");
  EXPECT_EQ(changed["tags"], json::array());
  EXPECT_EQ(changed["account_id"], "acc-1");
  // This note was created first of the three, so an order by newest creation would put it last;
  // the update is what moves it to the top.
  EXPECT_EQ(ok("notes.list", json::object())["items"][0]["id"], id);  // newest change first

  struct Bad {
    const char* method;
    json params;
  };
  // In order: a title that is blank once trimmed, a tag that is not text, an unknown template, a
  // body of 2 << 20 = 2097152 characters, a patch key that notes do not accept, and a patch that
  // empties the title.
  for (const auto& b : std::vector<Bad>{
           {"notes.create", {{"title", "  "}}},
           {"notes.create", {{"title", "t"}, {"tags", {1}}}},
           {"notes.create", {{"title", "t"}, {"template", "nope"}}},
           {"notes.create", {{"title", "t"}, {"content_md", std::string(2 << 20, 'x')}}},
           {"notes.update", {{"id", id}, {"patch", {{"owner", "x"}}}}},
           {"notes.update", {{"id", id}, {"patch", {{"title", ""}}}}},
       }) {
    // The trace is cut to 80 characters because one of the cases carries a body of two million.
    SCOPED_TRACE(b.params.dump().substr(0, 80));
    EXPECT_EQ(call(b.method, b.params).error().code, "RPC.INVALID_PARAMS");
  }
  // The two refused patches must have left the stored title alone.
  EXPECT_EQ(ok("notes.get", {{"id", id}})["title"], "改名");
  ok("notes.delete", {{"id", id}});
  EXPECT_EQ(call("notes.get", {{"id", id}}).error().code, "NOT_FOUND");
  // Deleting twice is an error here, not a silent success.
  EXPECT_EQ(call("notes.delete", {{"id", id}}).error().code, "NOT_FOUND");
}

// Two accounts a day's width of clocks apart: in close order their trades fall on alternate local
// days, and each day still sums its own trades.
TEST_F(Journal, CalendarDaysOfAccountsOnDifferentClocksInterleave) {
  // At UTC+2 these close at 00:30 and 06:00 on Jan 2. The western pair closes at 22:00 and 23:30
  // on Jan 1 by its own UTC-5 clock. Sorted by close time the days run 2, 1, 2, 1, so code that
  // starts a new day whenever the date changes would return four days instead of two.
  account_with({trade("1", "EURUSD", "buy", kJan1, kJan1 + 22 * kHour + 1800, 10),
                trade("3", "EURUSD", "buy", kJan1, kJan1 + kDay + 4 * kHour, 6)},
               "east", "UTC+2");
  account_with({trade("2", "GBPUSD", "sell", kJan1, kJan1 + kDay + 3 * kHour, -4),
                trade("4", "GBPUSD", "buy", kJan1, kJan1 + kDay + 4 * kHour + 1800, 1.5)},
               "west", "UTC-5");
  // No account is named and the project is null, so the answer spans both accounts.
  const json jan =
      ok("calendar.daily_pnl", {{"project_id", nullptr}, {"year", 2024}, {"month", 1}});
  ASSERT_EQ(jan["days"].size(), 2u);
  struct Day {
    const char* date;
    double net;
    int count, wins, losses;
  };
  // Jan 1 holds the western trades, -4 + 1.5 = -2.5, and Jan 2 the eastern ones, 10 + 6 = 16. The
  // days come in date order although a Jan 2 trade closes first.
  const Day want[] = {{"2024-01-01", -2.5, 2, 1, 1}, {"2024-01-02", 16.0, 2, 2, 0}};
  for (std::size_t k = 0; k < 2; ++k) {
    const json& day = jan["days"][k];
    EXPECT_EQ(day["date"], want[k].date);
    EXPECT_DOUBLE_EQ(day["net_profit"].get<double>(), want[k].net) << want[k].date;
    EXPECT_EQ(day["trade_count"], want[k].count) << want[k].date;
    EXPECT_EQ(day["wins"], want[k].wins) << want[k].date;
    EXPECT_EQ(day["losses"], want[k].losses) << want[k].date;
  }
  EXPECT_EQ(jan["summary"]["trade_count"], 4);
  EXPECT_DOUBLE_EQ(jan["summary"]["net_profit"].get<double>(), 13.5);
}

TEST_F(Journal, CalendarCountsDaysByTheAccountsOwnDay) {
  // Closed at 22:30 UTC on Jan 1: Jan 2 for an account at UTC+2.
  const std::string east =
      account_with({trade("1", "EURUSD", "buy", kJan1, kJan1 + 22 * kHour + 1800, 10),
                    trade("2", "EURUSD", "sell", kJan1, kJan1 + 23 * kHour, -4),
                    trade("3", "GBPUSD", "buy", kJan1 + kDay, kJan1 + kDay + 9 * kHour, 6),
                    trade("4", "GBPUSD", "buy", kJan1 + 40 * kDay, kJan1 + 40 * kDay + kHour, -2)},
                   "a", "UTC+2");
  // On the account's clock trades 1 to 3 close at 00:30, 01:00 and 11:00 on Jan 2. January
  // therefore has a single day with 10 - 4 + 6 = 12 and two wins out of three.
  const json jan = ok("calendar.daily_pnl", {{"account_id", east}, {"year", 2024}, {"month", 1}});
  // The months that hold trades are listed newest first, whichever month was asked for; trade 4
  // closes on Feb 10.
  EXPECT_EQ(jan["year_month_pairs"],
            json::parse(R"([{"month":2,"year":2024},{"month":1,"year":2024}])"));
  ASSERT_EQ(jan["days"].size(), 1u);
  const json& day = jan["days"][0];
  EXPECT_EQ(day["date"], "2024-01-02");
  EXPECT_EQ(day["trade_count"], 3);
  EXPECT_DOUBLE_EQ(day["net_profit"].get<double>(), 12.0);
  EXPECT_NEAR(day["win_rate"].get<double>(), 200.0 / 3.0, 1e-9);
  EXPECT_EQ(day["color_class"], "win");
  EXPECT_EQ(jan["summary"]["total_trade_days"], 1);
  EXPECT_EQ(jan["summary"]["winning_days"], 1);
  EXPECT_EQ(jan["summary"]["best_day"]["date"], "2024-01-02");

  // Without a year and month the calendar opens on the latest month with trades, here February
  // with its one loss of 2.
  const json latest = ok("calendar.daily_pnl", {{"account_id", east}});
  EXPECT_EQ(latest["month"], 2);
  EXPECT_EQ(latest["days"][0]["color_class"], "loss");
  EXPECT_EQ(latest["summary"]["losing_days"], 1);

  const json trades = ok("calendar.day_trades", {{"account_id", east}, {"date", "2024-01-02"}});
  EXPECT_EQ(trades["trades"].size(), 3u);
  EXPECT_EQ(trades["summary"]["trade_count"], 3);
  for (const char* k : {"symbol", "side", "lots", "profit_net"}) {
    EXPECT_TRUE(trades["trades"][0].contains(k)) << k;
  }
  // Two of the trades closed on Jan 1 in UTC, but none did on the account's own Jan 1. A day
  // without trades is an empty list, not an error.
  EXPECT_EQ(
      ok("calendar.day_trades", {{"account_id", east}, {"date", "2024-01-01"}})["trades"].size(),
      0u);
  EXPECT_EQ(call("calendar.day_trades", {{"date", "2024-13-40"}}).error().code,
            "RPC.INVALID_PARAMS");
  EXPECT_EQ(call("calendar.daily_pnl", {{"year", 2024}, {"month", 13}}).error().code,
            "RPC.INVALID_PARAMS");
}

TEST_F(Journal, EventDaysAreComparedWithOrdinaryDays) {
  // The first two trades close on Jan 1 and the third on Jan 2, so an event on Jan 1 splits them
  // two to one.
  const std::string id =
      account_with({trade("1", "EURUSD", "buy", kJan1, kJan1 + kHour, 10),
                    trade("2", "EURUSD", "buy", kJan1, kJan1 + 2 * kHour, -6),
                    trade("3", "EURUSD", "buy", kJan1 + kDay, kJan1 + kDay + kHour, 3)},
                   "a");
  const json added = ok("calendar.add_event", {{"date", "2024-01-01"},
                                               {"event", "非农"},
                                               {"impact", "high"},
                                               {"currency", "USD"},
                                               {"notes", ""}});
  ASSERT_TRUE(added["id"].is_number_integer());
  // Currency and notes may be left out. No trade closes on this date, so the event is listed but
  // adds nothing to the event-day figures.
  ok("calendar.add_event", {{"date", "2024-03-01"}, {"event", "CPI"}, {"impact", "low"}});
  const json ev = ok("calendar.events", {{"account_id", id}});
  EXPECT_TRUE(ev["available"].get<bool>());
  ASSERT_EQ(ev["events"].size(), 2u);
  EXPECT_EQ(ev["events"][0]["event"], "非农");
  // Event days hold 10 - 6 = 4 over two trades, an average of 2 with one win in two. The trade of
  // 3 is left for the ordinary days.
  const json& on = ev["stats"]["event_days"];
  const json& off = ev["stats"]["normal_days"];
  EXPECT_EQ(on["trade_count"], 2);
  EXPECT_DOUBLE_EQ(on["net_profit"].get<double>(), 4.0);
  EXPECT_DOUBLE_EQ(on["win_rate"].get<double>(), 50.0);
  EXPECT_DOUBLE_EQ(on["avg_profit"].get<double>(), 2.0);
  EXPECT_EQ(off["trade_count"], 1);
  EXPECT_DOUBLE_EQ(off["avg_profit"].get<double>(), 3.0);

  // Refused are a date with trailing text, an event name that is blank once trimmed, and an impact
  // outside the accepted words.
  for (const json& bad :
       {json{{"date", "2024-02-30x"}, {"event", "x"}}, json{{"date", "2024-01-01"}, {"event", " "}},
        json{{"date", "2024-01-01"}, {"event", "x"}, {"impact", "severe"}}}) {
    EXPECT_EQ(call("calendar.add_event", bad).error().code, "RPC.INVALID_PARAMS") << bad.dump();
  }
  ok("calendar.delete_event", {{"event_id", added["id"]}});
  EXPECT_EQ(ok("calendar.events", {{"account_id", id}})["events"].size(), 1u);
  EXPECT_EQ(call("calendar.delete_event", {{"event_id", added["id"]}}).error().code, "NOT_FOUND");
}

TEST_F(Journal, AnomaliesFlagProfitSizeAndDurationOutliers) {
  std::vector<importers::ImportedTrade> trades;
  // Thirty one-hour trades, one a day, with results between -7 and 7 that cancel out to zero. They
  // form the ordinary background for the outlier.
  for (int i = 0; i < 30; ++i) {
    trades.push_back(trade(std::to_string(i + 1), "EURUSD", "buy", kJan1 + i * kDay,
                           kJan1 + i * kDay + kHour, (i % 2 ? 1.0 : -1.0) * (5 + i % 3)));
  }
  // This one trade stands out in profit, size and duration at once, so each of the four detectors
  // must flag it and nothing else.
  auto big = trade("99", "XAUUSD", "sell", kJan1 + 40 * kDay, kJan1 + 40 * kDay + 200 * kHour, 500);
  big.lots = 5.0;
  trades.push_back(big);
  const std::string id = account_with(trades, "a");

  // With quartiles of -6 and 6 the profit fence lies at 6 + 1.5 * 12 = 24, far below 500. The
  // z-score of 500 is about 5.4, and 200 hours is about 27 times the mean duration of 230 / 31
  // hours.
  const json r = ok("anomaly.detect", {{"account_id", id},
                                       {"iqr_k", 1.5},
                                       {"zscore_threshold", 3.0},
                                       {"size_multiplier", 5.0},
                                       {"duration_multiplier", 5.0}});
  ASSERT_TRUE(r["available"].get<bool>());
  for (const char* s : {"iqr_profit", "zscore_profit", "size_jumps", "duration_jumps"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(r[s]["total"], 31);
    EXPECT_EQ(r[s]["count"], 1);
    // The two profit detectors name their list "outliers", the two jump detectors "jumps".
    const json& items = r[s].contains("outliers") ? r[s]["outliers"] : r[s]["jumps"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["trade"]["symbol"], "XAUUSD");
    EXPECT_EQ(items[0]["trade_id"], items[0]["trade"]["id"]);
  }
  EXPECT_DOUBLE_EQ(r["iqr_profit"]["outliers"][0]["field_value"].get<double>(), 500.0);
  EXPECT_GT(r["zscore_profit"]["outliers"][0]["z_score"].get<double>(), 3.0);
  // The average includes the outlier itself: thirty trades of 0.1 lots and one of 5 make 8 lots
  // over 31 trades, a ratio of about 19.4.
  EXPECT_NEAR(r["size_jumps"]["jumps"][0]["ratio_to_avg"].get<double>(), 5.0 / (8.0 / 31.0), 1e-9);
  EXPECT_DOUBLE_EQ(r["duration_jumps"]["jumps"][0]["duration_h"].get<double>(), 200.0);

  // A higher bar flags nothing; fewer than four trades give no result.
  const json strict = ok("anomaly.detect", {{"account_id", id}, {"size_multiplier", 50.0}});
  // The ratio of 19.4 passes a multiplier of 5 but not one of 50.
  EXPECT_EQ(strict["size_jumps"]["count"], 0);
  const std::string few = account_with({trade("1", "EURUSD", "buy", kJan1, kJan1 + kHour, 1)}, "b");
  EXPECT_FALSE(ok("anomaly.detect", {{"account_id", few}})["available"].get<bool>());
  EXPECT_EQ(call("anomaly.detect", {{"iqr_k", -1.0}}).error().code, "RPC.INVALID_PARAMS");
}

}  // namespace
}  // namespace kovra::engine::testing
