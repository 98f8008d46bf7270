// Re-entries soon after a result: for each trade, the gap from the latest close of the same
// account before its open, and the result of that previous trade. Entries within 5 minutes of a
// loss are set against entries after a quiet spell of 30 minutes or more.
#include <algorithm>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

struct Bucket {
  double lo, hi;  // minutes, lo <= gap < hi except the first, which holds gap <= 5
};
// The buckets are contiguous and ascending, each `hi` equal to the next `lo`, so bucket_of can
// walk up by `hi` alone. The 1e300 stands for "no upper bound", and label_of recognises it by `hi
// > 1e299`.
constexpr Bucket kBuckets[] = {{0, 5}, {5, 15}, {15, 30}, {30, 60}, {60, 240}, {240, 1e300}};

// "<= 5 min", "5-15 min", "1-4 h", ">= 4 h" in the page's words.
Message label_of(const Bucket& b) {
  // The cast truncates, which loses nothing here because the finite bounds are whole minutes and,
  // from 60 up, whole hours (240 / 60 = 4).
  const auto whole = [](double v) { return static_cast<std::int64_t>(v); };
  if (b.lo == 0) {
    return message(MessageCode::DailyCoolingUpTo, "≤ " + std::to_string(whole(b.hi)) + " 分钟",
                   {{"n", whole(b.hi)}});
  }
  // Tested before the hours range, since the last bucket also has `lo >= 60` and its 1e300 upper
  // bound would not fit a 64-bit integer.
  if (b.hi > 1e299) {
    return message(MessageCode::DailyCoolingFromHours,
                   "≥ " + std::to_string(whole(b.lo / 60)) + " 小时", {{"n", whole(b.lo / 60)}});
  }
  if (b.lo >= 60) {
    const auto from = whole(b.lo / 60), to = whole(b.hi / 60);
    return message(MessageCode::DailyCoolingHours,
                   std::to_string(from) + "-" + std::to_string(to) + " 小时",
                   {{"from", from}, {"to", to}});
  }
  return message(MessageCode::DailyCoolingMinutes,
                 std::to_string(whole(b.lo)) + "-" + std::to_string(whole(b.hi)) + " 分钟",
                 {{"from", whole(b.lo)}, {"to", whole(b.hi)}});
}
// An index into kBuckets, where {30, 60} sits at position 3. It must move with the table if
// buckets are added or removed below 30 minutes.
constexpr std::size_t kCalmFrom = 3;  // buckets from 30 minutes up
constexpr std::size_t kSamples = 10;

// A gap of exactly 5 minutes belongs to the first bucket, while every later upper bound is
// exclusive: 15 leaves bucket 1 because 15 >= 15, and stops in bucket 2 because 15 < 30. The loop
// needs no length test, as a gap made from 64-bit seconds stays below the last bound.
std::size_t bucket_of(double gap) {
  if (gap <= 5) return 0;
  std::size_t b = 1;
  while (gap >= kBuckets[b].hi) ++b;
  return b;
}

// `row` is the re-entry and `prev` the same account's latest close before it. `gap` is in minutes
// and above zero, since the search accepts only closes strictly earlier than the open.
struct Entry {
  std::size_t row, prev;
  double gap;
};

}  // namespace

Json cooling_period(const DailyFrame& d) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  // Each account's rows in close order (the frame's order).
  std::vector<std::vector<std::size_t>> by_account(f.accounts.size());
  // Rows are appended in frame order, oldest close first, so each account's list is already sorted
  // by close time, which the binary search below depends on.
  for (std::size_t i = 0; i < f.size(); ++i) by_account[f.account[i]].push_back(i);

  std::vector<Entry> entries;
  entries.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& rows = by_account[f.account[i]];
    // Finds the first close that is not before the open, so the element in front of it is the
    // latest strictly earlier close. With closes at 100, 200 and 300 and an open at 200, `it`
    // points at 200 and `prev` is the close at 100: a gap of 100 seconds, about 1.67 minutes.
    auto it = std::lower_bound(rows.begin(), rows.end(), f.open_time[i],
                               [&](std::size_t r, std::int64_t t) { return f.close_time[r] < t; });
    // Nothing of this account closed before the open, so the trade is no re-entry and stays out of
    // all tallies and of `n_entries`.
    if (it == rows.begin()) continue;
    const std::size_t prev = *(it - 1);
    entries.push_back({i, prev, static_cast<double>(f.open_time[i] - f.close_time[prev]) / 60.0});
  }
  if (entries.empty()) {
    return unavailable(
        message(MessageCode::DailyCoolingNoReentry, "没有在本账户上一笔交易平仓之后开仓的交易。"));
  }

  struct Cell {
    Tally all, after_loss, after_win;
  } cells[std::size(kBuckets)];
  Tally calm;
  // Holds pointers into `entries`, which must therefore not grow from here on.
  std::vector<const Entry*> failures;
  for (const Entry& e : entries) {
    const double p = f.profit_net[e.row];
    const double prev = f.profit_net[e.prev];
    const std::size_t b = bucket_of(e.gap);
    cells[b].all.add(p);
    // A previous result of exactly zero is neither a loss nor a win, so such an entry counts only
    // in `all` and, if the gap is long enough, in `calm`.
    if (prev < 0) cells[b].after_loss.add(p);
    if (prev > 0) cells[b].after_win.add(p);
    // Calm entries are taken whatever the previous result was, whereas the group they are compared
    // with holds only entries after a loss.
    if (b >= kCalmFrom) calm.add(p);
    if (b == 0 && prev < 0 && p < 0) failures.push_back(&e);
  }
  const Tally& revenge = cells[0].after_loss;
  Json edge = nullptr;
  // Percentage points by which calm entries win more often: 55 against 40 gives 15. It stays null
  // when either group is empty, because win_rate() answers 0 for no trades and the difference
  // would look like a real one.
  if (revenge.count > 0 && calm.count > 0) edge = json_number(calm.win_rate() - revenge.win_rate());

  // Largest loss first. Equal losses are ordered by row, since std::sort alone gives no fixed
  // order for ties and the cut to kSamples could then pick different trades.
  std::sort(failures.begin(), failures.end(), [&](const Entry* a, const Entry* b) {
    const double pa = f.profit_net[a->row], pb = f.profit_net[b->row];
    return pa != pb ? pa < pb : a->row < b->row;
  });
  if (failures.size() > kSamples) failures.resize(kSamples);
  Json samples = Json::array();
  for (const Entry* e : failures) {
    samples.push_back(Json{{"trade_id", f.id[e->row]},
                           {"symbol", f.symbol_of(e->row)},
                           {"open_time", d.open_text(e->row)},
                           {"prev_pnl", json_number(f.profit_net[e->prev])},
                           {"gap_minutes", json_number(e->gap)},
                           {"this_pnl", json_number(f.profit_net[e->row])}});
  }
  Json buckets = Json::array();
  for (std::size_t b = 0; b < std::size(kBuckets); ++b) {
    const Cell& c = cells[b];
    // An empty bucket reports a null win rate but an average of 0; the two packed tallies show 0
    // for both, so their count tells whether the figures mean anything.
    Json row = {{"count", c.all.count},
                {"win_rate", c.all.count > 0 ? json_number(c.all.win_rate()) : Json(nullptr)},
                {"avg_pnl", json_number(c.all.avg())},
                {"after_loss", c.after_loss.pack()},
                {"after_win", c.after_win.pack()}};
    put_note(row, "label", label_of(kBuckets[b]));
    buckets.push_back(std::move(row));
  }
  std::optional<Message> verdict, advice;
  const Json rates = {{"revenge_pct", json_number(revenge.win_rate())},
                      {"calm_pct", json_number(calm.win_rate())}};
  // This branch comes first because reading a double from a null value would throw. When both
  // groups are empty, the lack of quick re-entries is the reason given.
  if (edge.is_null()) {
    verdict = revenge.count == 0
                  ? good_note(MessageCode::DailyCoolingNoRevenge, "亏损后 5 分钟内没有再次入场。")
                  : message(MessageCode::DailyCoolingNoCalm,
                            "没有间隔 30 分钟以上的冷静期入场可供对比。");
  } else if (edge.get<double>() > 5.0) {
    // Reached only above 5 points; a difference of exactly 5, or calm entries doing worse, gets
    // the neutral text below.
    verdict = bad_note(MessageCode::DailyCoolingRevenge,
                       "亏损后 5 分钟内再入场的胜率为 " + pct_text(revenge.win_rate()) +
                           "，冷静期后入场为 " + pct_text(calm.win_rate()) + "。",
                       rates);
    advice = message(MessageCode::DailyCoolingRevengeAdvice, "亏损后至少等待 30 分钟再开下一笔。");
  } else {
    verdict = message(MessageCode::DailyCoolingNoEffect,
                      "亏损后快速再入场胜率 " + pct_text(revenge.win_rate()) + "，冷静期入场 " +
                          pct_text(calm.win_rate()) + "：没有明显的报复性交易效应。",
                      rates);
  }
  Json out = {{"available", true},
              {"after_loss_5min", revenge.pack()},
              {"calm_period_30min_plus", calm.pack()},
              {"edge_loss_pct", edge},
              {"buckets", std::move(buckets)},
              {"samples", std::move(samples)},
              {"n_entries", entries.size()}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

KOVRA_ANALYSIS_ROWS(daily_cooling_period) {
  // `plain` ignores the settings object, so this analysis takes no parameters.
  return {{"daily.cooling_period", methods::over_selection(daily::plain<daily::cooling_period>),
           linear_bench()}};
}

}  // namespace kovra::engine::analysis
