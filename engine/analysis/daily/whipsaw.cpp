// Two-way losses: two trades of one account and symbol, adjacent in open order, in opposite
// directions, the second opened no more than the threshold after the first closed (positions
// held at once are hedges, not reversals, and do not count).
#include <algorithm>
#include <numeric>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Limits just the listed rows. The counts and sums in the result cover all events.
constexpr std::size_t kListed = 20;

// One reversal. The first two fields are row numbers in the frame, gap is in minutes from the
// first close to the second open, and combined is the sum of both net results.
struct Event {
  std::size_t first, second;
  double gap, combined;
};

}  // namespace

// Sorts row numbers so that trades of one account and symbol stand next to each other in open
// order, then tests each neighbouring pair once. Pairs that pass become events, from which the
// totals, the list of largest losses and the verdict are drawn. Winning pairs count as events too,
// but are not listed.
Json whipsaw_detect(const DailyFrame& d, double threshold) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  std::vector<std::size_t> order(f.size());
  // Sorting row numbers leaves the frame in close order, which the tie rule for the listed events
  // relies on.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Account and symbol must lead the comparison. With open time first, a trade in another symbol
    // could stand between the two halves of a reversal and hide it.
    if (f.account[a] != f.account[b]) return f.account[a] < f.account[b];
    if (f.symbol[a] != f.symbol[b]) return f.symbol[a] < f.symbol[b];
    if (f.open_time[a] != f.open_time[b]) return f.open_time[a] < f.open_time[b];
    // Trades opened in the same second are ordered by id, so the pairs do not depend on how the
    // sort treats equals.
    return f.id[a] < f.id[b];
  });
  std::vector<Event> events;
  double total = 0.0;
  std::int64_t losing = 0;
  // Starts at 1 because each step looks back one place. A single trade makes no pair.
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::size_t a = order[k - 1], b = order[k];
    // The last trade of one group and the first of the next are neighbours in the order but not a
    // pair.
    if (f.account[a] != f.account[b] || f.symbol[a] != f.symbol[b]) continue;
    // An open at the very second of the earlier close is let through and gives a gap of 0.
    if (f.sell[a] == f.sell[b] || f.open_time[b] < f.close_time[a]) continue;
    // The times are in seconds and the threshold in minutes. A close at 10:00:00 and an open at
    // 10:45:00 give 2700 / 60, or 45.
    const double gap = static_cast<double>(f.open_time[b] - f.close_time[a]) / 60.0;
    // A gap equal to the threshold still counts.
    if (gap > threshold) continue;
    const double combined = f.profit_net[a] + f.profit_net[b];
    // In a quick buy, sell, buy sequence the middle trade is the second of one event and the first
    // of the next, so its result goes into both combined figures and twice into total.
    events.push_back({a, b, gap, combined});
    total += combined;
    if (combined < 0) ++losing;
  }
  // The largest net losses, earliest first among equals.
  std::vector<const Event*> listed;
  // Pointers are taken once events has stopped growing, since a later push_back could move its
  // elements and leave them dangling.
  for (const Event& e : events) {
    if (e.combined < 0) listed.push_back(&e);
  }
  std::sort(listed.begin(), listed.end(), [](const Event* x, const Event* y) {
    // Ascending order puts the most negative sum first. The first field is a row in close order,
    // so among equals the pair whose first trade closed earlier leads.
    return x->combined != y->combined ? x->combined < y->combined : x->first < y->first;
  });
  // Cut after sorting, so that the smallest losses are the ones dropped.
  if (listed.size() > kListed) listed.resize(kListed);
  Json rows = Json::array();
  for (const Event* e : listed) {
    rows.push_back(Json{{"first_trade_id", f.id[e->first]},
                        {"second_trade_id", f.id[e->second]},
                        {"symbol", f.symbol_of(e->first)},
                        {"first_side", f.side_of(e->first)},
                        {"second_side", f.side_of(e->second)},
                        {"lots_first", json_number(f.lots[e->first])},
                        {"lots_second", json_number(f.lots[e->second])},
                        {"first_close_time", d.close_text(e->first)},
                        {"second_open_time", d.open_text(e->second)},
                        {"gap_minutes", json_number(e->gap)},
                        {"first_pnl", json_number(f.profit_net[e->first])},
                        {"second_pnl", json_number(f.profit_net[e->second])},
                        {"combined_pnl", json_number(e->combined)}});
  }
  const auto n = static_cast<std::int64_t>(events.size());
  // Just the branch for mostly losing reversals sets advice. In the other branches it reaches
  // put_note empty.
  std::optional<Message> verdict, advice;
  const Json figures = {{"count", n}, {"losing", losing}, {"total_signed", json_number(total)}};
  if (n == 0) {
    verdict = good_note(MessageCode::DailyWhipsawNone,
                        number_text(threshold, 0) + " 分钟内没有在同一品种上快速反手。",
                        {{"minutes", json_number(threshold)}});
  } else if (losing * 2 > n) {
    verdict = bad_note(MessageCode::DailyWhipsawLosing,
                       std::to_string(n) + " 次快速反手中有 " + std::to_string(losing) +
                           " 次两笔合计亏损（合计 " + money_text(total, true) + "）。",
                       figures);
    advice = message(MessageCode::DailyWhipsawLosingAdvice, "止损后先等行情稳定，再反向交易。");
  } else {
    verdict = message(MessageCode::DailyWhipsawSome,
                      std::to_string(n) + " 次快速反手，其中 " + std::to_string(losing) +
                          " 次合计亏损（" + money_text(total, true) + "）。",
                      figures);
  }
  // The average is set to 0 without events, which avoids dividing by zero.
  Json out = {{"available", true},
              {"gap_threshold_minutes", json_number(threshold)},
              {"n_events", n},
              {"n_loss_events", losing},
              {"total_combined_pnl", json_number(total)},
              {"avg_combined_pnl", json_number(n > 0 ? total / static_cast<double>(n) : 0.0)},
              {"events", std::move(rows)}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

Result<double> gap_threshold(const Json& p) {
  return methods::number(p, "gap_threshold_minutes", 60.0, 0.0, daily::kMaxGapMinutes);
}
Json whipsaw_run(const daily::DailyFrame& d, double gap) { return daily::whipsaw_detect(d, gap); }

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_whipsaw) {
  return {{"daily.whipsaw_detect",
           methods::over_selection(gap_threshold, daily::clocked<double, whipsaw_run>),
           linear_bench(R"({"gap_threshold_minutes": 60.0})")}};
}

}  // namespace kovra::engine::analysis
