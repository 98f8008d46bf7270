// Typed entries read columns held in memory of any length, with the bytes the JSON methods give:
// the item bound of a JSON array is no bound of a column; and the moving-average rule of the
// equity replay decides as its window sum does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kovra/coach_request.hpp"
#include "kovra/compute_core.hpp"
#include "kovra/drawdown_behavior_request.hpp"
#include "kovra/equity_control_request.hpp"
#include "kovra/numeric.hpp"
#include "kovra/psychology_request.hpp"
#include "kovra/rolling_request.hpp"
#include "kovra/strategy_meta_request.hpp"
#include "kovra/stress_test_request.hpp"
#include "kovra/timestamps.hpp"
#include "kovra/walkforward_request.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
constexpr std::int64_t kStart = 1704067200;  // 2024-01-01T00:00:00Z
// One more than the 250000 items a JSON array may hold.
constexpr std::size_t kOverJsonBound = 250001;

// Turns success and failure into one comparable string, so a typed call and its JSON method must
// agree on error messages as well as on results.
std::string dumped(const JsonResult& r) {
  return r ? r.value().dump() : "error: " + r.error().message;
}

// A method the dispatcher does not take gives "declined", which the typed side cannot produce, so
// a wrong method name fails the comparison.
std::string dumped_dispatch(std::string_view method, const Json& params) {
  auto out = dispatch_method(method, params);
  if (!out) return "declined";
  return dumped(*out);
}

// Wins, losses and breakevens in runs.
std::vector<double> profits_of(std::size_t n) {
  std::vector<double> p(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 12.5 + static_cast<double>(i * 37 % 91) * 0.73;
    // Every eleventh entry from index 0 is a breakeven. Otherwise, in each group of fifteen,
    // entries 5 to 9 are losses: index 5 has 5 * 37 % 91 = 3, so x = 12.5 + 2.19 and the profit is
    // -14.69.
    p[i] = i % 11 == 0 ? 0.0 : ((i / 5) % 3 == 1 ? -x : x);
  }
  return p;
}

std::vector<std::int64_t> close_times_of(std::size_t n) {
  std::vector<std::int64_t> t(n);
  // A step one second short of an hour keeps the times strictly rising while they drift over hour
  // and day borders.
  for (std::size_t i = 0; i < n; ++i) t[i] = kStart + static_cast<std::int64_t>(i) * 3599;
  return t;
}

// The JSON method takes texts where the typed entry takes seconds. Whole seconds survive this
// conversion, so both sides see the same instants.
Json time_texts(const std::vector<std::int64_t>& t) {
  Json out = Json::array();
  for (std::int64_t s : t) out.push_back(format_epoch_seconds(s));
  return out;
}

TEST(TypedColumns, RollingEqualsTheJsonMethod) {
  struct Case {
    std::size_t n;
    Json settings;
  };
  // The rows cover no trades, a single trade, a window longer than the data, a window given as
  // text, and settings at or past the limits. The expected outcome is not written down: both
  // routes must give the same one.
  const Case cases[] = {
      {0, Json::object()},         {1, Json::object()},     {40, {{"window", 50}}},
      {1200, Json::object()},      {1200, {{"window", 2}}}, {1200, {{"window", "30"}}},
      {3000, {{"window", 10000}}}, {1200, {{"window", 1}}}, {1200, {{"window", 10001}}},
      {1200, {{"window", "x"}}},
  };
  for (const Case& c : cases) {
    const auto p = profits_of(c.n);
    const auto t = close_times_of(c.n);
    Json params = c.settings;
    params["profit_net"] = p;
    params["times"] = time_texts(t);
    // Reading the options can fail before any computing, and that error is put in the form
    // dumped() uses so that it compares equal to the JSON one.
    auto request = rolling::with_options({.profit_net = p, .close_time = t}, c.settings);
    const std::string typed =
        request ? dumped(rolling::compute(*request)) : "error: " + request.error().message;
    EXPECT_EQ(typed, dumped_dispatch("rolling.compute", params)) << c.n << " " << c.settings;
  }
}

TEST(TypedColumns, DrawdownBehaviorEqualsTheJsonMethod) {
  const auto p = profits_of(900);
  std::vector<double> lots(900), hold(900);
  for (std::size_t i = 0; i < 900; ++i) {
    lots[i] = 0.01 * static_cast<double>(1 + i % 7);
    hold[i] = 60.0 * static_cast<double>(1 + i % 13);
  }
  struct Case {
    bool with_lots, with_hold;
    Json settings;
  };
  // The optional columns are switched on and off, so a column left out must mean the same to the
  // typed request as a missing key does to the JSON method.
  const Case cases[] = {{true, true, Json::object()},
                        {false, true, {{"initial_balance", 500.0}}},
                        {true, false, {{"initial_balance", "x"}}},
                        {false, false, {{"initial_balance", 1e6}}}};
  for (const Case& c : cases) {
    Json params = c.settings;
    params["profit_net"] = p;
    drawdown_behavior::Request r{.profit_net = p};
    // The comma keeps both assignments under the one condition; as two statements the second would
    // run in every case and the two routes would get different columns.
    if (c.with_lots) params["lots"] = lots, r.lots = lots;
    if (c.with_hold) params["duration_sec"] = hold, r.duration_sec = hold;
    EXPECT_EQ(dumped(drawdown_behavior::compute(drawdown_behavior::with_options(r, c.settings))),
              dumped_dispatch("drawdown_behavior.compute", params))
        << c.settings;
  }
  // One lot fewer than there are trades: a length mismatch must end in the same text on both
  // routes.
  const std::vector<double> short_lots(899, 1.0);
  EXPECT_EQ(
      dumped(drawdown_behavior::compute({.profit_net = p, .lots = short_lots})),
      dumped_dispatch("drawdown_behavior.compute", {{"profit_net", p}, {"lots", short_lots}}));
}

// Past the JSON arrays' bound the JSON form refuses and the typed entry answers.
TEST(TypedColumns, TakeMoreTradesThanAJsonArrayMay) {
  const std::size_t n = kOverJsonBound;
  const auto p = profits_of(n);
  const auto t = close_times_of(n);
  std::vector<double> lots(n, 0.1), hold(n, 600.0), gap(n, 5.0);
  std::vector<std::int64_t> hour(n), weekday(n), dom(n), intraday(n);
  std::vector<std::string_view> symbol(n);
  // Fills each column within its natural range: hours 0 to 23, weekdays 0 to 6, days of the month
  // 1 to 28 and places within the day 1 to 5.
  for (std::size_t i = 0; i < n; ++i) {
    hour[i] = static_cast<std::int64_t>(i % 24);
    weekday[i] = static_cast<std::int64_t>(i % 7);
    dom[i] = static_cast<std::int64_t>(1 + i % 28);
    intraday[i] = static_cast<std::int64_t>(1 + i % 5);
    symbol[i] = i % 3 == 0 ? "EURUSD" : "XAUUSD";
  }
  std::vector<std::string> iso;
  for (std::int64_t s : t) iso.push_back(format_epoch_seconds(s));
  const std::string refused = "error: profit_net 最多允许 250000 项";

  coach::Request coach{.profit_net = p,
                       .lots = lots,
                       .duration_sec = hold,
                       .gap_minutes = gap,
                       .symbol = symbol,
                       .open_hour = hour};
  psychology::Request psych{.profit_net = p,
                            .lots = lots,
                            .duration_sec = hold,
                            .gap_minutes = gap,
                            .open_hour = hour,
                            .open_weekday = weekday,
                            .open_dom = dom,
                            .intraday_idx = intraday};
  walkforward::Request wf{.profit_net = p, .close_time_iso = iso};
  // The typed results are computed while the table is built. The JSON side needs little more than
  // the long profit_net, because its length is refused first; even the empty times of
  // rolling.compute do not change the message.
  const struct {
    const char* name;
    JsonResult typed;
    Json json;
  } cases[] = {
      {"coach.summary", coach::summary(coach), {{"profit_net", p}}},
      {"coach.session_blacklist", coach::session_blacklist(coach), {{"profit_net", p}}},
      {"psychology.summary", psychology::compute(psych), {{"profit_net", p}}},
      {"stress_test.run", stress_test::run({.profit_net = p, .lots = lots}), {{"profit_net", p}}},
      {"strategy_meta.pbo", strategy_meta::pbo({.profit_net = p}), {{"profit_net", p}}},
      {"robustness.walk_forward_plus", walkforward::walk_forward_plus(wf), {{"profit_net", p}}},
      {"rolling.compute",
       rolling::compute({.profit_net = p, .close_time = t}),
       {{"profit_net", p}, {"times", Json::array()}}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.typed.has_value()) << c.name << ": " << dumped(c.typed);
    EXPECT_EQ(dumped_dispatch(c.name, c.json), refused) << c.name;
  }
  // An element fault is still found at any length.
  std::vector<double> bad = p;
  // The fault sits in the last element, so a check that stopped at the JSON bound of 250000 would
  // miss it.
  bad[n - 1] = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(strategy_meta::pbo({.profit_net = bad}).has_value());
  EXPECT_FALSE(stress_test::run({.profit_net = bad}).has_value());
  EXPECT_FALSE(rolling::compute({.profit_net = bad, .close_time = t}).has_value());
}

// The pause-below-average rule as its definition reads: the left-to-right sum of the latest
// `window` balances over `window`, against the latest balance, at every trade.
std::vector<double> naive_ma_multipliers(const std::vector<double>& profits, double initial,
                                         std::size_t window, double risk_multiplier) {
  std::vector<double> out(profits.size(), 1.0), after;
  double equity = initial;
  for (std::size_t j = 0; j < profits.size(); ++j) {
    double m = 1.0;
    // The first `window` trades run at full size, as there are not yet enough balances. The
    // current trade is not part of its own average: with window 2, a start of 100 and profits -10,
    // -10, 5, the third trade sees 90 and 80, whose average 85 is above 80, so it is scaled.
    if (j >= window) {
      const std::span<const double> last(after.data() + (j - window), window);
      // The comparison is strict, so a tie keeps 1.0, and so does a NaN. The order of summing
      // matters, because rounding can decide a near tie.
      if (sum_left(last) / static_cast<double>(window) > after[j - 1]) m = risk_multiplier;
    }
    out[j] = m;
    // The scaled profit feeds the next balances, so one wrong decision changes the later ones too.
    // At 0.5 the profit of 5 above would add only 2.5.
    equity += profits[j] * m;
    after.push_back(equity);
  }
  return out;
}

TEST(TypedColumns, MovingAverageRuleDecidesAsItsWindowSum) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> mixed = profits_of(5000);
  std::vector<double> flat(3000, 0.0);  // a constant balance: every window ties its latest value
  std::vector<double> tiny(4000);       // moves far below the balance's rounding
  std::vector<double> swings(4000);     // magnitudes that swamp what follows
  for (std::size_t i = 0; i < tiny.size(); ++i) {
    // Steps of up to 5e-12 are lost when added to a balance of 1e6, where neighbouring doubles lie
    // about 1.2e-10 apart, but they do register on a balance of 0.1. The same column therefore
    // tests a standing and a moving balance.
    tiny[i] = (i % 3 == 0 ? -1.0 : 1.0) * 1e-12 * static_cast<double>(1 + i % 5);
    // A jump of 1e12 that is taken back on the next trade leaves rounding residue in a sum kept by
    // adding and dropping values, which a fresh sum of the later window does not have.
    swings[i] = i % 500 == 0 ? 1e12 : (i % 500 == 1 ? -1e12 : (i % 2 ? 0.1 : -0.1));
  }
  std::vector<double> holes = profits_of(2000);
  // From here on the balance is NaN, so the reference gives 1.0 for each later trade; the infinity
  // further on is added to NaN and leaves it so.
  holes[700] = nan;
  holes[1500] = inf;
  struct Case {
    const char* name;
    const std::vector<double>& profits;
    double initial;
    std::size_t window;
    double risk;
  };
  // Two rows can never scale a trade: with window 1 the average is the latest balance itself, and
  // a window of 6000 is longer than the 5000 trades. With risk 0.0 a scaled trade leaves the
  // balance standing, so the window fills with equal values and ends near a tie.
  const Case cases[] = {
      {"mixed", mixed, 10000.0, 20, 0.5},
      {"mixed w1", mixed, 10000.0, 1, 0.0},
      {"mixed w777", mixed, 1000.0, 777, 0.25},
      {"mixed long", mixed, 10000.0, 6000, 0.5},
      {"paused", mixed, 100.0, 30, 0.0},
      {"flat", flat, 5000.0, 50, 0.5},
      {"tiny", tiny, 1e6, 40, 0.5},
      {"tiny w3", tiny, 0.1, 3, 0.75},
      {"swings", swings, 1e4, 100, 0.5},
      {"holes", holes, 10000.0, 25, 0.5},
  };
  for (const Case& c : cases) {
    const Json rules =
        Json::array({{{"id", "pause_below_ma"},
                      {"params", {{"window", c.window}, {"risk_multiplier", c.risk}}}}});
    const auto got = equity_control::rule_multipliers(c.profits, c.initial, rules);
    ASSERT_TRUE(got.has_value()) << c.name;
    const auto want = naive_ma_multipliers(c.profits, c.initial, c.window, c.risk);
    // Equal sizes must hold before the loop below indexes both lists.
    ASSERT_EQ(got->size(), want.size()) << c.name;
    std::size_t differing = 0;
    // Exact comparison is right here, since the reference values are copies of 1.0 or of the given
    // multiplier. Counting reports the extent of a mismatch in one line instead of thousands.
    for (std::size_t i = 0; i < want.size(); ++i) differing += (*got)[i] != want[i];
    EXPECT_EQ(differing, 0u) << c.name;
  }
}

}  // namespace
}  // namespace kovra::compute
