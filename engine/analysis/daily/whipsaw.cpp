// Two-way losses: two trades of one account and symbol, adjacent in open order, in opposite
// directions, the second opened no more than the threshold after the first closed (positions
// held at once are hedges, not reversals, and do not count).
#include <algorithm>
#include <numeric>

#include "analysis/daily/daily_analyses.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr std::size_t kListed = 20;

struct Event {
  std::size_t first, second;
  double gap, combined;
};

}  // namespace

Json whipsaw_detect(const DailyFrame& d, double threshold) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(kNoTrades);
  std::vector<std::size_t> order(f.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (f.account[a] != f.account[b]) return f.account[a] < f.account[b];
    if (f.symbol[a] != f.symbol[b]) return f.symbol[a] < f.symbol[b];
    if (f.open_time[a] != f.open_time[b]) return f.open_time[a] < f.open_time[b];
    return f.id[a] < f.id[b];
  });
  std::vector<Event> events;
  double total = 0.0;
  std::int64_t losing = 0;
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::size_t a = order[k - 1], b = order[k];
    if (f.account[a] != f.account[b] || f.symbol[a] != f.symbol[b]) continue;
    if (f.sell[a] == f.sell[b] || f.open_time[b] < f.close_time[a]) continue;
    const double gap = static_cast<double>(f.open_time[b] - f.close_time[a]) / 60.0;
    if (gap > threshold) continue;
    const double combined = f.profit_net[a] + f.profit_net[b];
    events.push_back({a, b, gap, combined});
    total += combined;
    if (combined < 0) ++losing;
  }
  // The largest net losses, earliest first among equals.
  std::vector<const Event*> listed;
  for (const Event& e : events) {
    if (e.combined < 0) listed.push_back(&e);
  }
  std::sort(listed.begin(), listed.end(), [](const Event* x, const Event* y) {
    return x->combined != y->combined ? x->combined < y->combined : x->first < y->first;
  });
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
  std::string verdict, advice;
  if (n == 0) {
    verdict = std::string(kGood) + "No quick reversal on the same symbol within " +
              number_text(threshold, 0) + " minutes.";
  } else if (losing * 2 > n) {
    verdict = std::string(kBad) + std::to_string(losing) + " of " + std::to_string(n) +
              " quick reversals lost on both legs combined (" + money_text(total, true) +
              " in total).";
    advice = "After a stop, let the market settle before trading the other way.";
  } else {
    verdict = std::to_string(n) + " quick reversals, " + std::to_string(losing) +
              " of them losing in total (" + money_text(total, true) + ").";
  }
  return Json{{"available", true},
              {"verdict", verdict},
              {"advice", advice},
              {"gap_threshold_minutes", json_number(threshold)},
              {"n_events", n},
              {"n_loss_events", losing},
              {"total_combined_pnl", json_number(total)},
              {"avg_combined_pnl", json_number(n > 0 ? total / static_cast<double>(n) : 0.0)},
              {"events", std::move(rows)}};
}

}  // namespace kovra::engine::analysis::daily
