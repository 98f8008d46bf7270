// The daily analyses on one hand-made week of trades whose answers are worked out by hand: a
// two-way loss, a quick re-entry after a loss, a weekend hold, a trade across a holiday, a
// three-loss streak and a monthly target.
#include "analysis/daily/daily_analyses.hpp"

#include <gtest/gtest.h>

#include <map>

#include "common/day_text.hpp"
#include "common/time_text.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis::daily {
namespace {

// Rows of literal trades pass through frame_of_rows into a TradeFrame, which a DailyFrame joins to
// account offsets and a fixed current time; an analysis function then returns Json whose figures
// are compared with known answers. The DailyWeek fixture shares one such frame, so a change to a
// row in kWeek shifts the expected numbers of many tests at once. Other tests build small frames
// of their own for cases the week lacks, such as overlapping margin, tied symbols or an empty
// selection. The last two tests check the wording and codes of the notes, and compare ranked lists
// with a plain full sort.
constexpr std::int64_t kFeb5 = 1707091200;  // 2024-02-05T00:00:00Z, a Monday
constexpr std::int64_t kH = 3600, kM = 60, kD = 86400;
// Tests pass this moment in place of the clock, so words like "this week" or "today" mean the same
// on any run. Noon matters: T8 closes at 09:00 that day and counts, and the previous week is cut
// at the same point.
constexpr std::int64_t kNow = kFeb5 + 15 * kD + 12 * kH;  // Tuesday 2024-02-20 12:00 UTC

// The rows are filled by position, so the field order here is part of every table below. The stop,
// take-profit and swap come last with defaults, which lets most rows end after the close price; a
// row that needs only a take-profit must write nullopt for the stop first.
struct Row {
  const char* ticket;
  const char* symbol;
  const char* side;
  std::int64_t open, close;
  double pnl, lots, open_price, close_price;
  std::optional<double> sl = std::nullopt, tp = std::nullopt;
  double swap = 0.0;
};

// Close order: T1 T2 T3 T4 T6 T5 T7 T8; results -50 -30 -20 +40 +30 -100 +25 +60.
const std::vector<Row> kWeek = {
    {"T1", "EURUSD", "buy", kFeb5 + 10 * kH, kFeb5 + 10 * kH + 30 * kM, -50, 1.0, 1.1000, 1.0950},
    {"T2", "EURUSD", "sell", kFeb5 + 10 * kH + 40 * kM, kFeb5 + 11 * kH, -30, 0.1, 1.0950, 1.0980,
     1.0980},
    {"T3", "GBPUSD", "buy", kFeb5 + 11 * kH + 3 * kM, kFeb5 + 11 * kH + 10 * kM, -20, 0.1, 1.2700,
     1.2690},
    {"T4", "GBPUSD", "buy", kFeb5 + 12 * kH, kFeb5 + 13 * kH, 40, 0.1, 1.2690, 1.2750, std::nullopt,
     1.2750},
    {"T6", "USDJPY", "sell", kFeb5 + kD + 22 * kH, kFeb5 + 2 * kD + 1 * kH, 30, 0.1, 150.0, 149.8},
    {"T5", "XAUUSD", "buy", kFeb5 + 4 * kD + 20 * kH, kFeb5 + 7 * kD + 2 * kH, -100, 2.0, 2030.0,
     2025.0, std::nullopt, std::nullopt, -5.0},
    {"T7", "EURUSD", "sell", kFeb5 + 14 * kD + 9 * kH, kFeb5 + 14 * kD + 10 * kH, 25, 0.1, 1.0800,
     1.0780},
    {"T8", "EURUSD", "buy", kFeb5 + 11 * kD + 15 * kH, kFeb5 + 15 * kD + 9 * kH, 60, 0.1, 1.0750,
     1.0810},
};

// The rows' frame in close order, or in the order given.
store::TradeFrame frame_of_rows(const std::vector<Row>& rows, bool by_close = true) {
  std::vector<store::TradeRecord> records;
  std::int64_t id = 0;
  for (const Row& r : rows) {
    store::TradeRecord t;
    t.id = ++id;
    t.account_id = "acc";
    t.ticket = r.ticket;
    t.symbol = r.symbol;
    t.side = r.side;
    t.open_time = r.open;
    t.close_time = r.close;
    // One figure fills both the gross and the net profit, so these tests cannot tell which of the
    // two an analysis reads. Swap is stored apart and not added: T5 stays at -100 although its
    // swap is -5.
    t.profit = t.profit_net = r.pnl;
    t.swap = r.swap;
    t.lots = r.lots;
    t.open_price = r.open_price;
    t.close_price = r.close_price;
    t.sl = r.sl;
    t.tp = r.tp;
    records.push_back(t);
  }
  store::TradeFrame f = store::frame_of(records);
  // Tests address trades by position after this sort. The rows of kWeek are already in close
  // order, so position 0 is T1 and position 7 is T8 both in the table and in the frame.
  if (by_close) f.sort_by_close();
  return f;
}

// Gives each test a fresh copy of the week with no account offsets, so days are cut at UTC
// midnight unless a test builds another DailyFrame over the same frame.
class DailyWeek : public ::testing::Test {
 protected:
  store::TradeFrame frame = frame_of_rows(kWeek);
  // Must stay declared after frame: members are initialised in declaration order, and this one is
  // built from it.
  DailyFrame d{frame, {}, kNow};
};

// The pair is T1, a EURUSD buy closed at 10:30, and T2, a EURUSD sell opened at 10:40: a gap of 10
// minutes and -50 - 30 = -80 together. T3 and T4 are both buys of GBPUSD, so they make no
// reversal.
TEST_F(DailyWeek, WhipsawFindsTheOneQuickReversal) {
  const Json r = whipsaw_detect(d, 60.0);
  EXPECT_EQ(r["n_events"], 1);
  EXPECT_EQ(r["n_loss_events"], 1);
  EXPECT_DOUBLE_EQ(r["total_combined_pnl"].get<double>(), -80.0);
  ASSERT_EQ(r["events"].size(), 1u);
  const Json& e = r["events"][0];
  EXPECT_EQ(e["first_side"], "buy");
  EXPECT_EQ(e["second_side"], "sell");
  EXPECT_DOUBLE_EQ(e["gap_minutes"].get<double>(), 10.0);
  EXPECT_DOUBLE_EQ(e["lots_first"].get<double>(), 1.0);
  // Below the gap there is none; T8 and T7 overlap (a hedge) and never count.
  EXPECT_EQ(whipsaw_detect(d, 9.0)["n_events"], 0);
  // 10080 minutes is seven days. Even then T2 and T8 do not pair, although they are opposite sides
  // of EURUSD, because T8 opens more than eleven days after T2 closes.
  EXPECT_EQ(whipsaw_detect(d, 10080.0)["n_events"], 1);
}

// Each entry is measured from the latest close before it. T2 waits 10 minutes, T3 waits 3 and T4
// waits 50; T6, T5, T7 and T8 wait more than a day. T8 opens before T7 closes, so its gap runs
// from T5.
TEST_F(DailyWeek, CoolingSetsTheQuickReentryAgainstCalmEntries) {
  const Json r = cooling_period(d);
  EXPECT_EQ(r["n_entries"], 7);                 // every trade but the first has an earlier close
  EXPECT_EQ(r["after_loss_5min"]["count"], 1);  // T3, 3 minutes after T2's loss
  EXPECT_DOUBLE_EQ(r["after_loss_5min"]["win_rate"].get<double>(), 0.0);
  // The calm entries are T4, T6, T5, T7 and T8. Four of them win, hence 80%, and the edge below is
  // that rate less the 0% of the quick re-entry.
  EXPECT_EQ(r["calm_period_30min_plus"]["count"], 5);
  EXPECT_DOUBLE_EQ(r["calm_period_30min_plus"]["win_rate"].get<double>(), 80.0);
  EXPECT_DOUBLE_EQ(r["edge_loss_pct"].get<double>(), 80.0);
  ASSERT_EQ(r["samples"].size(), 1u);
  EXPECT_EQ(r["samples"][0]["symbol"], "GBPUSD");
  EXPECT_DOUBLE_EQ(r["samples"][0]["gap_minutes"].get<double>(), 3.0);
  EXPECT_DOUBLE_EQ(r["samples"][0]["prev_pnl"].get<double>(), -30.0);
  const Json& b = r["buckets"];
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[1]["label"], "5-15 分钟");
  // The bounds travel as numbers beside the finished Chinese label, so both the text and the
  // parameters have to change if a bucket moves.
  EXPECT_EQ(b[1]["label_code"]["params"], (Json{{"from", 5}, {"to", 15}}));
  EXPECT_EQ(b[0]["label"], "≤ 5 分钟");
  EXPECT_EQ(b[4]["label"], "1-4 小时");
  EXPECT_EQ(b[5]["label_code"]["code"], "daily.cooling.bucket_from_hours");
  EXPECT_EQ(b[1]["after_loss"]["count"], 1);  // T2, 10 minutes after T1
  // An empty bucket reports null and not 0, which would read as a bucket where every trade lost.
  EXPECT_TRUE(b[2]["win_rate"].is_null());    // no entry 15-30 minutes after a close
}

// T5 (Friday to Monday) and T8 (Friday to Tuesday) cross a weekend, T6 crosses one weekday
// midnight, and the other five open and close on one day. The three groups do not overlap: 5 + 1 +
// 2 makes the eight trades.
TEST_F(DailyWeek, WeekendAndOvernightHoldsAreSeparated) {
  const Json r = overnight_weekend(d);
  EXPECT_EQ(r["intraday"]["count"], 5);
  EXPECT_EQ(r["overnight"]["count"], 1);
  EXPECT_EQ(r["weekend"]["count"], 2);
  EXPECT_DOUBLE_EQ(r["weekend"]["ratio"].get<double>(), 25.0);
  // The mean of T5 at -100 and T8 at +60 is -20. The swap stays a separate total.
  EXPECT_DOUBLE_EQ(r["weekend"]["avg_pnl"].get<double>(), -20.0);
  EXPECT_DOUBLE_EQ(r["weekend"]["total_swap"].get<double>(), -5.0);
  EXPECT_DOUBLE_EQ(r["weekend"]["avg_hold_hours"].get<double>(), (54.0 + 90.0) / 2);
  // Just losing positions are listed as worst: T8 crossed the weekend but won, and T6, the single
  // overnight hold, won too, so the overnight list is empty.
  ASSERT_EQ(r["samples_weekend_worst"].size(), 1u);
  EXPECT_EQ(r["samples_weekend_worst"][0]["symbol"], "XAUUSD");
  EXPECT_TRUE(r["samples_overnight_worst"].empty());
}

TEST_F(DailyWeek, AWeakWeekendVerdictCountsItsPositions) {
  // T1 loses 50 intraday, T5 loses 100 over the weekend: one weekend position, named as one.
  const store::TradeFrame two = frame_of_rows({kWeek[0], kWeek[5]});
  // The offset is keyed by the account id that frame_of_rows writes into each record. An offset of
  // zero keeps UTC days, so T5 still spans the weekend.
  const Json one = overnight_weekend(DailyFrame{two, {{"acc", 0}}, kNow});
  EXPECT_NE(one["verdict"].get<std::string>().find("1 笔跨周末持仓平均亏损 -$100.00"),
            std::string::npos)
      << one["verdict"];
  EXPECT_EQ(one["verdict_code"]["params"]["count"], 1);
  EXPECT_EQ(overnight_weekend(d)["verdict_code"]["params"]["count"], 2);
}

TEST_F(DailyWeek, TheAccountsOffsetMovesTradesAcrossMidnight) {
  // T6 opens Tuesday 22:00 and closes Wednesday 01:00 UTC: at UTC-2 it is one day.
  const DailyFrame west{frame, {{"acc", -2 * kH}}, kNow};
  EXPECT_EQ(overnight_weekend(west)["overnight"]["count"], 0);
  EXPECT_EQ(overnight_weekend(west)["intraday"]["count"], 6);
}

// Each trade lands in one of three groups: on a holiday, around one, or the baseline. Here that is
// 1 + 1 + 6 = 8.
TEST_F(DailyWeek, HolidaysCountTheDayItselfAndTradesHeldAcrossIt) {
  const auto list = built_in_holidays(2024, 2024);
  const Json r = holiday_performance(d, list);
  EXPECT_EQ(r["summary"]["trades"], 1);         // T7 on Washington's Birthday
  EXPECT_EQ(r["around_holiday"]["trades"], 1);  // T8, held from Friday over the Monday
  EXPECT_EQ(r["non_holiday_baseline"]["trades"], 6);
  // The baseline is T1 to T6, of which T4 and T6 win: 2 of 6. Six trades at 0.6 a day imply a
  // divisor of ten days.
  EXPECT_NEAR(r["non_holiday_baseline"]["win_rate"].get<double>(), 100.0 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(r["non_holiday_baseline"]["trades_per_day"].get<double>(), 0.6);
  EXPECT_EQ(r["n_holidays_with_trades"], 1);
  ASSERT_EQ(r["holidays_detail"].size(), 1u);
  EXPECT_EQ(r["holidays_detail"][0]["date"], "2024-02-19");
  EXPECT_EQ(r["holidays_detail"][0]["name"], "华盛顿诞辰日");
  EXPECT_EQ(r["holidays_detail"][0]["name_code"]["code"], "daily.holiday.name.washington");
  // A holiday recorded by the user on T1's day moves T1 to the holiday itself.
  auto with_user = list;
  // The day is a count of days since the epoch, which is why the seconds are divided by kD. The
  // entry carries no name code, so the result shows null for it and keeps the name as typed.
  with_user.insert(with_user.begin(), {kFeb5 / kD, "Local holiday", "low", "calendar"});
  const Json mine = holiday_performance(d, with_user);
  // February 5 holds T1, T2, T3 and T4, so all four leave the baseline and join T7 on the holiday
  // side.
  EXPECT_EQ(mine["summary"]["trades"], 5);
  EXPECT_EQ(mine["holidays_detail"][0]["name"], "Local holiday");  // as the user wrote it
  EXPECT_TRUE(mine["holidays_detail"][0]["name_code"].is_null());
}

TEST(DailyHolidays, BuiltInDatesFollowTheExchangeRules) {
  std::map<std::string, std::string> days;
  // The substr drops the 19 characters of "daily.holiday.name." and leaves keys such as
  // "good_friday 2022". The year comes from the day the holiday is kept. Every built-in entry must
  // have a name code, as it is dereferenced here.
  for (const auto& h : built_in_holidays(2021, 2022))
    days[std::string(message_code_text(*h.name_code)).substr(19) + " " +
         std::to_string(civil_from_days(h.day).year)] = format_day(h.day);
  // Reading with [] inserts an empty text for a key that is absent, so a missing holiday fails the
  // comparison and does not crash. The two contains checks at the end use keys that have not been
  // read this way, or they would find the inserted entry.
  EXPECT_EQ(days["good_friday 2022"], "2022-04-15");
  EXPECT_EQ(days["thanksgiving 2021"], "2021-11-25");
  EXPECT_EQ(days["christmas 2021"], "2021-12-24");     // a Saturday, kept on the Friday
  EXPECT_EQ(days["independence 2021"], "2021-07-05");  // a Sunday, kept on the Monday
  EXPECT_EQ(days["memorial 2022"], "2022-05-30");
  // June 19, 2022 is a Sunday, so the Monday is kept. The range starts in 2021 so that the absence
  // of the holiday in that year can be checked as well.
  EXPECT_EQ(days["juneteenth 2022"], "2022-06-20");
  EXPECT_FALSE(days.contains("juneteenth 2021"));
  EXPECT_FALSE(days.contains("new_year 2022"));  // a Saturday: not kept
}

// The results by close run -50 -30 -20, then +40 +30, then -100, then +25 +60: four streaks of 3,
// 2, 1 and 2 trades. Sorting by opening time would put T8 before T7 and T5 in a different relation
// to them.
TEST_F(DailyWeek, StreaksRunInCloseOrder) {
  const Json r = streak_timeline(d, 200);
  EXPECT_EQ(r["max_loss_streak"], 3);
  EXPECT_EQ(r["max_win_streak"], 2);
  EXPECT_EQ(r["max_win_streak_period"]["start_date"], "2024-02-05");  // the first of the two
  // The streak's dates are closing days: T6 opens on February 6 but closes on the 7th, and the 7th
  // is reported.
  EXPECT_EQ(r["max_win_streak_period"]["end_date"], "2024-02-07");
  EXPECT_EQ(r["current_streak"]["type"], "win");
  EXPECT_EQ(r["current_streak"]["length"], 2);
  EXPECT_DOUBLE_EQ(r["current_streak"]["total_pnl"].get<double>(), 85.0);
  EXPECT_EQ(r["this_month"]["max_loss_streak"], 3);
  std::vector<std::int64_t> index;
  for (const auto& t : r["timeline"]) index.push_back(t["streak_index"]);
  // The place restarts at 1 whenever the sign of the result changes, so the four streaks read 1 2
  // 3, 1 2, 1 and 1 2.
  EXPECT_EQ(index, (std::vector<std::int64_t>{1, 2, 3, 1, 2, 1, 1, 2}));
  EXPECT_EQ(streak_timeline(d, 3)["timeline"].size(), 3u);
  EXPECT_EQ(r["streaks"].size(), 4u);
}

// The days passed are those with a close: February 5, 7, 12, 19 and 20. The total of -45 over
// these five days gives a pace of -9.
TEST_F(DailyWeek, MonthlyTargetPaceAndRequirement) {
  const Json behind = monthly_target_eta(d, 1000.0);
  EXPECT_DOUBLE_EQ(behind["achieved"].get<double>(), -45.0);
  EXPECT_EQ(behind["trading_days_passed"], 5);
  EXPECT_EQ(behind["trading_days_remaining"], 8);  // Feb 20-23 and 26-29
  EXPECT_DOUBLE_EQ(behind["current_pace_per_day"].get<double>(), -9.0);
  // The shortfall is 1000 + 45 = 1045, since the loss so far has to be earned back too. It is
  // spread over the remaining weekdays, today among them.
  EXPECT_DOUBLE_EQ(behind["required_pace_per_day"].get<double>(), 1045.0 / 8);
  EXPECT_FALSE(behind["on_track"].get<bool>());
  // A negative pace moves away from the target, so there is no date to give.
  EXPECT_TRUE(behind["eta_date"].is_null());

  const store::TradeFrame two = frame_of_rows({kWeek[3], kWeek[4]});  // +40 and +30
  const Json ahead = monthly_target_eta(DailyFrame{two, {}, kNow}, 100.0);
  EXPECT_TRUE(ahead["on_track"].get<bool>());
  EXPECT_DOUBLE_EQ(ahead["current_pace_per_day"].get<double>(), 35.0);
  // 70 earned on two days is 35 a day. The 30 still needed takes one day at that pace, and today
  // counts as a remaining day, so the date is today.
  EXPECT_EQ(ahead["eta_date"], "2024-02-20");
  const Json reached = monthly_target_eta(DailyFrame{two, {}, kNow}, 70.0);
  // 70 of 70 leaves nothing to earn, so the required pace is null and not zero.
  EXPECT_TRUE(reached["required_pace_per_day"].is_null());
  EXPECT_DOUBLE_EQ(reached["achieved_pct"].get<double>(), 100.0);
  // Next month nothing has closed yet.
  EXPECT_EQ(monthly_target_eta(DailyFrame{two, {}, kNow + 20 * kD}, 100.0)["trading_days_passed"],
            0);
}

// The week so far runs from Monday February 19 to Tuesday noon and holds T7 and T8, 25 + 60 = 85.
// The week before is cut at its own Tuesday noon and holds T5, closed on Monday the 12th.
TEST_F(DailyWeek, SummaryComparesTheSameElapsedSpan) {
  const Json r = period_summary(d, {"this_week", 30});
  EXPECT_EQ(r["period"]["start_date"], "2024-02-19");
  EXPECT_EQ(r["period"]["timezone"], "UTC");
  EXPECT_EQ(r["kpi"]["trades"], 2);
  EXPECT_DOUBLE_EQ(r["kpi"]["net_pnl"].get<double>(), 85.0);
  EXPECT_DOUBLE_EQ(r["comparison"]["prev_net_pnl"].get<double>(), -100.0);  // Mon-Tue noon
  // The change is divided by the size of the earlier result, not its signed value: (85 + 100) /
  // 100 = 185%. Dividing by -100 would turn an improvement into a fall.
  EXPECT_DOUBLE_EQ(r["comparison"]["delta_pct"].get<double>(), 185.0);
  EXPECT_EQ(r["best_day"]["date"], "2024-02-20");
  EXPECT_EQ(r["best_symbol"]["symbol"], "EURUSD");
  EXPECT_EQ(r["period"]["label"], "本周");
  EXPECT_EQ(r["period"]["label_code"]["code"], "daily.summary.label_this_week");
  // rfind with position 0 can match only at the start, so this checks the opening of the headline
  // and leaves its ending free.
  EXPECT_EQ(r["headline"].get<std::string>().rfind("净盈亏 +$85.00，共 2 笔交易（", 0), 0u)
      << r["headline"];
  const Json month = period_summary(d, {"this_month", 30});
  EXPECT_EQ(month["kpi"]["trades"], 8);
  // The running total goes -50, -80, -100, -60, -30, -130, -105, -45. It never rises above its
  // start, so the starting zero has to count as a peak for the fall to be 130 and not 80.
  EXPECT_DOUBLE_EQ(month["kpi"]["max_drawdown"].get<double>(), 130.0);  // 0 down to -130
  EXPECT_TRUE(month["comparison"]["delta_pct"].is_null());              // nothing in January
  const Json today = period_summary(d, {"today", 30});
  EXPECT_EQ(today["kpi"]["trades"], 1);
  // T7 closed 26 hours before kNow, so a span of one day leaves T8 alone.
  EXPECT_EQ(period_summary(d, {"custom", 1})["kpi"]["trades"], 1);
}

// The period's days and symbols: a day met again after another keeps one total, equal symbol
// totals go to the first by name, and a trade without a symbol is a symbol of its own.
TEST(DailySummary, DaysAndSymbolsOfThePeriod) {
  const std::int64_t mon = kFeb5 + 14 * kD, tue = kFeb5 + 15 * kD;
  // The rows arrive as Monday, Tuesday, Monday, Tuesday and are not sorted. Grouping just
  // neighbouring rows would split each day in two; the right totals are 10 + 10 = 20 and -5 + 2 =
  // -3.
  const store::TradeFrame f =
      frame_of_rows({{"A", "GBPUSD", "buy", mon + 9 * kH, mon + 10 * kH, 10, 1.0, 1.0, 1.0},
                     {"B", "", "buy", tue + 1 * kH, tue + 2 * kH, -5, 1.0, 1.0, 1.0},
                     {"C", "EURUSD", "buy", mon + 11 * kH, mon + 12 * kH, 10, 1.0, 1.0, 1.0},
                     {"D", "", "sell", tue + 3 * kH, tue + 4 * kH, 2, 1.0, 1.0, 1.0}},
                    false);
  const Json r = period_summary(DailyFrame{f, {}, kNow}, {"this_week", 30});
  EXPECT_EQ(r["kpi"]["trades"], 4);
  EXPECT_EQ(r["best_day"], Json({{"date", "2024-02-19"}, {"pnl", 20.0}}));
  EXPECT_EQ(r["worst_day"], Json({{"date", "2024-02-20"}, {"pnl", -3.0}}));
  // GBPUSD also totals 10 and comes first in the rows, so this holds only when a tie is settled by
  // name and not by arrival.
  EXPECT_EQ(r["best_symbol"], Json({{"symbol", "EURUSD"}, {"pnl", 10.0}}));
  EXPECT_EQ(r["worst_symbol"], Json({{"symbol", ""}, {"pnl", -3.0}}));
  // One of the two days with trades ended in profit.
  EXPECT_EQ(r["highlight_codes"][0]["params"], Json({{"green", 1}, {"days", 2}}));
}

// The limit of 3 keeps T5, T7 and T8. The five trades before them sum to -30, so the replay opens
// at 1000 - 30 = 970 and then goes 870, 895, 955. Starting at 1000 would shift every balance by
// the skipped trades.
TEST_F(DailyWeek, ReplayStartsFromTheBalanceBeforeItsFirstTrade) {
  const Json r = replay_timeline(d, {30, 3, 1000.0});
  EXPECT_DOUBLE_EQ(r["initial_balance"].get<double>(), 970.0);
  ASSERT_EQ(r["trades"].size(), 3u);
  EXPECT_DOUBLE_EQ(r["trades"][0]["balance_after"].get<double>(), 870.0);
  EXPECT_DOUBLE_EQ(r["trades"][2]["balance_after"].get<double>(), 955.0);
  EXPECT_EQ(r["trades"][2]["open_time"], "2024-02-16T15:00:00Z");
}

// Winners total 60 + 40 + 30 + 25 = 155 and the top two make 100 of it. Losers total 200 and the
// worst two make 150, hence 75%. The totals count all trades, not just those listed.
TEST_F(DailyWeek, TopAndWorstShareOfProfitAndLoss) {
  const Json r = top_worst_trades(d, 2);
  ASSERT_EQ(r["top_winners"].size(), 2u);
  EXPECT_DOUBLE_EQ(r["top_winners"][0]["pnl"].get<double>(), 60.0);
  EXPECT_DOUBLE_EQ(r["worst_losers"][0]["pnl"].get<double>(), -100.0);
  EXPECT_NEAR(r["pareto"]["top_winners_share_pct"].get<double>(), 100.0 / 155.0 * 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(r["pareto"]["worst_losers_share_pct"].get<double>(), 75.0);
  EXPECT_EQ(r["n_winners_total"], 4);
  EXPECT_EQ(r["n_losers_total"], 4);
}

// Winners were held 60, 60, 180 and 5400 minutes: the mean is 1425, and the median lies midway
// between 60 and 180. Losers were held 7, 20, 30 and 3240 minutes, a mean of 824.25.
TEST_F(DailyWeek, HoldingTimesOfWinnersAndLosers) {
  const Json r = holding_time_split(d, 5);
  EXPECT_DOUBLE_EQ(r["winners"]["avg_minutes"].get<double>(), 1425.0);
  EXPECT_DOUBLE_EQ(r["winners"]["median_minutes"].get<double>(), 120.0);
  // The percentile interpolates between ranks: 0.75 x 3 = 2.25, so it lies a quarter of the way
  // from 180 to 5400, which is 180 + 1305 = 1485.
  EXPECT_DOUBLE_EQ(r["winners"]["p75"].get<double>(), 1485.0);
  EXPECT_DOUBLE_EQ(r["losers"]["min_minutes"].get<double>(), 7.0);
  EXPECT_DOUBLE_EQ(r["ratio_loser_to_winner"].get<double>(), 824.25 / 1425.0);
  EXPECT_EQ(r["scatter"].size(), 5u);
}

TEST_F(DailyWeek, ExitReasonsPreferTheStoredReason) {
  // The reasons are matched to trades by position, so the vector has the frame's size and follows
  // its close order. None lets the analysis fall back on comparing the close price with the stop
  // and take-profit.
  std::vector<CloseReason> reasons(frame.size(), CloseReason::None);
  reasons[0] = CloseReason::StopLoss;    // T1 "[sl]"
  reasons[7] = CloseReason::TakeProfit;  // T8 "[tp]"
  const Json r = exit_reason_breakdown(d, reasons);
  std::map<std::string, std::int64_t> count;
  for (const auto& c : r["categories"]) count[c["key"]] = c["count"];
  EXPECT_EQ(count["TP"], 2);      // T8 by reason, T4 at its take-profit
  EXPECT_EQ(count["SL"], 2);      // T1 by reason, T2 at its stop
  EXPECT_EQ(count["Manual"], 4);  // the others have close prices away from any level
  EXPECT_EQ(count["Unknown"], 0);
  // A comment beginning with "so:" counts as a stop loss, and the markers are matched in either
  // case and in the middle of a text. The word "stop" alone is not enough, as the last line here
  // shows.
  EXPECT_EQ(close_reason_of_comment("so: 12.5%/55.1/1.2"), CloseReason::StopLoss);
  EXPECT_EQ(close_reason_of_comment("tp 1.09870"), CloseReason::TakeProfit);
  EXPECT_EQ(close_reason_of_comment("Breakout [TP]"), CloseReason::TakeProfit);
  EXPECT_EQ(close_reason_of_comment("stop plan"), CloseReason::None);
}

// The range is made from the trades' own open and close prices for a symbol on a day. EURUSD spans
// 1.0950 to 1.1000, so T1 enters at 100% and T2 at 0%. GBPUSD spans 1.2690 to 1.2750, so T3 enters
// at about 17% and T4 at 0%. That puts three in the lowest bin and one in the highest.
TEST_F(DailyWeek, EntryPositionWithinTheDaysRange) {
  const Json r = entry_price_percentile(d);
  EXPECT_EQ(r["n_placed"], 4);  // the two EURUSD and two GBPUSD trades of Monday
  EXPECT_NEAR(r["long_bias_high_pct"].get<double>(), 100.0 / 3, 1e-9);  // T1 at the high
  EXPECT_DOUBLE_EQ(r["short_bias_low_pct"].get<double>(), 100.0);       // T2 at the low
  EXPECT_EQ(r["bins"][0]["count"], 3);
  EXPECT_EQ(r["bins"][4]["count"], 1);
}

TEST_F(DailyWeek, HeavyPositionsAtTheUpperQuartileOfLots) {
  const Json r = lot_pnl_scatter(d, 1000);
  // The sorted lots are six of 0.1, then 1.0 and 2.0. The upper quartile sits at rank 0.75 x 7 =
  // 5.25, giving 0.1 + 0.25 x 0.9 = 0.325. T1 and T5 lie above it and average -75.
  EXPECT_DOUBLE_EQ(r["heavy_threshold"].get<double>(), 0.325);
  EXPECT_EQ(r["heavy_stats"]["count"], 2);
  EXPECT_DOUBLE_EQ(r["heavy_stats"]["avg_pnl"].get<double>(), -75.0);
  EXPECT_DOUBLE_EQ(r["light_stats"]["avg_pnl"].get<double>(), 17.5);
  EXPECT_TRUE(r.contains("regression"));
  EXPECT_EQ(r["scatter"].size(), 8u);
}

TEST(DailyLots, NoRegressionWhenEveryLotIsTheSame) {
  // 0.01 three times sums to slightly more than 0.03: the mean is off by a rounding step.
  const std::int64_t t0 = kFeb5;
  const store::TradeFrame f = frame_of_rows({
      {"A", "EURUSD", "buy", t0, t0 + kH, 12.5, 0.01, 1.1, 1.101},
      {"B", "EURUSD", "buy", t0 + 2 * kH, t0 + 3 * kH, -40, 0.01, 1.1, 1.099},
      {"C", "EURUSD", "buy", t0 + 4 * kH, t0 + 5 * kH, 7, 0.01, 1.1, 1.1},
  });
  const Json r = lot_pnl_scatter(DailyFrame{f, {}, kNow}, 1000);
  // A slope divides by the spread of the lots. Rounding can leave that spread tiny but not zero,
  // so a test for exact zero would let a meaningless regression through.
  EXPECT_FALSE(r.contains("regression")) << r.dump();
  EXPECT_EQ(r["verdict_code"]["code"], "daily.lot.same_size");
}

// A sample is taken at each opening. A uses 100,000 x 1.1 / 100 = 1100 of a 10,000 balance, or
// 11%; B adds 600 while A is still open, giving 17%. When C opens, both have closed and the
// balance is 10,050.
TEST(DailyMargin, UsageOfOverlappingPositionsOverTheBalance) {
  const std::int64_t t0 = kFeb5;
  const store::TradeFrame f = frame_of_rows({
      {"A", "EURUSD", "buy", t0, t0 + 2 * kH, 100, 1.0, 1.1, 1.101},
      {"B", "EURUSD", "buy", t0 + kH, t0 + 3 * kH, -50, 0.5, 1.2, 1.199},
      {"C", "USDJPY", "buy", t0 + 4 * kH, t0 + 5 * kH, 0, 1.0, 150.0, 150.0},
  });
  MarginSettings s;
  s.account_currency = "USD";
  const Json r = margin_timeline(DailyFrame{f, {}, kNow}, s);
  ASSERT_EQ(r["timeline"].size(), 3u);
  EXPECT_DOUBLE_EQ(r["timeline"][0]["margin_pct"].get<double>(), 11.0);
  EXPECT_NEAR(r["timeline"][1]["margin_pct"].get<double>(), 17.0, 1e-9);
  EXPECT_NEAR(r["timeline"][2]["margin_pct"].get<double>(), 1000.0 / 10050.0 * 100.0, 1e-9);
  EXPECT_NEAR(r["peak"]["margin_pct"].get<double>(), 17.0, 1e-9);
  EXPECT_EQ(r["high_risk_count"], 0);
  // A tenth of the leverage needs ten times the margin, so the same positions give ten times the
  // percentages. The setting stays on s and applies to the thinning check at the end of this test
  // too.
  s.leverage = 10.0;
  EXPECT_EQ(margin_timeline(DailyFrame{f, {}, kNow}, s)["high_risk_count"],
            3);  // 110%, 170%, 99.5%
  // Gold holds 100 oz a lot; an index has no contract the engine knows and is left out.
  const store::TradeFrame metals = frame_of_rows({
      {"G", "XAUUSD", "buy", t0, t0 + kH, 0, 0.1, 2000.0, 2001.0},
      {"I", "US30", "buy", t0, t0 + kH, 0, 1.0, 38000.0, 38010.0},
  });
  const Json m = margin_timeline(DailyFrame{metals, {}, kNow}, MarginSettings{});
  EXPECT_DOUBLE_EQ(m["peak"]["margin_pct"].get<double>(), 0.1 * 100 * 2000.0 / 100.0 / 100.0);
  EXPECT_EQ(m["symbols_left_out"], Json::array({"US30"}));
  // Two samples are kept of three, and the second must still be B's opening at 170%. Dropping the
  // middle one by position would lose the peak.
  s.sample_limit = 2;  // thinning keeps the peak
  EXPECT_NEAR(
      margin_timeline(DailyFrame{f, {}, kNow}, s)["timeline"][1]["margin_pct"].get<double>(), 170.0,
      1e-9);
}

TEST(DailyMargin, PairsQuotedInAnotherCurrencyAtTheQuoteCurrencysRate) {
  // A yen account. Its EURUSD results are booked at 150, 150 and 152 yen a dollar: without a pair
  // joining the dollar to the yen a lot is 100,000 x 1.1 x 150 (the median) yen; with a USDJPY
  // trade opened at 151 it is valued at that rate. GBPCHF never moved and no pair joins the franc
  // to the yen, so its value is unknown and it is left out rather than taken at par.
  const std::int64_t t0 = kFeb5;
  // The rate is recovered from the results: A moves 0.001 on 10,000 units, which is 10 dollars
  // booked as 1500 yen, so 150. B gives 3000 / 20 = 150 and C gives 1520 / 10 = 152.
  const std::vector<Row> eurusd = {
      {"A", "EURUSD", "buy", t0, t0 + kH, 1500, 0.1, 1.1, 1.101},
      {"B", "EURUSD", "sell", t0 + 2 * kH, t0 + 3 * kH, 3000, 0.1, 1.1, 1.098},
      {"C", "EURUSD", "buy", t0 + 4 * kH, t0 + 5 * kH, -1520, 0.1, 1.1, 1.099},
      {"E", "GBPCHF", "buy", t0 + 8 * kH, t0 + 9 * kH, 0, 0.1, 1.12, 1.12},
  };
  std::vector<Row> with_usdjpy = eurusd;
  // D opens after A, B and C, yet its price values A as well: the first sample is expected at 151.
  // The rate therefore comes from the whole frame and not just from earlier trades.
  with_usdjpy.push_back({"D", "USDJPY", "buy", t0 + 6 * kH, t0 + 7 * kH, 0, 0.1, 151.0, 151.0});
  MarginSettings s;
  s.account_currency = "JPY";
  s.initial_balance = 3'000'000;
  const struct {
    std::vector<Row> rows;
    double yen_a_dollar;
    std::size_t samples;
  } cases[] = {{eurusd, 150.0, 3}, {with_usdjpy, 151.0, 4}};
  for (const auto& c : cases) {
    const Json r = margin_timeline(DailyFrame{frame_of_rows(c.rows), {}, kNow}, s);
    ASSERT_EQ(r["timeline"].size(), c.samples) << r.dump();
    EXPECT_NEAR(r["timeline"][0]["margin_pct"].get<double>(),
                0.1 * 100000 * 1.1 * c.yen_a_dollar / 100 / 3'000'000 * 100, 1e-9);
    EXPECT_EQ(r["symbols_left_out"], Json::array({"GBPCHF"}));
  }
  // USDJPY in a yen account: the dollar's notional at the trade's own price.
  const Json r = margin_timeline(DailyFrame{frame_of_rows(with_usdjpy), {}, kNow}, s);
  // By the time D opens, A, B and C have closed, so their results are already in the balance:
  // 3,000,000 + 1500 + 3000 - 1520.
  EXPECT_NEAR(r["timeline"][3]["margin_pct"].get<double>(),
              0.1 * 100000 * 151.0 / 100 / (3'000'000 + 1500 + 3000 - 1520) * 100, 1e-9);
}

// Trades are placed by opening time around 10:30. T4 opens at 12:00, 90 minutes later, so it falls
// outside the window and joins the baseline with T6, T5, T7 and T8, of which four win.
TEST_F(DailyWeek, EventWindowsAroundTimedEvents) {
  std::vector<EconomicEvent> events = {
      {1, "NFP", "2024-02-05 10:30", kFeb5 + 10 * kH + 30 * kM, true, "USD", "high"},
      {2, "CPI", "2024-02-06", 0, false, "USD", "high"},
  };
  const Json r = economic_event_impact(d, events, 60);
  EXPECT_EQ(r["n_events_with_trades"], 1);
  ASSERT_EQ(r["windows"].size(), 1u);
  EXPECT_EQ(r["windows"][0]["before"]["trades"], 1);  // T1 at 10:00
  EXPECT_EQ(r["windows"][0]["after"]["trades"], 2);   // T2 10:40, T3 11:03
  EXPECT_EQ(r["by_importance"]["high"]["trades"], 3);
  EXPECT_EQ(r["by_importance"]["low"]["trades"], 0);
  EXPECT_EQ(r["no_event_baseline"]["trades"], 5);
  EXPECT_DOUBLE_EQ(r["no_event_baseline"]["win_rate"].get<double>(), 80.0);
  // With 15 minutes on each side just T2 remains, opened 10 minutes after the event; T1 opened 30
  // minutes before it.
  EXPECT_EQ(economic_event_impact(d, events, 15)["by_importance"]["high"]["trades"], 1);
  // Events with a date alone cannot frame minutes.
  EXPECT_FALSE(economic_event_impact(d, {events[1]}, 60)["available"].get<bool>());
  EXPECT_FALSE(economic_event_impact(d, {}, 60)["available"].get<bool>());
}

// Callers can rely on one shape for an empty selection: available is false and the reason comes
// both as text and as a code. The analyses must check for trades before they divide or take
// percentiles.
TEST(DailyEmpty, AnEmptySelectionIsUnavailableWithAReason) {
  const store::TradeFrame empty;
  const DailyFrame d{empty, {}, kNow};
  for (const Json& r :
       {period_summary(d, {}), rolling_trend(d), top_worst_trades(d, 10), holding_time_split(d, 10),
        exit_reason_breakdown(d, {}), entry_price_percentile(d), lot_pnl_scatter(d, 10),
        cooling_period(d), whipsaw_detect(d, 60), streak_timeline(d, 10), overnight_weekend(d),
        holiday_performance(d, {}), margin_timeline(d, {}), economic_event_impact(d, {}, 60)}) {
    EXPECT_FALSE(r["available"].get<bool>()) << r.dump();
    EXPECT_EQ(r["reason"], "当前选择中没有已平仓的交易。");
    EXPECT_EQ(r["reason_code"]["code"], "daily.no_trades");
  }
  // These two do not follow that shape here: the replay answers with an empty list of trades and
  // the target with zero days passed.
  EXPECT_TRUE(replay_timeline(d, {})["trades"].empty());
  EXPECT_EQ(monthly_target_eta(d, 3000)["trading_days_passed"], 0);
}

// The notes of the main verdicts: each goes out as its Simplified Chinese text, marked with its
// tone, and beside it as its code with the figures its wording carries.
struct NoteCase {
  const char* name;
  Json result;
  const char* key;
  const char* code;
  Json figures;
  std::string_view marker;  // kBad, kGood or "" for a neutral note
};

// Tells whether a text is Chinese with no English left in it. Three lowercase letters in a row
// fail it, while capitals such as EURUSD or TP pass. Chinese punctuation has other lead bytes, so
// a text of punctuation alone does not count.
bool chinese(const std::string& text) {
  bool cjk = false;
  std::size_t letters = 0;
  for (unsigned char c : text) {
    if (c >= 0xE4 && c <= 0xE9) cjk = true;  // the lead byte of a CJK ideograph
    letters = (c >= 'a' && c <= 'z') ? letters + 1 : 0;
    if (letters >= 3) return false;  // an English word
  }
  return cjk;
}

TEST_F(DailyWeek, NotesGoOutInChineseWithTheirCodesAndFigures) {
  std::vector<CloseReason> reasons(frame.size(), CloseReason::None);
  reasons[0] = CloseReason::StopLoss;
  reasons[7] = CloseReason::TakeProfit;
  const std::vector<EconomicEvent> events = {
      {1, "NFP", "2024-02-05 10:30", kFeb5 + 10 * kH + 30 * kM, true, "USD", "high"}};
  const store::TradeFrame pair = frame_of_rows({
      {"A", "EURUSD", "buy", kFeb5, kFeb5 + 2 * kH, 100, 1.0, 1.1, 1.101},
      {"B", "EURUSD", "buy", kFeb5 + kH, kFeb5 + 3 * kH, -50, 0.5, 1.2, 1.199},
  });
  // Only the leverage differs from the default settings, so the same pair of positions peaks at
  // 17% in one case and 170% in the other, reaching both the good and the bad verdict.
  MarginSettings tight;
  tight.leverage = 10.0;
  const Json summary = period_summary(d, {"this_week", 30});
  const Json target = monthly_target_eta(d, 1000.0);
  const std::vector<NoteCase> cases = {
      {"summary headline",
       summary,
       "headline",
       "daily.summary.headline",
       {{"net_signed", 85.0}, {"count", 2}, {"wins", 2}, {"losses", 0}, {"win_rate_pct", 100.0}},
       ""},
      {"today's summary",
       period_summary(d, {"today", 30}),
       "headline",
       "daily.summary.headline",
       {{"count", 1}},
       ""},
      {"summary without trades", period_summary(DailyFrame{frame, {}, kNow + 20 * kD}, {}),
       "headline", "daily.summary.headline_none", Json::object(), ""},
      {"last n days",
       period_summary(d, {"custom", 30})["period"],
       "label",
       "daily.summary.label_last_days",
       {{"n", 30}},
       ""},
      {"whipsaw",
       whipsaw_detect(d, 60.0),
       "verdict",
       "daily.whipsaw.losing",
       {{"count", 1}, {"losing", 1}, {"total_signed", -80.0}},
       kBad},
      {"no whipsaw",
       whipsaw_detect(d, 9.0),
       "verdict",
       "daily.whipsaw.none",
       {{"minutes", 9.0}},
       kGood},
      {"cooling",
       cooling_period(d),
       "verdict",
       "daily.cooling.revenge",
       {{"revenge_pct", 0.0}, {"calm_pct", 80.0}},
       kBad},
      {"cooling advice", cooling_period(d), "advice", "daily.cooling.revenge_advice",
       Json::object(), ""},
      {"weekend",
       overnight_weekend(d),
       "verdict",
       "daily.overnight.weekend_weak",
       {{"count", 2}, {"weekend_signed", -20.0}},
       kBad},
      {"top and worst",
       top_worst_trades(d, 2),
       "verdict",
       "daily.top_worst.spread",
       {{"top", 2}, {"worst", 2}, {"worst_share", 75.0}},
       ""},
      {"holding",
       holding_time_split(d, 5),
       "verdict",
       "daily.holding.balanced",
       {{"ratio", 824.25 / 1425.0}},
       kGood},
      {"target behind",
       target,
       "verdict",
       "daily.target.behind",
       {{"remaining_money", 1045.0}, {"required_signed", 1045.0 / 8}, {"pace_signed", -9.0}},
       kBad},
      {"exits",
       exit_reason_breakdown(d, reasons),
       "verdict",
       "daily.exit.spread",
       {{"tp", 2}, {"sl", 2}, {"manual", 4}, {"unknown", 0}},
       ""},
      {"exit label", exit_reason_breakdown(d, reasons)["categories"][0], "label",
       "daily.exit.label_tp", Json::object(), ""},
      {"entry",
       entry_price_percentile(d),
       "verdict",
       "daily.entry.chasing",
       {{"short_pct", 100.0}},
       kBad},
      {"entry bin", entry_price_percentile(d)["bins"][4], "label", "daily.entry.bin_high",
       Json::object(), ""},
      {"lots",
       lot_pnl_scatter(d, 10),
       "verdict",
       "daily.lot.heavy_losing",
       {{"threshold_lots", 0.325}, {"heavy_signed", -75.0}},
       kBad},
      {"holidays",
       holiday_performance(d, built_in_holidays(2024, 2024)),
       "verdict",
       "daily.holiday.some",
       {{"on", 1}, {"around", 1}, {"holiday_pct", 100.0}},
       ""},
      {"margin low",
       margin_timeline(DailyFrame{pair, {}, kNow}, {}),
       "verdict",
       "daily.margin.low",
       {{"peak_pct", 17.0}, {"leverage", 100.0}},
       kGood},
      {"margin high",
       margin_timeline(DailyFrame{pair, {}, kNow}, tight),
       "verdict",
       "daily.margin.high",
       {{"peak_pct", 170.0}, {"leverage", 10.0}},
       kBad},
      {"events",
       economic_event_impact(d, events, 60),
       "verdict",
       "daily.events.high_drop",
       {{"minutes", 60}, {"high_pct", 0.0}, {"base_pct", 80.0}},
       kBad},
      {"events advice",
       economic_event_impact(d, events, 60),
       "advice",
       "daily.events.high_drop_advice",
       {{"minutes", 60}},
       ""},
      {"untimed events",
       economic_event_impact(d, {{2, "CPI", "2024-02-06", 0, false, "", "high"}}, 60), "reason",
       "daily.events.untimed", Json::object(), ""},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = c.key;
    ASSERT_TRUE(c.result.contains(key + "_code")) << c.result.dump();
    const Json& coded = c.result[key + "_code"];
    EXPECT_EQ(coded["code"], c.code);
    for (const auto& [name, value] : c.figures.items()) {
      ASSERT_TRUE(coded["params"].contains(name)) << name << " in " << coded.dump();
      // Figures written as decimals allow for rounding, while counts must match exactly. Write a
      // new expected figure with a decimal point if it comes from a division.
      if (value.is_number_float())
        EXPECT_NEAR(coded["params"][name].get<double>(), value.get<double>(), 1e-9) << name;
      else
        EXPECT_EQ(coded["params"][name], value) << name;
    }
    const std::string text = c.result[key];
    EXPECT_TRUE(chinese(text)) << text;
    // A neutral case has an empty marker, which equals neither constant, so its text must start
    // with neither mark.
    const bool bad = text.starts_with(kBad), good = text.starts_with(kGood);
    EXPECT_EQ(bad, c.marker == kBad) << text;
    EXPECT_EQ(good, c.marker == kGood) << text;
    // A verdict's tone goes beside its code and agrees with the text's marker; an advice or a
    // label has none.
    EXPECT_EQ(coded.contains("tone"), key != "advice" && key != "label") << coded.dump();
    // Neutral headlines, verdicts and reasons must also have a tone, but its value is checked just
    // for texts marked bad or good.
    if (bad) EXPECT_EQ(coded.value("tone", ""), "bad") << coded.dump();
    if (good) EXPECT_EQ(coded.value("tone", ""), "good") << coded.dump();
  }
  // A verdict without advice has an empty text and no code.
  const Json holding = holding_time_split(d, 5);
  EXPECT_EQ(holding["advice"], "");
  EXPECT_TRUE(holding["advice_code"].is_null());
  // Highlights go out as texts and, index by index, as their codes.
  const Json month = period_summary(d, {"this_month", 30});
  // The two lists are read in parallel, so a highlight added to one without the other breaks the
  // pairing.
  ASSERT_EQ(month["highlights"].size(), month["highlight_codes"].size());
  EXPECT_EQ(month["highlight_codes"][0]["code"], "daily.summary.highlight_green_days");
  EXPECT_EQ(month["highlight_codes"][1]["code"], "daily.summary.highlight_dip");
  EXPECT_DOUBLE_EQ(month["highlight_codes"][1]["params"]["dip_money"].get<double>(), 130.0);
  EXPECT_EQ(month["highlights"][1], "期内最深回撤：$130.00。");
  EXPECT_EQ(summary["period"]["timezone_code"]["code"], "daily.timezone.one");
  EXPECT_EQ(summary["period"]["timezone"], "UTC");
}

// Many trades with repeated results and streaks of repeated lengths: the listed best and worst
// trades and the longest streaks of each type are the ones a full sort of every trade and every
// streak picks (earlier first among equals), whatever the number of trades.
TEST(DailyLeaders, ListsMatchAFullSortOverManyTrades) {
  std::vector<Row> rows;
  std::vector<double> pnl;
  std::uint32_t state = 7;
  for (int i = 0; i < 900; ++i) {
    // Unsigned arithmetic wraps by definition, so the fixed seed yields the same 900 results on
    // every platform.
    state = state * 1103515245u + 12345u;
    const int draw = static_cast<int>((state >> 16) % 9);
    // Results from a few repeated values, a flat one among them.
    const double p = draw == 0 ? 0.0 : (draw % 2 == 0 ? 1.0 : -1.0) * (5.0 * (draw % 4 + 1));
    pnl.push_back(p);
  }
  std::vector<std::string> tickets;
  // All tickets are stored before any row takes a c_str pointer. Growing the vector moves its
  // strings and could leave earlier pointers dangling, so the two loops must not be merged.
  for (std::size_t i = 0; i < pnl.size(); ++i) tickets.push_back("L" + std::to_string(i));
  for (std::size_t i = 0; i < pnl.size(); ++i) {
    // Closes are an hour apart and rise with the index, so sorting by close changes nothing and
    // index i means the same trade in pnl, tickets and the frame. They run about 37 days, past
    // kNow, and the expected lists include them all.
    const std::int64_t close = kFeb5 + static_cast<std::int64_t>(i) * kH;
    rows.push_back(
        {tickets[i].c_str(), "EURUSD", "buy", close - 10 * kM, close, pnl[i], 0.1, 1.1, 1.1});
  }
  const store::TradeFrame frame = frame_of_rows(rows);
  const DailyFrame d{frame, {}, kNow};

  for (const std::int64_t n : {1, 7, 100}) {
    // The reference answer sorts every index. A stable sort keeps the earlier trade first among
    // equal results, which is the tie rule being checked.
    std::vector<std::size_t> order(pnl.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pnl[a] > pnl[b]; });
    std::vector<std::string> top, worst;
    for (std::size_t i : order)
      if (pnl[i] > 0 && top.size() < static_cast<std::size_t>(n)) top.push_back(tickets[i]);
    // This sorts the already reordered indices, yet equal results are still in time order from the
    // first stable sort, so the tie rule holds for the losers too.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return pnl[a] < pnl[b]; });
    for (std::size_t i : order)
      if (pnl[i] < 0 && worst.size() < static_cast<std::size_t>(n)) worst.push_back(tickets[i]);
    const Json r = top_worst_trades(d, n);
    std::vector<std::string> got_top, got_worst;
    for (const auto& t : r["top_winners"]) got_top.push_back(t["ticket"]);
    for (const auto& t : r["worst_losers"]) got_worst.push_back(t["ticket"]);
    EXPECT_EQ(got_top, top) << n;
    EXPECT_EQ(got_worst, worst) << n;
  }

  // Every streak in close order, then the 20 longest of each type listed in time order.
  struct Run {
    int sign;
    std::size_t first;
    std::int64_t length;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < pnl.size(); ++i) {
    const int s = pnl[i] > 0 ? 1 : (pnl[i] < 0 ? -1 : 0);
    if (s == 0) continue;
    // A flat trade adds no run but leaves a gap in the indices, so the adjacency check ends the
    // streak: +5, 0, +5 makes two streaks of one and not a streak of two.
    if (!runs.empty() && runs.back().sign == s && runs.back().first + runs.back().length == i)
      ++runs.back().length;
    else
      runs.push_back({s, i, 1});
  }
  std::vector<std::size_t> kept;
  for (int sign : {1, -1}) {
    std::vector<std::size_t> of_type;
    for (std::size_t k = 0; k < runs.size(); ++k)
      if (runs[k].sign == sign) of_type.push_back(k);
    std::stable_sort(of_type.begin(), of_type.end(),
                     [&](std::size_t a, std::size_t b) { return runs[a].length > runs[b].length; });
    // The cut is made for wins and losses separately, after a stable sort by length, so among
    // equally long streaks the earlier ones stay.
    if (of_type.size() > 20) of_type.resize(20);
    kept.insert(kept.end(), of_type.begin(), of_type.end());
  }
  // The indices of runs rise with time, so sorting them merges the wins and losses back into time
  // order.
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected;
  for (std::size_t k : kept)
    expected.push_back(std::string(runs[k].sign > 0 ? "win " : "loss ") +
                       std::to_string(runs[k].length) + " " +
                       format_day(epoch_day(frame.close_time[runs[k].first])));
  const Json r = streak_timeline(d, 50);
  std::vector<std::string> listed;
  for (const auto& s : r["streaks"])
    listed.push_back(s["type"].get<std::string>() + " " + std::to_string(s["length"].get<int>()) +
                     " " + s["start_date"].get<std::string>());
  EXPECT_EQ(listed, expected);
  // The count covers all streaks, not just the 20 of each type that are listed.
  EXPECT_EQ(r["n_streaks"], runs.size());
  ASSERT_EQ(r["timeline"].size(), 50u);
  // The recent rows' places in their streaks, counted from each streak's start.
  for (std::size_t j = 0; j < 50; ++j) {
    const std::size_t i = pnl.size() - 50 + j;
    // A flat trade belongs to no run and keeps place 0. The first row shown may lie in the middle
    // of a streak, and its place must still count from the streak's true start before the 50 rows.
    std::int64_t place = 0;
    for (const Run& run : runs)
      if (i >= run.first && i < run.first + run.length)
        place = static_cast<std::int64_t>(i - run.first) + 1;
    EXPECT_EQ(r["timeline"][j]["streak_index"], place) << i;
  }
}

}  // namespace
}  // namespace kovra::engine::analysis::daily
