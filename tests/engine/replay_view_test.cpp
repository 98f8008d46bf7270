// The time machine's bounded view of a history against the page's former reading of every row:
// the figures at any position and the curve as a chart draws it, from the replay's two columns
// ("trades.replay"), must be the view's to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

const std::filesystem::path kFixtures = KOVRA_REAL_FIXTURES;
constexpr std::int64_t kJan2 = 1704153600;  // 2024-01-02T00:00:00Z

// The page's former reading of the two columns: the running series trade by trade, then the
// chart's points (one per whole second, its last trade's equity) kept per pixel column.
struct Former {
  // The vectors down to `second` share the trade's position. `curve_time` and `curve_value` hold
  // one entry for each run of trades closing in the same second, so they can be shorter and their
  // positions are not trade positions.
  std::vector<std::string> times;
  std::vector<json> profits;
  std::vector<double> cumulative, equity, peak, deepest_pct, deepest_amount;
  std::vector<std::int64_t> wins, second;
  std::vector<std::int64_t> curve_time;
  std::vector<double> curve_value;
};

// The text is UTC and timegm reads it as such, where mktime would shift it by the machine's time
// zone. Anything at or before the epoch becomes 1, the smallest second a curve point can have.
std::int64_t seconds_of(const std::string& utc) {
  std::tm tm{};
  strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
  return std::max<std::int64_t>(1, timegm(&tm));
}

// Rebuilds every figure in one pass, adding in trade order. That order matters, since the results
// are compared bit by bit and a different order of additions can round differently.
Former former(const json& columns, double balance) {
  Former f;
  // The peak starts at the balance, so a first losing trade already counts as a drawdown: from
  // 100, a loss of 30 gives -30 and -0.3.
  double cum = 0, peak = balance, worst_pct = 0, worst_amount = 0;
  std::int64_t wins = 0;
  for (std::size_t i = 0; i < columns["profit_net"].size(); ++i) {
    const json& raw = columns["profit_net"][i];
    // A result that is missing or not finite adds nothing to the sums, while the raw value is kept
    // below for comparison with the view's own column.
    const double p = raw.is_number() && std::isfinite(raw.get<double>()) ? raw.get<double>() : 0;
    cum += p;
    const double eq = balance + cum;
    if (eq > peak) peak = eq;
    const double dd = peak > 0 ? (eq - peak) / peak : 0;
    // The deepest percentage and the deepest amount are tracked apart because they may come from
    // different trades: 100 falling to 50 is -50 % and -50, while a later fall from 1000 to 900 is
    // only -10 % but -100.
    if (dd < worst_pct) worst_pct = dd;
    if (eq - peak < worst_amount) worst_amount = eq - peak;
    if (p > 0) ++wins;
    f.times.push_back(columns["close_time_utc"][i]);
    f.profits.push_back(raw);
    f.cumulative.push_back(cum);
    f.equity.push_back(eq);
    f.peak.push_back(peak);
    f.deepest_pct.push_back(worst_pct);
    f.deepest_amount.push_back(worst_amount);
    f.wins.push_back(wins);
    const std::int64_t t = seconds_of(f.times.back());
    f.second.push_back(t);
    // A trade closing in the same second replaces the last point's equity. Only the latest point
    // is checked, so equal seconds must be adjacent.
    if (!f.curve_time.empty() && f.curve_time.back() == t) {
      f.curve_value.back() = eq;
    } else {
      f.curve_time.push_back(t);
      f.curve_value.push_back(eq);
    }
  }
  return f;
}

// The chart's own reduction of its points to `columns` pixels (first, lowest, highest, last).
std::vector<std::size_t> kept_points(const std::vector<double>& values, std::size_t columns) {
  const std::size_t n = values.size();
  std::vector<std::size_t> kept;
  // With at most four points to a column nothing is dropped. Past this check each column spans at
  // least four points, so its range is never empty.
  if (n <= 4 * columns) {
    for (std::size_t i = 0; i < n; ++i) kept.push_back(i);
    return kept;
  }
  long last = -1;
  for (std::size_t c = 0; c < columns; ++c) {
    const std::size_t from = c * n / columns, to = (c + 1) * n / columns;
    std::size_t lo = from, hi = from;
    for (std::size_t i = from + 1; i < to; ++i) {
      // Strict comparisons keep the first of equal extremes. For one column over 5, 3, 9, 3, 7 the
      // lowest is at 1 and the highest at 2, so positions 0, 1, 2 and 4 are kept.
      if (values[i] < values[lo]) lo = i;
      if (values[i] > values[hi]) hi = i;
    }
    // The lowest and highest go in by position, not by value, to keep time running forward. The
    // check against `last` drops repeats, as in a steadily rising column where only its two ends
    // remain.
    for (std::size_t i : {from, std::min(lo, hi), std::max(lo, hi), to - 1})
      if (static_cast<long>(i) > last) {
        kept.push_back(i);
        last = static_cast<long>(i);
      }
  }
  return kept;
}

// Compares the stored bits, so a difference in the last place fails, and so does 0.0 against -0.0,
// which an ordinary comparison takes as equal.
void expect_same_bits(double view, double was, const std::string& what) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(view), std::bit_cast<std::uint64_t>(was))
      << what << ": " << view << " against " << was;
}

class ReplayView : public testing::EngineFixture {
 protected:
  // Every position of the history read through windows of `width`, compared with the former
  // reading; then the curve at several widths.
  void expect_former_figures(const json& selection, double balance, std::int64_t width) {
    const json columns = ok("trades.replay", selection);
    const Former f = former(columns, balance);
    const auto n = static_cast<std::int64_t>(f.times.size());
    json p = selection;
    p["balance"] = balance;
    for (std::int64_t from = 0; from < n; from += width) {
      p["from"] = from;
      // `to` is inclusive, and the last window may reach past the end. With 3000 trades and a
      // width of 1999 the second window asks for 1999 to 3997 and must return 1001 entries.
      p["to"] = from + width - 1;
      const json view = ok("trades.replay_view", p);
      ASSERT_EQ(view["count"], n);
      EXPECT_EQ(view["total"], columns["total"]);
      const json& w = view["window"];
      ASSERT_EQ(w["from"], from);
      ASSERT_EQ(w["cumulative"].size(), static_cast<std::size_t>(std::min(width, n - from)));
      for (std::size_t j = 0; j < w["cumulative"].size(); ++j) {
        const std::size_t i = from + j;
        const std::string at = "position " + std::to_string(i);
        EXPECT_EQ(w["close_time_utc"][j], f.times[i]) << at;
        EXPECT_EQ(w["profit_net"][j], f.profits[i]) << at;
        expect_same_bits(w["cumulative"][j], f.cumulative[i], at + " cumulative");
        // The window carries no equity of its own here; adding the balance to its cumulative sum
        // must give back the exact double of the former reading.
        expect_same_bits(balance + w["cumulative"][j].get<double>(), f.equity[i], at + " equity");
        expect_same_bits(w["peak"][j], f.peak[i], at + " peak");
        expect_same_bits(w["deepest_pct"][j], f.deepest_pct[i], at + " deepest %");
        expect_same_bits(w["deepest_amount"][j], f.deepest_amount[i], at + " deepest amount");
        EXPECT_EQ(w["wins"][j], f.wins[i]) << at;
        // The second's last trade.
        std::size_t last = i;
        while (last + 1 < f.second.size() && f.second[last + 1] == f.second[i]) ++last;
        // The search for that last trade runs over the whole history, so it may lie beyond the
        // window's end; the window's own rows are not enough to give this figure.
        expect_same_bits(w["second_equity"][j], f.equity[last], at + " second's equity");
      }
    }
    // Narrow widths force the reduction, while 997 columns leave up to 3988 points untouched.
    for (const std::size_t columns_wide : {1u, 3u, 40u, 997u}) {
      json c = selection;
      c["balance"] = balance;
      c["columns"] = columns_wide;
      const json curve = ok("trades.replay_view", c)["curve"];
      // Without `from` or `to` the view must leave the window out.
      EXPECT_FALSE(ok("trades.replay_view", c).contains("window"));
      const auto kept = kept_points(f.curve_value, columns_wide);
      ASSERT_EQ(curve["time"].size(), kept.size()) << columns_wide;
      for (std::size_t j = 0; j < kept.size(); ++j) {
        EXPECT_EQ(curve["time"][j], f.curve_time[kept[j]]) << columns_wide << " " << j;
        expect_same_bits(curve["equity"][j], f.curve_value[kept[j]],
                         "curve point " + std::to_string(j));
      }
    }
  }

  std::string import_real(const std::string& file) {
    const json r =
        ok("imports.run", {{"file_path", (kFixtures / file).string()}, {"account_id", nullptr}});
    return r.value("account_id", std::string());
  }
};

TEST_F(ReplayView, AReportReadsAsItsEveryRowDid) {
  const std::string account =
      import_real("mt5_strategy_tester_html/metaquotes-demo-1001-trades-hedge.html");
  // An import that returned no account id yields an empty string, and the test stops here before
  // replaying with it.
  ASSERT_FALSE(account.empty());
  expect_former_figures({{"account_id", account}}, 10000, 300);
  expect_former_figures({{"account_id", account}}, 0.5, 1001);
  expect_former_figures({{"account_id", account}, {"limit", 777}}, 123456.78, 256);
  expect_former_figures({{"account_id", account}, {"filter", {{"sides", {"sell"}}}}}, 5000, 64);
}

// A generated history: runs of trades closing in one second, losses taking the account below
// zero and back, repeated results making equal extremes.
TEST_F(ReplayView, AGeneratedHistoryWithSharedSecondsReadsAsItsEveryRowDid) {
  importers::ImportedReport report;
  report.source_type = "mt4_html";
  std::int64_t t = kJan2;
  for (int i = 0; i < 3000; ++i) {
    // Every fifth and seventh trade closes with the one before it, so trades 13, 14 and 15 share a
    // second. Time never goes back, which keeps shared seconds adjacent.
    t += (i % 5 == 0 || i % 7 == 0) ? 0 : 1 + (i * 37) % 900;
    // The extra loss of 300 belongs to the second branch only, so multiples of 11 stay at zero.
    // Trade 1 gives (7 - 11) x 12.5 - 300 = -350, which takes a balance of 100 to -250 at once.
    const double profit =
        (i % 11 == 0) ? 0.0 : ((i * 7919) % 23 - 11) * 12.5 - (i % 400 < 30 ? 300 : 0);
    report.trades.push_back(
        trade(std::to_string(i + 1), "EURUSD", i % 3 ? "buy" : "sell", t - 60, t, profit));
  }
  const auto stored = store(report, "generated");
  ASSERT_TRUE(stored.has_value());
  const std::string account = (*stored)["account_id"];
  expect_former_figures({{"account_id", account}}, 10000, 500);
  expect_former_figures({{"account_id", account}}, 100, 1999);
}

TEST_F(ReplayView, OneTradeAndTheEnds) {
  importers::ImportedReport report;
  report.source_type = "mt4_html";
  report.trades = {trade("1", "XAUUSD", "buy", kJan2, kJan2 + 60, -250)};
  const auto stored = store(report, "one");
  ASSERT_TRUE(stored.has_value());
  const json account = {{"account_id", (*stored)["account_id"]}};
  expect_former_figures(account, 5000, 1);
  // Windows counted from the end, and out of range, fall on the history.
  struct Case {
    std::int64_t from, to;
  };
  // With one trade each of these must resolve to position 0: counted from the end, too far back,
  // past the end, and a start beyond the last trade with an earlier end.
  for (const Case c : {Case{-1, -1}, Case{-512, -1}, Case{0, 99}, Case{7, 3}}) {
    json p = account;
    p["from"] = c.from;
    p["to"] = c.to;
    const json w = ok("trades.replay_view", p)["window"];
    EXPECT_EQ(w["from"], 0) << c.from << " " << c.to;
    EXPECT_EQ(w["cumulative"], json::array({-250.0})) << c.from << " " << c.to;
    // No balance is sent, so the view uses its default of 10000, and the loss leaves the peak
    // there.
    EXPECT_EQ(w["peak"], json::array({10000.0}));
  }
}

TEST_F(ReplayView, AnEmptySelectionHasNoCurveNorWindow) {
  // Both a curve and a window are asked for; the exact comparison shows that neither appears, not
  // even as an empty list.
  const json view = ok("trades.replay_view", {{"columns", 10}, {"from", 0}});
  EXPECT_EQ(view, (json{{"total", 0}, {"count", 0}}));
}

TEST_F(ReplayView, RefusesSettingsOutOfRange) {
  for (const json& p :
       {json{{"balance", 0}}, json{{"balance", -5}}, json{{"balance", "x"}}, json{{"columns", -1}},
        json{{"columns", 70000}}, json{{"limit", 0}}, json{{"limit", 50001}}, json{{"from", 1.5}}})
    EXPECT_FALSE(call("trades.replay_view", p).has_value()) << p.dump();
}

}  // namespace
}  // namespace kovra::engine
