// The per-trade columns derived from a frame, which the analyses read instead of computing their
// own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "frame/frame_work_columns.hpp"
#include "frame/instrument.hpp"
#include "frame/trade_series.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine {
namespace {

// Checks that columns computed from a trade frame are made once, shared by all readers and dropped
// when the rows are reordered. The helper builds frames from close times in the order given,
// without sorting, which lets the search be tested on ordered and shuffled rows. Each trade opens
// 5400 seconds before its close, and every second one has no stop, so the R column meets rows with
// and without it. The tests go from the bare cache, through the named columns, to the search by
// close time.
store::TradeFrame frame_of_closes(std::initializer_list<std::int64_t> closes) {
  store::TradeFrame f;
  std::int64_t id = 0;
  for (const std::int64_t close : closes) {
    store::TradeRecord t;
    t.id = ++id;
    t.open_time = close - 5400;
    t.close_time = close;
    t.open_price = 1.1;
    t.close_price = 1.102;
    t.sl = id % 2 ? std::optional<double>(1.098) : std::nullopt;
    t.symbol = "EURUSD";
    t.side = "buy";
    f.push(t);
  }
  return f;
}

TEST(DerivedColumns, MadeOnceAndKeptWhileTheFrameStands) {
  const store::TradeFrame f = frame_of_closes({1704067200, 1704153600, 1704240000});
  // Atomic because any of the asking threads may be the one that runs the maker.
  std::atomic<int> made{0};
  const auto make = [&] {
    ++made;
    return std::vector<double>{1.0, 2.0, 3.0};
  };
  std::vector<std::thread> askers;
  // Sized up front so that each thread writes only its own slot; the joins make the slots readable
  // here without a lock.
  std::vector<const std::vector<double>*> seen(8);
  for (std::size_t k = 0; k < seen.size(); ++k)
    askers.emplace_back([&, k] { seen[k] = &f.derived.get<double>("x", make); });
  for (auto& t : askers) t.join();
  EXPECT_EQ(made.load(), 1);
  // Compares addresses, not contents: every thread must get the same stored vector, not an equal
  // copy.
  for (const auto* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(f.derived.bytes(), 3 * sizeof(double));

  // A copy starts without them; so does a frame whose rows are put in another order.
  store::TradeFrame copy = f;
  EXPECT_EQ(copy.derived.bytes(), 0u);
  copy.derived.get<double>("x", make);
  EXPECT_EQ(made.load(), 2);
  // Puts the latest close first, so that the sort really has rows to move.
  std::swap(copy.close_time[0], copy.close_time[2]);
  copy.sort_by_close();
  EXPECT_EQ(copy.derived.bytes(), 0u);
}

TEST(DerivedColumns, WorkColumnsHoldTheRowValues) {
  // The closes fall on 1 January at 00:00, 1 February at 02:00 and 1 July at 13:53:20. The first
  // trade opens at 22:30 on 31 December 2023, so the expected year 2024 proves that the year
  // follows the close and not the open.
  const store::TradeFrame f = frame_of_closes({1704067200, 1706745600 + 7200, 1719792000 + 50000});
  const auto& holding = analysis::holding_seconds(f);
  const auto& r = analysis::r_multiples(f);
  ASSERT_EQ(holding.size(), f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    EXPECT_EQ(holding[i], 5400.0);
    const double want = analysis::r_multiple(f, i);
    // The column holds NaN wherever the row function gives no finite number. This is checked apart
    // from the value because NaN compares unequal even to itself.
    EXPECT_EQ(std::isnan(r[i]), !std::isfinite(want)) << i;
    if (std::isfinite(want)) EXPECT_EQ(r[i], want);
    EXPECT_EQ(analysis::open_hours(f)[i], analysis::hour_of_day(f.open_time[i]));
    EXPECT_EQ(analysis::open_weekdays(f)[i], analysis::weekday_monday0(f.open_time[i]));
    EXPECT_EQ(analysis::entry_sessions(f)[i],
              compute::sessions::session_of(analysis::market_session(f.open_time[i])));
    // Nanoseconds for these dates are about 1.7e18, within the 9.2e18 that 64 signed bits can
    // hold.
    EXPECT_EQ(analysis::close_nanoseconds(f)[i], f.close_time[i] * 1000000000LL);
  }
  EXPECT_EQ(analysis::close_years(f), (std::vector<std::int32_t>{2024, 2024, 2024}));
  EXPECT_EQ(analysis::close_months(f), (std::vector<std::int8_t>{1, 2, 7}));
  // Asked again, the same column comes back.
  EXPECT_EQ(&analysis::holding_seconds(f), &holding);
}

// In close order the search finds the first row at or after the time (equal closes included);
// out of order no row may be skipped.
TEST(DerivedColumns, FirstCloseAtOrAfterSkipsOnlyInCloseOrder) {
  const std::int64_t t0 = 1704067200;
  const store::TradeFrame in_order = frame_of_closes({t0, t0 + 60, t0 + 60, t0 + 120});
  // Rows 1 and 2 both close at t0 + 60, and the search must give row 1. One second later gives row
  // 3, and a time after the last close gives 4, the row count, meaning no row.
  const std::vector<std::pair<std::int64_t, std::size_t>> cases = {
      {t0 - 1, 0}, {t0, 0}, {t0 + 1, 1}, {t0 + 60, 1}, {t0 + 61, 3}, {t0 + 120, 3}, {t0 + 121, 4}};
  for (const auto& [t, want] : cases)
    EXPECT_EQ(analysis::first_close_at_or_after(in_order, t), want) << t;
  // A caller starting at row 0 looks at everything, which is the only correct start when the order
  // is unknown. For t0 + 121 the ordered frame gives 4, this one 0.
  const store::TradeFrame shuffled = frame_of_closes({t0 + 120, t0, t0 + 60});
  for (const auto& [t, _] : cases)
    EXPECT_EQ(analysis::first_close_at_or_after(shuffled, t), 0u) << t;
  EXPECT_EQ(analysis::first_close_at_or_after(store::TradeFrame{}, t0), 0u);
}

}  // namespace
}  // namespace kovra::engine
