// Many causal replays stepped in one walk over the rows answer exactly as each replayed alone:
// every model and history mode, replays sharing one history beside others, a trailing segment,
// and replays that are ruined part way while the others go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/causal_sizing.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine {
namespace {

using analysis::CausalReplay;
using analysis::CausalRun;
using analysis::CausalSizingSettings;

// EURUSD buys at 10 a pip per lot whose holding times overlap (so a trade's history is not every
// earlier row), most with a 50-pip stop, every fifth without one.
store::TradeFrame overlapping_trades(std::size_t n) {
  std::vector<store::TradeRecord> records;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (std::size_t i = 0; i < n; ++i) {
    store::TradeRecord t;
    t.id = std::int64_t(i + 1);
    t.account_id = "acc";
    t.ticket = std::to_string(i + 1);
    t.symbol = "EURUSD";
    t.side = "buy";
    t.lots = 0.1 * double(1 + next() % 5);
    t.open_time = 1705276800 + std::int64_t(i) * 3600;
    t.close_time = t.open_time + std::int64_t(1 + next() % 20) * 3600;
    t.profit = t.profit_net = double(next() % 271) - 120.0;
    t.open_price = 1.1;
    t.close_price = 1.1 + t.profit / (10.0 * t.lots) * 0.0001;
    if (i % 5 != 0) t.sl = 1.1 - 0.0050;
    records.push_back(t);
  }
  store::TradeFrame f = store::frame_of(records);
  f.sort_by_close();
  return f;
}

CausalSizingSettings settings(std::string model, std::string mode, double mult, double risk_pct,
                              double max_risk_pct, std::size_t window) {
  CausalSizingSettings s;
  s.model = std::move(model);
  s.mode = std::move(mode);
  s.fraction_mult = mult;
  s.risk_pct = risk_pct;
  s.max_risk_pct = max_risk_pct;
  s.window = window;
  s.min_history = 10;
  return s;
}

void expect_same(const CausalReplay& walked, const CausalReplay& alone, std::size_t run) {
  EXPECT_EQ(walked.trade_count, alone.trade_count) << run;
  EXPECT_EQ(walked.warmup_count, alone.warmup_count) << run;
  EXPECT_EQ(walked.fraction_avg, alone.fraction_avg) << run;
  EXPECT_EQ(walked.final_equity, alone.final_equity) << run;
  EXPECT_EQ(walked.return_pct, alone.return_pct) << run;
  EXPECT_EQ(walked.max_drawdown_pct, alone.max_drawdown_pct) << run;
  EXPECT_EQ(walked.lots_avg, alone.lots_avg) << run;
  EXPECT_EQ(walked.lots_max, alone.lots_max) << run;
  EXPECT_EQ(walked.ruined, alone.ruined) << run;
}

TEST(CausalWalk, SharedWalkAnswersAsEachReplayAlone) {
  const store::TradeFrame f = overlapping_trades(400);
  const analysis::CausalHistory h = analysis::causal_history(f, 50.0);
  // Each row's history: the rows closed no later than it opened.
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto end = f.close_time.begin() + std::ptrdiff_t(i);
    ASSERT_EQ(h.closed[i], std::size_t(std::upper_bound(f.close_time.begin(), end, f.open_time[i]) -
                                       f.close_time.begin()))
        << i;
  }
  // A whole-stake fixed fraction loses more than the stake on a loss beyond the stop: ruined.
  const std::vector<CausalSizingSettings> table = {
      settings("kelly", "expanding", 0.5, 1.0, 5.0, 100),
      settings("kelly", "rolling", 0.25, 1.0, 5.0, 20),
      settings("kelly", "rolling", 1.0, 1.0, 50.0, 60),
      settings("optimal_f", "expanding", 0.5, 1.0, 5.0, 100),
      settings("optimal_f", "rolling", 0.5, 1.0, 20.0, 40),
      settings("kelly", "rolling", 0.75, 1.0, 20.0, 40),
      settings("fixed_fractional", "expanding", 0.5, 2.0, 5.0, 100),
      settings("fixed_fractional", "expanding", 0.5, 100.0, 100.0, 100),
      settings("kelly", "rolling", 10.0, 100.0, 100.0, 20),
  };
  std::vector<CausalRun> runs;
  for (const CausalSizingSettings& s : table) {
    runs.push_back({&s, 0});
    runs.push_back({&s, 250});
  }
  const std::vector<CausalReplay> walked = analysis::replay_causal_all(h, runs);
  ASSERT_EQ(walked.size(), runs.size());
  std::size_t ruined = 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const CausalReplay alone = analysis::replay_causal(h, *runs[k].settings, runs[k].begin);
    expect_same(walked[k], alone, k);
    ruined += alone.ruined;
  }
  // The table holds replays that stop early beside ones that trade to the end.
  EXPECT_GT(ruined, 0u);
  EXPECT_LT(ruined, runs.size());
  EXPECT_EQ(walked[0].trade_count, 400u);
  EXPECT_EQ(walked[1].trade_count, 150u);
}

}  // namespace
}  // namespace kovra::engine
