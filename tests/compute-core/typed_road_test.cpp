// The typed entry points give the very bytes the JSON methods give on the same inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kovra/basic_request.hpp"
#include "kovra/compounding_request.hpp"
#include "kovra/compute_core.hpp"
#include "kovra/distribution_request.hpp"
#include "kovra/monthly_request.hpp"
#include "kovra/portfolio_master_request.hpp"
#include "kovra/risk_metrics_request.hpp"
#include "kovra/sessions_request.hpp"
#include "kovra/timestamps.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
constexpr std::int64_t kStart = 1704067200;  // 2024-01-01T00:00:00Z
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Folds a success and a failure into one string, so a single EXPECT_EQ covers both outcomes.
// nlohmann::json keeps object keys sorted, so the order in which a road fills its members does not
// show in the text.
std::string dumped(const JsonResult& r) {
  return r ? r.value().dump() : "error: " + r.error().message;
}

// An empty answer from dispatch_method becomes "declined", which is neither JSON text nor an
// "error: " line. A method name the dispatcher does not take up therefore cannot match a typed
// result by accident.
std::string dumped_dispatch(std::string_view method, const Json& params) {
  auto out = dispatch_method(method, params);
  if (!out) return "declined";
  return dumped(*out);
}

// A number as the JSON form carries it: NaN as null.
Json number(double x) { return std::isnan(x) ? Json(nullptr) : Json(x); }

// Starting from Json::array() makes an empty series come out as [] and not as null. An infinity
// stays a floating-point value here, because the params are handed over in memory and not as text;
// only NaN turns into null.
Json numbers(std::span<const double> v) {
  Json out = Json::array();
  for (double x : v) out.push_back(number(x));
  return out;
}

// Seconds go out as text through format_epoch_seconds, so the JSON road has to parse them back
// while the typed road reads the integers directly.
Json times(std::span<const std::int64_t> v) {
  Json out = Json::array();
  for (std::int64_t s : v) out.push_back(format_epoch_seconds(s));
  return out;
}

// Profits with wins, losses, breakevens (of both signs) and long runs.
std::vector<double> profits_of(std::size_t n) {
  std::vector<double> p(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The size runs from 12.5 to 78.2, since i * 37 % 91 lies between 0 and 90. For i = 5 it is
    // 185 % 91 = 3, which gives 12.5 + 2.19 = 14.69.
    const double x = 12.5 + static_cast<double>(i * 37 % 91) * 0.73;
    // Multiples of 11 are breakevens, 0.0 for even multiples and -0.0 for odd ones. Otherwise the
    // sign goes in blocks of five within each fifteen: trades 5 to 9 lose, so trade 5 is -14.69,
    // and trades 10 to 14 win again apart from the -0.0 at 11.
    p[i] = i % 11 == 0 ? (i % 22 == 0 ? 0.0 : -0.0) : ((i / 5) % 3 == 1 ? -x : x);
  }
  return p;
}

// ---- basic.compute_metrics ----

Json events_json(const basic::EventLists& ev, std::string_view kind) {
  // Builds one object per event from parallel columns, indexed by the length of time, so amount
  // must be at least as long. Amounts skip number(), so an infinite one reaches the method as it
  // is.
  Json out = Json::array();
  for (std::size_t i = 0; i < ev.time.size(); ++i) {
    Json e{{"time", format_epoch_seconds(ev.time[i])}, {"amount", ev.amount[i]}, {"kind", kind}};
    // An empty ticket or account column means the key is left out of each event. That is the JSON
    // counterpart of the typed form's empty vector, and the "empty text columns" case depends on
    // it.
    if (!ev.ticket.empty()) e["ticket"] = ev.ticket[i];
    if (!ev.account_id.empty()) e["account_id"] = ev.account_id[i];
    out.push_back(std::move(e));
  }
  return out;
}

// An unset optional column leaves its key out instead of sending null, so both roads see the same
// set of inputs. A new optional in basic::Columns needs a line here, or the JSON side would run
// without it.
Json basic_params(const basic::Columns& c) {
  Json p{{"profits", numbers(c.profits)}, {"initial_balance", c.initial_balance}};
  if (c.close_times) p["close_times"] = times(*c.close_times);
  if (c.open_times) p["open_times"] = times(*c.open_times);
  if (c.duration_secs) p["duration_secs"] = numbers(*c.duration_secs);
  if (c.r_multiples) p["r_multiples"] = numbers(*c.r_multiples);
  if (c.trade_events) p["trade_events"] = events_json(*c.trade_events, "trade");
  if (c.cash_flow_events) p["cash_flow_events"] = events_json(*c.cash_flow_events, "cash_flow");
  if (c.report_summaries) p["report_summaries"] = *c.report_summaries;
  return p;
}

// n trades over about n / 3 days; with events, tickets out of byte order on equal times, two
// accounts and a few cash flows, one of them between trades.
basic::Columns basic_columns(std::size_t n, bool with_events) {
  // With events, n must be at least 1, because the second cash flow takes its time from close[n /
  // 2]. Without events n may be zero.
  basic::Columns c;
  c.profits = profits_of(n);
  c.initial_balance = 5000.0;
  auto& close = c.close_times.emplace();
  auto& open = c.open_times.emplace();
  auto& durations = c.duration_secs.emplace();
  auto& r = c.r_multiples.emplace();
  for (std::size_t i = 0; i < n; ++i) {
    const auto day = static_cast<std::int64_t>(i / 3);
    // Three trades share a day: the first two close at 09:10:00 and the third at 09:00:00. This
    // gives both equal close times and a step backwards within the day, so the input is not sorted
    // by time.
    close.push_back(kStart + day * 86400 + 9 * 3600 + (i % 3 == 2 ? 0 : 600));
    // Trade 0 has no known open. The others open 3 hours and 17 seconds before the close, a
    // duration of 10817 seconds.
    open.push_back(i == 0 ? basic::kNoTime : close.back() - 3 * 3600 - 17);
    durations.push_back(static_cast<double>(close.back() - open.back()));
    // Trades 1, 5, 9 and so on have no R multiple; numbers() sends these as null while the typed
    // column holds NaN.
    r.push_back(i % 4 == 1 ? kNaN : c.profits[i] / 25.0);
  }
  if (with_events) {
    auto& t = c.trade_events.emplace();
    // The trade events repeat the close times and profits one for one, so their count equals the
    // trade count. The "event count" failure case breaks this match.
    t.time = close;
    t.amount = c.profits;
    for (std::size_t i = 0; i < n; ++i) {
      // Ticket numbers fall as i grows. Trades 3 and 4 close at the same second with tickets
      // "99979" and "99972", so ordering by ticket text differs from input order.
      t.ticket.push_back(std::to_string(100000 - i * 7));
      t.account_id.push_back(i % 2 == 0 ? "acc-a" : "acc-b");
    }
    auto& f = c.cash_flow_events.emplace();
    // The flows fall one day before the first trading day, exactly on a trade's close, and 40 days
    // after the start. The middle one forces a choice of order between a trade and a flow at the
    // same second.
    f.time = {kStart - 86400, close[n / 2], kStart + 40 * 86400};
    f.amount = {5000.0, 1500.0, -800.0};
    f.account_id = {"acc-a", "acc-b", "acc-a"};
    f.ticket = {"", "", ""};
  }
  return c;
}

// Compares the typed result with the dispatched one for the same columns, errors included. The
// label tells which case failed, as many calls share these lines.
void expect_basic_roads_agree(const basic::Columns& c, const std::string& label) {
  EXPECT_EQ(dumped(basic::compute_metrics(c)),
            dumped_dispatch("basic.compute_metrics", basic_params(c)))
      << label;
}

// Moves from no data at all through single trades and partial columns to a large set. Each case
// agrees or fails by itself, since EXPECT_EQ does not stop the test.
TEST(TypedRoad, BasicMetricsEqualsTheJsonMethod) {
  expect_basic_roads_agree(basic::Columns{}, "empty");
  {
    basic::Columns c;
    // A lone -0.0 checks that the sign of zero is treated alike on both roads. No time column is
    // set, so the JSON params hold just the profits and the balance.
    c.profits = {-0.0};
    expect_basic_roads_agree(c, "one breakeven trade, no times");
  }
  expect_basic_roads_agree(basic_columns(1, true), "one trade");
  expect_basic_roads_agree(basic_columns(40, false), "series only");
  expect_basic_roads_agree(basic_columns(40, true), "with events");
  {
    // Starts from a valid set of 60 trades and disturbs it in memory before the JSON params are
    // built, so both roads see the same disorder.
    basic::Columns c = basic_columns(60, true);
    // Events out of order, a close without a known time, an unknown open.
    std::swap(c.trade_events->time[3], c.trade_events->time[30]);
    (*c.close_times)[7] = basic::kNoTime;
    (*c.open_times)[8] = basic::kNoTime;
    // The summaries are already a Json value and pass unchanged into both forms.
    c.report_summaries = Json::array({Json{{"report_type", "MT5 report"},
                                           {"report_metrics", {{"sharpe_ratio", 1.25}}},
                                           {"initial_balance", 5000}}});
    expect_basic_roads_agree(c, "unordered events and missing times");
  }
  {
    // Cleared text columns differ from columns of empty strings: here events_json leaves the keys
    // out, whereas basic_columns otherwise sends a ticket member with each cash flow.
    basic::Columns c = basic_columns(30, true);
    c.trade_events->ticket.clear();
    c.cash_flow_events->account_id.clear();
    c.cash_flow_events->ticket.clear();
    expect_basic_roads_agree(c, "empty text columns");
  }
  // Past the sizes where the core works side by side and reduces the curves to 2000 points.
  expect_basic_roads_agree(basic_columns(30000, true), "large");
}

TEST(TypedRoad, BasicMetricsFailsAsTheJsonMethodDoes) {
  // Each entry pairs a label with a function that breaks one rule of an otherwise valid set. The
  // open time -62135596801 is one second before 0001-01-01T00:00:00Z, and "event count" leaves
  // three trade events for twenty trades.
  std::vector<std::pair<std::string, std::function<void(basic::Columns&)>>> cases = {
      {"profit not finite", [](basic::Columns& c) { c.profits[2] = kNaN; }},
      {"balance", [](basic::Columns& c) { c.initial_balance = 0.5; }},
      {"close time length", [](basic::Columns& c) { c.close_times->pop_back(); }},
      {"open time before year 1", [](basic::Columns& c) { (*c.open_times)[4] = -62135596801; }},
      {"event amount", [](basic::Columns& c) { c.trade_events->amount[5] = INFINITY; }},
      {"ticket too long",
       [](basic::Columns& c) { c.trade_events->ticket[6] = std::string(257, 'x'); }},
      {"flow account too long",
       [](basic::Columns& c) { c.cash_flow_events->account_id[1] = std::string(300, 'y'); }},
      {"event count", [](basic::Columns& c) { c.trade_events = c.cash_flow_events; }},
      {"span of close days",
       [](basic::Columns& c) { c.close_times->back() = kStart + 40000LL * 86400; }},
  };
  // The columns are built afresh for each case, so one fault never carries over into the next and
  // the reported error belongs to its label.
  for (auto& [label, spoil] : cases) {
    basic::Columns c = basic_columns(20, true);
    spoil(c);
    const std::string typed = dumped(basic::compute_metrics(c));
    // Equality alone would also hold if both roads accepted the input, so the error prefix is
    // checked first.
    EXPECT_TRUE(typed.starts_with("error: ")) << label;
    EXPECT_EQ(typed, dumped_dispatch("basic.compute_metrics", basic_params(c))) << label;
  }
}

TEST(TypedRoad, BasicMetricsTakesMoreTradesThanTheJsonLimit) {
  // basic_columns puts three trades on a day, which would spread 260000 trades over more than
  // 86000 days. The failure cases above expect an error for a close 40000 days out, hence the new
  // times.
  basic::Columns c = basic_columns(260000, false);
  // One close every ten minutes keeps the history within the span the calendar allows.
  for (std::size_t i = 0; i < c.profits.size(); ++i) {
    (*c.close_times)[i] = kStart + static_cast<std::int64_t>(i) * 600;
    (*c.open_times)[i] = (*c.close_times)[i] - 3600;
  }
  // At 600 seconds apart the closes span about 1805 days. The ASSERT ends the test on an error, so
  // value() below is read only after success.
  auto typed = basic::compute_metrics(c);
  ASSERT_TRUE(typed) << typed.error().message;
  EXPECT_EQ(typed.value()["trade_count"], 260000);
  // The same columns sent as JSON are refused with the message that profits allows at most 250000
  // items. The bound belongs to the JSON form and not to the calculation.
  EXPECT_EQ(dumped_dispatch("basic.compute_metrics", basic_params(c)),
            "error: profits 最多允许 250000 项");
}

// ---- distribution.compute ----

TEST(TypedRoad, DistributionEqualsTheJsonMethod) {
  // The length 30011 is not a multiple of 11, 15 or 22, so the pattern of profits_of breaks off
  // partway through its cycle.
  const std::vector<double> large = profits_of(30011);
  std::vector<double> zeros(200, 0.0);
  for (std::size_t i = 0; i < zeros.size(); i += 3) zeros[i] = -0.0;
  // Index 17 held a positive zero, as 17 is not a multiple of 3. The one nonzero value gives the
  // range a width, while the other 199 values are zeros of both signs.
  zeros[17] = 4.0;
  // The cases cover too few values, no spread, and values that are not finite. On the JSON side
  // NaN becomes null but the infinities stay numbers, so the two kinds reach the method by
  // different routes.
  const std::vector<std::pair<std::string, std::vector<double>>> cases = {
      {"empty", {}},
      {"one", {3.5}},
      {"two", {2.0, -1.0}},
      {"with NaN", {1.0, kNaN, 3.0, 4.0, 5.0}},
      {"equal values", std::vector<double>(50, 7.25)},
      {"signed zeros", zeros},
      {"with infinity", {1.0, INFINITY, -2.0, 3.0, -INFINITY, 0.5}},
      {"large", large},
  };
  for (const auto& [label, values] : cases) {
    // Each of the eight value sets runs with three bin counts, 24 comparisons in all. A single bin
    // is the edge where the whole range shares one bucket.
    for (std::int64_t bins : {50, 1, 7}) {
      distribution::Request r{values, "r_multiple", bins};
      Json params{{"values", numbers(values)}, {"by", "r_multiple"}, {"bins", bins}};
      EXPECT_EQ(dumped(distribution::compute(r)), dumped_dispatch("distribution.compute", params))
          << label << " bins " << bins;
    }
  }
  // The typed request names "profit" while the JSON params leave "by" out, and the two texts must
  // still be equal at a bin count of 1000001.
  distribution::Request too_many{large, "profit", 1000001};
  EXPECT_EQ(
      dumped(distribution::compute(too_many)),
      dumped_dispatch("distribution.compute", Json{{"values", numbers(large)}, {"bins", 1000001}}));
}

// ---- risk_metrics.compute ----

struct RiskCase {
  std::vector<double> profits, r_multiple, daily;
  std::vector<std::int64_t> close_ns;
  // These flags decide whether r_multiple and close_ns are sent at all. An unsent series is not
  // the same as an empty one: the typed member stays unset and the JSON key is missing.
  bool with_r = true, with_times = true;
  double initial = 10000, years = 1.5, risk_free = 0.02;
};

// Shared by the full calculation and the sequence one, so both are fed from a single mapping.
// risk_json must follow the same two flags, or the roads would be given different inputs.
risk_metrics::Request risk_request_of(const RiskCase& c) {
  risk_metrics::Request r;
  r.profit_net = c.profits;
  r.initial_balance = c.initial;
  r.daily_returns = c.daily;
  r.elapsed_years = c.years;
  r.risk_free_rate = c.risk_free;
  if (c.with_r) r.r_multiple = c.r_multiple;
  if (c.with_times) r.close_ns = c.close_ns;
  return r;
}

std::string risk_typed(const RiskCase& c) {
  return dumped(risk_metrics::compute(risk_request_of(c)));
}

// The sequence members alone: the full result's "sqn" and "z_score", or its error.
std::pair<std::string, std::string> risk_sequence_and_full(const RiskCase& c) {
  // One request serves both calls, so a difference can come only from the calculations themselves.
  const risk_metrics::Request r = risk_request_of(c);
  JsonResult full = risk_metrics::compute(r);
  // Cuts a successful full result down to the two members that compute_sequence gives. An error is
  // left as it is, so the sequence call must also fail with the same message. The new object is
  // complete before the assignment replaces the value it was read from.
  if (full) full = Json{{"sqn", full.value()["sqn"]}, {"z_score", full.value()["z_score"]}};
  return {dumped(risk_metrics::compute_sequence(r)), dumped(full)};
}

// Close times go out as integer nanoseconds and not as text, unlike in basic_params. NaN profits
// become null through numbers().
std::string risk_json(const RiskCase& c) {
  Json p{{"profit_net", numbers(c.profits)},
         {"initial_balance", c.initial},
         {"daily_returns", numbers(c.daily)},
         {"elapsed_years", c.years},
         {"risk_free_rate", c.risk_free}};
  if (c.with_r) p["r_multiple"] = numbers(c.r_multiple);
  if (c.with_times) p["close_ns"] = c.close_ns;
  return dumped_dispatch("risk_metrics.compute", p);
}

// n must be at least 1: the daily loop runs at least twice and takes d % n. The empty case
// therefore uses a plain RiskCase{}.
RiskCase risk_case(std::size_t n) {
  RiskCase c;
  c.profits = profits_of(n);
  for (std::size_t i = 0; i < n; ++i) {
    c.r_multiple.push_back(i % 6 == 2 ? kNaN : c.profits[i] / 20.0);
    // Trades lie 3700 seconds apart, so the times strictly rise. Even at 20000 trades the product
    // stays near 1.78e18, well within 64 bits.
    c.close_ns.push_back((kStart + static_cast<std::int64_t>(i) * 3700) * 1000000000LL);
  }
  // Daily returns are profits over 10000, the default balance. Their count is n / 3 + 2, so 25
  // trades give 10 days and a single trade gives 2 days, both from profit 0.
  for (std::size_t d = 0; d < n / 3 + 2; ++d) c.daily.push_back(c.profits[d % n] / 10000.0);
  return c;
}

// Runs valid sets of several sizes, then sets of 50 trades with one fault each. The faults are
// made in RiskCase, before either form is built.
TEST(TypedRoad, RiskMetricsEqualsTheJsonMethod) {
  std::vector<std::pair<std::string, RiskCase>> cases = {
      {"empty", RiskCase{}},   {"one", risk_case(1)},       {"small", risk_case(25)},
      {"mid", risk_case(300)}, {"large", risk_case(20000)},
  };
  {
    RiskCase c = risk_case(120);
    // The vectors stay filled; turning the flags off is what keeps them out of both the request
    // and the params.
    c.with_r = false;
    c.with_times = false;
    cases.emplace_back("no optional series", c);
  }
  {
    RiskCase c = risk_case(50);
    c.profits[3] = kNaN;
    cases.emplace_back("profit not finite", c);
  }
  {
    RiskCase c = risk_case(50);
    // One nanosecond before its neighbour is the smallest step back that can break the time order.
    c.close_ns[9] = c.close_ns[8] - 1;
    cases.emplace_back("times out of order", c);
  }
  {
    RiskCase c = risk_case(50);
    // The lowest 64-bit value is how NumPy marks a missing datetime, so such a column can carry it
    // among real times.
    c.close_ns[4] = std::numeric_limits<std::int64_t>::min();
    cases.emplace_back("NaT", c);
  }
  {
    RiskCase c = risk_case(50);
    c.r_multiple.pop_back();
    cases.emplace_back("r length", c);
  }
  {
    RiskCase c = risk_case(50);
    c.years = 2000;
    cases.emplace_back("years out of range", c);
  }
  // Each case is checked twice: typed against JSON, then compute_sequence against the matching
  // members of the full result. The failing inputs go through both checks too.
  for (const auto& [label, c] : cases) {
    EXPECT_EQ(risk_typed(c), risk_json(c)) << label;
    const auto [sequence, full] = risk_sequence_and_full(c);
    EXPECT_EQ(sequence, full) << label;
  }
}

// ---- sessions.compute and monthly_returns.compute ----

struct SessionsCase {
  std::vector<double> profits;
  std::vector<std::int64_t> weekday, hour;
  std::vector<std::string> names;  // the entry sessions as the JSON form sends them
};

SessionsCase sessions_case(std::size_t n) {
  static const char* const kNames[] = {"asia", "london",    "overlap_lon_ny",
                                       "ny",   "off_hours", "new_york"};
  SessionsCase c;
  c.profits = profits_of(n);
  for (std::size_t i = 0; i < n; ++i) {
    c.weekday.push_back(static_cast<std::int64_t>(i % 7));
    // 5 and 24 share no factor, so any 24 trades in a row touch every hour once.
    c.hour.push_back(static_cast<std::int64_t>(i * 5 % 24));
    // i * 7 % 6 equals i % 6, so the six names take turns. Each trade with i % 6 == 5 gets
    // "new_york", which the length test further down counts as belonging to no session of the
    // result.
    c.names.emplace_back(kNames[i * 7 % 6]);
  }
  return c;
}

// The typed form takes session codes where the JSON form takes names. Translating with session_of
// puts that mapping under test too, and an added name lengthens the codes as well.
std::string sessions_typed(const SessionsCase& c) {
  std::vector<sessions::Session> codes;
  for (const auto& name : c.names) codes.push_back(sessions::session_of(name));
  return dumped(sessions::compute({c.profits, c.weekday, c.hour, codes}));
}

std::string sessions_json(const SessionsCase& c) {
  return dumped_dispatch("sessions.compute", Json{{"profit_net", numbers(c.profits)},
                                                  {"weekday", c.weekday},
                                                  {"hour", c.hour},
                                                  {"entry_session", c.names}});
}

// Holds the periods in both forms: month_period and week_period go only to the JSON road,
// week_monday only to the typed one. A change to one form has to be made in the other, as the
// swaps in the period test do.
struct MonthlyCase {
  std::vector<double> profits;
  std::vector<std::int64_t> year, month;
  std::vector<std::string> month_period, week_period;  // the labels the JSON form adds
  double initial_balance = 10000;
  std::int64_t max_lag = 3;
  std::vector<std::int64_t> week_monday;  // the weeks of week_period as the typed form has them
};

// "YYYY-MM-DD" of an epoch day.
std::string day_text(std::int64_t day) { return format_epoch_seconds(day * 86400).substr(0, 10); }

MonthlyCase monthly_case(std::size_t n) {
  MonthlyCase c;
  c.profits = profits_of(n);
  for (std::size_t i = 0; i < n; ++i) {
    // 900 trades share a month and 10800 a year. Trade 9900 is in month 12 of 2024, and trade
    // 10800 wraps to month 1 of 2025.
    const auto month = static_cast<std::int64_t>(1 + i / 900 % 12);
    c.year.push_back(2024 + static_cast<std::int64_t>(i / 10800));
    c.month.push_back(month);
    // A label such as "2024-01" takes seven characters and the terminator, so sixteen bytes leave
    // room. The casts match %lld on platforms where int64_t is a long.
    char period[16];
    std::snprintf(period, sizeof period, "%04lld-%02lld", static_cast<long long>(c.year.back()),
                  static_cast<long long>(month));
    c.month_period.emplace_back(period);
    // Weeks of 300 trades from Monday 2024-01-01, some reaching into the next month's trades.
    const std::int64_t monday =
        days_from_civil(2024, 1, 1) + 7 * static_cast<std::int64_t>(i / 300);
    c.week_monday.push_back(monday);
    // A week is written as Monday, slash, Sunday: "2024-01-01/2024-01-07" for the first 300
    // trades. Week and month advance separately, so trade 900 has month "2024-02" but the week
    // starting 2024-01-22.
    c.week_period.push_back(day_text(monday) + "/" + day_text(monday + 6));
  }
  return c;
}

using MonthlyEntry = JsonResult (*)(const monthly::Request&);

// No period labels are passed: the typed road derives them from year, month and the Mondays. The
// entry parameter lets one helper serve the four monthly calculations, which share a signature.
std::string monthly_typed(const MonthlyCase& c, MonthlyEntry entry = &monthly::compute_returns) {
  return dumped(entry({c.profits, c.year, c.month, c.initial_balance, c.max_lag, c.week_monday}));
}

// Sends the ready-made labels and leaves the Mondays out, so equality with monthly_typed also
// proves the derived labels.
std::string monthly_json(const MonthlyCase& c, const char* method = "monthly_returns.compute") {
  return dumped_dispatch(method, Json{{"profit_net", numbers(c.profits)},
                                      {"year", c.year},
                                      {"month", c.month},
                                      {"month_period", c.month_period},
                                      {"week_period", c.week_period},
                                      {"initial_balance", c.initial_balance},
                                      {"max_lag", c.max_lag}});
}

TEST(TypedRoad, SessionsEqualsTheJsonMethod) {
  std::vector<std::pair<std::string, SessionsCase>> cases = {
      {"empty", SessionsCase{}}, {"few", sessions_case(5)}, {"many", sessions_case(30000)}};
  // Each change is applied to a fresh set of 40 trades and then stored, so the faults stay apart.
  // Lengths are changed in one column at a time to test its check against profit_net.
  auto with = [&](const char* label, auto&& change) {
    SessionsCase c = sessions_case(40);
    change(c);
    cases.emplace_back(label, std::move(c));
  };
  with("profit not finite", [](SessionsCase& c) { c.profits[6] = kNaN; });
  with("weekday out of range", [](SessionsCase& c) { c.weekday[3] = 7; });
  with("hour out of range", [](SessionsCase& c) { c.hour[9] = -1; });
  with("hour length", [](SessionsCase& c) { c.hour.pop_back(); });
  with("session length", [](SessionsCase& c) { c.names.push_back("asia"); });
  for (const auto& [label, c] : cases) EXPECT_EQ(sessions_typed(c), sessions_json(c)) << label;
}

// The engine keeps its calendar columns narrow: read in any width, they give the same results as
// in 64 bits, out-of-range values included.
template <class Narrow>
std::vector<Narrow> narrowed(const std::vector<std::int64_t>& v) {
  // The iterator constructor converts element by element. The values used here fit the narrow
  // types, -1 and 13 included, so nothing is cut off on the way.
  return std::vector<Narrow>(v.begin(), v.end());
}

TEST(TypedRoad, NarrowCalendarColumnsReadAsWide) {
  SessionsCase s = sessions_case(3000);
  // A negative hour shows whether the sign survives the narrow read. Both widths must report the
  // same failure.
  s.hour[9] = -1;
  const auto weekday = narrowed<std::int8_t>(s.weekday);
  const auto hour = narrowed<std::int16_t>(s.hour);
  EXPECT_EQ(dumped(sessions::compute({s.profits, weekday, hour, std::nullopt})),
            dumped(sessions::compute({s.profits, s.weekday, s.hour, std::nullopt})));
  for (MonthlyCase m : {monthly_case(30000), monthly_case(40)}) {
    // Only the short case gets month 13, so the long one compares full results and the short one
    // error texts.
    if (m.profits.size() == 40) m.month[5] = 13;
    const auto year = narrowed<std::int32_t>(m.year);
    const auto month = narrowed<std::int8_t>(m.month);
    // Both the smallest and the widest monthly calculation read the narrow columns. monthly_typed
    // gives the 64-bit answer for the same case.
    for (MonthlyEntry entry : {&monthly::compute_returns, &monthly::compute_full}) {
      EXPECT_EQ(
          dumped(entry({m.profits, year, month, m.initial_balance, m.max_lag, m.week_monday})),
          monthly_typed(m, entry));
    }
  }
}

TEST(TypedRoad, MonthlyReturnsEqualsTheJsonMethod) {
  std::vector<std::pair<std::string, MonthlyCase>> cases = {
      {"empty", MonthlyCase{}}, {"few", monthly_case(5)}, {"many", monthly_case(30000)}};
  auto with = [&](const char* label, auto&& change) {
    MonthlyCase c = monthly_case(40);
    change(c);
    cases.emplace_back(label, std::move(c));
  };
  // From here each case breaks one input of a valid set of 40 trades: a value, a column length,
  // the balance or the lag.
  with("profit not finite", [](MonthlyCase& c) { c.profits[2] = kNaN; });
  with("month out of range", [](MonthlyCase& c) { c.month[5] = 13; });
  with("year length", [](MonthlyCase& c) { c.year.pop_back(); });
  with("balance out of range", [](MonthlyCase& c) { c.initial_balance = 0; });
  with("lag out of range", [](MonthlyCase& c) { c.max_lag = 0; });
  for (const auto& [label, c] : cases) EXPECT_EQ(monthly_typed(c), monthly_json(c)) << label;
}

// The autocorrelation, the frequency trend and the whole monthly view take their periods from
// the columns: the labels they give equal those the JSON form is sent.
TEST(TypedRoad, MonthlyPeriodMethodsEqualTheJsonMethods) {
  // The lines below change cases 3, 4 and 5 by position, so a new entry must go at the end or
  // those indexes must be moved.
  std::vector<std::pair<std::string, MonthlyCase>> cases = {
      {"empty", MonthlyCase{}},
      {"few months", monthly_case(5)},
      {"many months", monthly_case(30000)},
      {"one long lag", monthly_case(30000)},
      {"unordered", monthly_case(4000)},
      {"balance out of range", monthly_case(40)}};
  // 30000 trades at 900 a month fill 34 months, enough to leave pairs of months even at a lag of
  // 12.
  cases[3].second.max_lag = 12;
  std::reverse(cases[4].second.profits.begin(), cases[4].second.profits.end());
  // Trades 0 and 3999 trade places in each period column, putting month 5 first and month 1 last.
  // Year, month, Monday and both labels have to move together, or the two forms would describe
  // different periods.
  std::swap(cases[4].second.year[0], cases[4].second.year[3999]);
  std::swap(cases[4].second.month[0], cases[4].second.month[3999]);
  std::swap(cases[4].second.month_period[0], cases[4].second.month_period[3999]);
  std::swap(cases[4].second.week_monday[0], cases[4].second.week_monday[3999]);
  std::swap(cases[4].second.week_period[0], cases[4].second.week_period[3999]);
  cases[5].second.initial_balance = 0;
  // Pairs each dispatched name with its typed entry point; the loops below run all six cases
  // through each pair.
  const std::pair<const char*, MonthlyEntry> methods[] = {
      {"monthly_autocorr.compute", &monthly::compute_autocorr},
      {"frequency_trend.compute", &monthly::compute_frequency_trend},
      {"monthly_full.compute", &monthly::compute_full}};
  for (const auto& [method, entry] : methods) {
    for (const auto& [label, c] : cases) {
      EXPECT_EQ(monthly_typed(c, entry), monthly_json(c, method)) << method << " / " << label;
    }
  }
  // The weeks are the typed form's own input: one per trade, each a Monday.
  MonthlyCase short_weeks = monthly_case(40);
  // The JSON form has no week_monday member, so this fault has no counterpart there and the
  // message is checked against a fixed text.
  short_weeks.week_monday.pop_back();
  EXPECT_EQ(monthly_typed(short_weeks, &monthly::compute_frequency_trend),
            "error: week_monday 长度必须与 profit_net 一致");
  MonthlyCase tuesday = monthly_case(40);
  // Moves trade 7 from Monday 2024-01-01 to the Tuesday. The error must name index 7, the first
  // and only bad entry.
  tuesday.week_monday[7] += 1;
  EXPECT_EQ(monthly_typed(tuesday, &monthly::compute_full),
            "error: week_monday[7] 必须是 1 到 9999 年间的星期一");
}

// Beyond the JSON form's 250000 items the typed road still computes: every trade is counted once.
TEST(TypedRoad, SessionsAndMonthlyTakeAnyLength) {
  constexpr std::size_t n = 260000;
  const SessionsCase s = sessions_case(n);
  EXPECT_EQ(sessions_json(s), "error: profit_net 最多允许 250000 项");
  // A failed typed call would give an "error: " text that does not parse, so the test cannot go on
  // with a missing result.
  const Json sessions_out = Json::parse(sessions_typed(s));
  for (const char* key : {"by_weekday", "by_hour", "by_session"}) {
    std::size_t counted = 0;
    for (const Json& b : sessions_out[key]) counted += b["count"].get<std::size_t>();
    // One name in six is no session of the result.
    EXPECT_EQ(counted, std::string_view(key) == "by_session" ? n - n / 6 : n) << key;
  }

  const MonthlyCase m = monthly_case(n);
  EXPECT_EQ(monthly_json(m), "error: profit_net 最多允许 250000 项");
  const Json monthly_out = Json::parse(monthly_typed(m));
  double pnl = 0, expected = 0;
  for (const Json& y : monthly_out["matrix"]) pnl += y["year_pnl"].get<double>();
  for (double p : m.profits) expected += p;
  // The yearly sums add the profits in groups, so rounding may differ from one running total. The
  // tolerance grows with the size of the total.
  EXPECT_NEAR(pnl, expected, 1e-6 * (1 + std::fabs(expected)));
  // 24 full years hold 259200 trades and the last 800 open a 25th.
  EXPECT_EQ(monthly_out["years"].size(), n / 10800 + 1);
}

// ---- compounding.compute ----

struct CompoundingCase {
  std::vector<double> profits;
  // Unset lots select the run without lot sizes, tried by the "proportional" case; they are not
  // the same as a vector of zeros.
  std::optional<std::vector<double>> lots;
  std::vector<std::string> close_times;
  double risk_pct = 2.0, initial_balance = 10000.0;
};

std::string compounding_typed(const CompoundingCase& c) {
  compounding::Request r{.profit_net = c.profits,
                         .lots = std::nullopt,
                         .close_times = c.close_times,
                         .risk_pct = c.risk_pct,
                         .initial_balance = c.initial_balance};
  // The span looks into the case's own vector, so the case must outlive the compute call. The
  // reference parameter guarantees that here.
  if (c.lots) r.lots = std::span<const double>(*c.lots);
  return dumped(compounding::compute(r));
}

std::string compounding_json(const CompoundingCase& c) {
  Json p{{"profit_net", numbers(c.profits)},
         {"close_times", c.close_times},
         {"risk_pct", number(c.risk_pct)},
         {"initial_balance", number(c.initial_balance)}};
  if (c.lots) p["lots"] = numbers(*c.lots);
  return dumped_dispatch("compounding.compute", p);
}

TEST(TypedRoad, CompoundingEqualsTheJsonMethod) {
  auto sized = [](std::size_t n) {
    CompoundingCase c;
    c.profits = profits_of(n);
    c.lots.emplace();
    // Every seventh lot from index 3 is zero and the others run from 0.01 to 0.05, for example
    // 0.05 at index 4. The zeros try the case where a lot cannot serve as a divisor.
    for (std::size_t i = 0; i < n; ++i) c.lots->push_back(i % 7 == 3 ? 0.0 : 0.01 * (1 + i % 5));
    // Only half as many times as trades are given, 600 for 1201, so both roads must treat the
    // trades without a time alike.
    for (std::size_t i = 0; i < n / 2; ++i) c.close_times.push_back("t" + std::to_string(i));
    return c;
  };
  std::vector<std::pair<std::string, CompoundingCase>> cases = {
      {"empty", CompoundingCase{}}, {"sized", sized(1201)}, {"proportional", {profits_of(800)}}};
  auto with = [&](const char* label, auto&& change) {
    CompoundingCase c = sized(60);
    change(c);
    cases.emplace_back(label, std::move(c));
  };
  with("risk NaN", [](CompoundingCase& c) { c.risk_pct = kNaN; });
  with("balance NaN", [](CompoundingCase& c) { c.initial_balance = kNaN; });
  with("small balance", [](CompoundingCase& c) { c.initial_balance = 0.25; });
  with("profit NaN", [](CompoundingCase& c) { c.profits[10] = kNaN; });
  with("lot NaN", [](CompoundingCase& c) { (*c.lots)[4] = kNaN; });
  // One loss far larger than the balance of 10000 drives the account below zero in the middle of
  // the series.
  with("ruin", [](CompoundingCase& c) { c.profits[20] = -1e9; });
  with("lots short", [](CompoundingCase& c) { c.lots->resize(59); });
  for (const auto& [label, c] : cases) {
    EXPECT_EQ(compounding_typed(c), compounding_json(c)) << label;
  }
}

// ---- portfolio_master.search ----

struct PortfolioCase {
  std::vector<double> profits{1.0, 2.0};
  std::vector<std::string> ids;
  std::vector<std::vector<double>> rows;
  double initial_balance = 10000.0;
  std::optional<std::vector<double>> balances;
  std::optional<Json> stats;
  Json constraints = nullptr;
  std::optional<std::int64_t> k;
  std::int64_t seed = 42;
};

PortfolioCase portfolio_case(std::size_t n, std::size_t days) {
  PortfolioCase c;
  for (std::size_t a = 0; a < n; ++a) {
    c.ids.push_back("acct-" + std::to_string(a));
    std::vector<double> row(days);
    for (std::size_t t = 0; t < days; ++t) {
      // Each account has its own wave frequency through a + 2 and one of three drifts through a %
      // 3. The rows thus differ in risk and return yet stay the same on each run, within 0.0086 of
      // zero.
      row[t] = 0.0003 * static_cast<double>(a % 3) +
               0.008 * std::sin(0.21 * static_cast<double>((t + 3) * (a + 2)));
    }
    c.rows.push_back(std::move(row));
  }
  return c;
}

std::string portfolio_typed(const PortfolioCase& c) {
  // These are views of the case's rows, so the cells are not copied and c must live until the
  // search returns.
  std::vector<std::span<const double>> rows(c.rows.begin(), c.rows.end());
  portfolio_master::Request r;
  r.profit_net = c.profits;
  r.account_ids = c.ids;
  r.daily_returns_matrix = rows;
  r.initial_balance = c.initial_balance;
  if (c.balances) r.account_balances = *c.balances;
  r.account_stats = c.stats;
  r.constraints = c.constraints;
  r.k = c.k;
  r.seed = c.seed;
  return dumped(portfolio_master::search(r));
}

std::string portfolio_json(const PortfolioCase& c) {
  Json rows = Json::array();
  for (const auto& row : c.rows) rows.push_back(numbers(row));
  Json p{{"profit_net", numbers(c.profits)}, {"account_ids", c.ids},
         {"daily_returns_matrix", rows},     {"initial_balance", number(c.initial_balance)},
         {"constraints", c.constraints},     {"seed", c.seed}};
  if (c.balances) p["account_balances"] = numbers(*c.balances);
  if (c.stats) p["account_stats"] = *c.stats;
  if (c.k) p["k"] = *c.k;
  return dumped_dispatch("portfolio_master.search", p);
}

TEST(TypedRoad, PortfolioSearchEqualsTheJsonMethod) {
  std::vector<std::pair<std::string, PortfolioCase>> cases = {
      {"default", portfolio_case(6, 90)}, {"one account", portfolio_case(1, 5)}};
  auto with = [&](const char* label, auto&& change) {
    PortfolioCase c = portfolio_case(9, 70);
    change(c);
    cases.emplace_back(label, std::move(c));
  };
  // Six weighting names and one unknown name share the same limits. "Bogus" has to be met in the
  // same way on both roads, whatever the answer is.
  for (const char* method : {"equal", "inverse_vol", "risk_parity", "min_drawdown", "max_sharpe",
                             "return_drawdown", "Bogus"}) {
    with(method, [method](PortfolioCase& c) {
      c.constraints = {{"weight_method", method}, {"max_combinations", 40}, {"top_n", 100}};
      // A k is set only in these cases; elsewhere it stays out of both forms. The negative seed
      // checks that its sign is kept.
      c.k = 4;
      c.seed = -9;
    });
  }
  with("balances and stats", [](PortfolioCase& c) {
    c.balances.emplace();
    for (std::size_t i = 0; i < c.ids.size(); ++i) c.balances->push_back(1000.0 * (i + 1));
    c.stats = Json::array({{{"account_id", "acct-0"}}});
    // With separate balances present, the total is made NaN, which the JSON form sends as null.
    // Both roads must treat the unusable total alike.
    c.initial_balance = kNaN;
  });
  with("limits", [](PortfolioCase& c) {
    c.constraints = {{"min_sharpe", -1}, {"max_dd_pct", 8}, {"max_correlation", 0.4}};
  });
  // Two accounts each miss one day, on different days. The JSON rows carry null in those places.
  with("unusable cells", [](PortfolioCase& c) {
    c.rows[2][5] = kNaN;
    c.rows[4][0] = kNaN;
  });
  with("profit NaN", [](PortfolioCase& c) { c.profits[1] = kNaN; });
  with("no profits", [](PortfolioCase& c) { c.profits.clear(); });
  // The remaining cases break one shape or value rule each: a cell, a row length, the row count,
  // the ids, the balances or the type of a Json member. An error must read the same on both roads.
  with("cell too large", [](PortfolioCase& c) { c.rows[3][7] = 1e7; });
  with("row short", [](PortfolioCase& c) { c.rows[3].pop_back(); });
  with("rows missing", [](PortfolioCase& c) { c.rows.pop_back(); });
  with("duplicate id", [](PortfolioCase& c) { c.ids[4] = c.ids[1]; });
  with("empty id", [](PortfolioCase& c) { c.ids[2].clear(); });
  with("balance zero", [](PortfolioCase& c) { c.balances = std::vector<double>(9, 0.0); });
  with("balances short", [](PortfolioCase& c) { c.balances = std::vector<double>(3, 1.0); });
  with("stats not a list", [](PortfolioCase& c) { c.stats = Json("x"); });
  with("constraints not an object", [](PortfolioCase& c) { c.constraints = 3; });
  for (const auto& [label, c] : cases) {
    EXPECT_EQ(portfolio_typed(c), portfolio_json(c)) << label;
  }
}

}  // namespace
}  // namespace kovra::compute
