// The day-by-day view of realised results that the daily pack and the calendar pages read.
#include "analysis/daily_pack.hpp"

#include <cmath>
#include <kovra/equity_floor.hpp>
#include <unordered_map>

#include "analysis/group_stats.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Monday comes first, which must match the weekday index computed in daily_pack.
constexpr const char* kWeekdayLabels[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

// Turns a day number since 1970-01-01 into seconds and keeps the first ten characters, the length
// of a YYYY-MM-DD date.
std::string date_text(std::int64_t day) { return format_utc(day * 86400).substr(0, 10); }

Json day_ref(const DailyPnl& d, std::size_t i) {
  return Json{{"date", date_text(d.days[i])}, {"pnl", d.pnl[i]}, {"trade_count", d.trades[i]}};
}

}  // namespace

// Walks the calendar days once, carrying the balance from day to day. A day without trades still
// gets a row in the list, but is skipped for the summary, the streaks and the weekday groups. The
// mean and deviation of the daily returns are computed afterwards from the whole returns vector,
// quiet days included. The days, pnl, trades and returns vectors are read with one shared index
// and must stay aligned.
Json daily_pack(const AnalysisData& data) {
  const DailyPnl d = daily_pnl(data.frame());
  const std::vector<double> returns = daily_returns(d, data.initial_balance);
  Json days = Json::array();
  double balance = data.initial_balance;
  std::size_t trading = 0, winning = 0, losing = 0;
  std::size_t win_run = 0, loss_run = 0, best_win_run = 0, best_loss_run = 0;
  std::optional<std::size_t> best, worst;
  GroupTotals weekday[7];
  double sum = 0.0;
  for (std::size_t i = 0; i < d.days.size(); ++i) {
    // A day that starts at or below zero has no return to show (its 0 in the ratios below
    // measures nothing).
    const bool floored = !(balance > 0.0);
    balance += d.pnl[i];
    Json day{{"date", date_text(d.days[i])},
             {"pnl", d.pnl[i]},
             {"trade_count", d.trades[i]},
             {"return_pct", floored ? Json() : json_number(returns[i] * 100.0)},
             {"balance", balance}};
    // Gives the reason for the null return, so this key appears on just those days.
    if (floored) day["return_pct_reason"] = std::string(compute::kEquityAtOrBelowZero);
    days.push_back(std::move(day));
    // Skipping here leaves the run counters as they are, so a streak passes over quiet days. A
    // winning Friday and a winning Monday with no trades between them count as 2.
    if (d.trades[i] == 0) continue;
    ++trading;
    sum += d.pnl[i];
    // Day 0 was a Thursday, and (0 + 3) % 7 is 3, the Thursday label. Day 4, the following Monday,
    // gives 7 % 7, or 0.
    weekday[(d.days[i] + 3) % 7].add(d.pnl[i]);
    // Strict comparison keeps the earliest day among equals, and likewise for the worst day.
    if (!best || d.pnl[i] > d.pnl[*best]) best = i;
    if (!worst || d.pnl[i] < d.pnl[*worst]) worst = i;
    if (d.pnl[i] > 0.0) {
      ++winning;
      loss_run = 0;
      // The increment happens inside the call, so the best value already includes this day.
      best_win_run = std::max(best_win_run, ++win_run);
    } else if (d.pnl[i] < 0.0) {
      ++losing;
      win_run = 0;
      best_loss_run = std::max(best_loss_run, ++loss_run);
    } else {
      // A trading day that ends at exactly zero breaks both streaks and counts as neither winning
      // nor losing.
      win_run = loss_run = 0;
    }
  }
  double mean = 0.0, var = 0.0;
  for (double r : returns) mean += r;
  if (!returns.empty()) mean /= static_cast<double>(returns.size());
  for (double r : returns) var += (r - mean) * (r - mean);
  // Sample deviation, dividing by n - 1, so fewer than two returns give 0. Returns of 1 and 3
  // percent have mean 2 and squared deviations summing to 2, which gives the root of 2 / 1, about
  // 1.41 percent.
  const double sd =
      returns.size() > 1 ? std::sqrt(var / static_cast<double>(returns.size() - 1)) : 0.0;

  // Seven rows are always written, also for weekdays on which nothing was traded.
  Json by_weekday = Json::array();
  for (int w = 0; w < 7; ++w)
    by_weekday.push_back(group_row(std::to_string(w), kWeekdayLabels[w], weekday[w]));
  // The averages divide by trading days, not calendar days, and fall back to 0 when there are
  // none. Break-even days stay in that divisor: 2 winning, 1 losing and 1 flat day give a win rate
  // of 50 percent.
  return Json{
      {"days", std::move(days)},
      {"by_weekday", std::move(by_weekday)},
      {"summary",
       {{"calendar_days", d.days.size()},
        {"trading_days", trading},
        {"winning_days", winning},
        {"losing_days", losing},
        {"day_win_rate",
         trading ? static_cast<double>(winning) / static_cast<double>(trading) * 100.0 : 0.0},
        {"avg_day_pnl", trading ? sum / static_cast<double>(trading) : 0.0},
        {"avg_trades_per_day",
         trading ? static_cast<double>(data.frame().size()) / static_cast<double>(trading) : 0.0},
        {"best_day", best ? day_ref(d, *best) : Json(nullptr)},
        {"worst_day", worst ? day_ref(d, *worst) : Json(nullptr)},
        {"max_winning_day_streak", best_win_run},
        {"max_losing_day_streak", best_loss_run},
        {"daily_return_mean_pct", json_number(mean * 100.0)},
        {"daily_return_std_pct", json_number(sd * 100.0)},
        {"return_basis", "calendar_day_utc_closed_trades"}}}};
}

// Groups the same rows four ways through group_rows, which gets one function from row to group
// number and one from group number to label. The two must agree on the numbering, so a new holding
// bucket needs a change both in the label array and in holding_bucket.
Json strategy_pack(const AnalysisData& data) {
  const store::TradeFrame& f = data.frame();
  static constexpr const char* kHoldingBuckets[] = {"lt_1h", "1h_4h", "4h_1d", "1d_1w", "gt_1w"};
  // Lower bounds are inclusive: exactly one hour lands in 1h_4h and exactly 24 hours in 1d_1w. A
  // trade held for 5400 seconds is 1.5 hours, so it gets bucket 1.
  auto holding_bucket = [&f](std::size_t i) -> std::size_t {
    const double h = static_cast<double>(f.close_time[i] - f.open_time[i]) / 3600.0;
    if (h < 1.0) return 0;
    if (h < 4.0) return 1;
    if (h < 24.0) return 2;
    if (h < 24.0 * 7) return 3;
    return 4;
  };
  // Magic numbers get small group numbers in order of appearance; 0 is "none".
  std::vector<std::size_t> magic_group(f.size());
  // The none label takes position 0, which is also the starting value of magic_group, so rows
  // without a magic number need no further step.
  std::vector<std::string> magic_keys = {"none"};
  std::unordered_map<std::int64_t, std::size_t> magic_ids;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!f.has(i, store::kHasMagic)) continue;
    // The current size of magic_keys is the position the new label takes in the push below, so the
    // two must stay together. Rows with 77, no magic, 42 and 77 get groups 1, 0, 2 and 1. A stored
    // magic of 0 has its own group, apart from none.
    auto [it, added] = magic_ids.try_emplace(f.magic[i], magic_keys.size());
    if (added) magic_keys.push_back(std::to_string(f.magic[i]));
    magic_group[i] = it->second;
  }
  return Json{
      {"by_symbol",
       group_rows(
           f, [&f](std::size_t i) { return f.symbol[i]; },
           [&f](std::size_t g) { return f.symbols.text(static_cast<std::uint32_t>(g)); })},
      {"by_magic", group_rows(
                       f, [&](std::size_t i) { return magic_group[i]; },
                       [&](std::size_t g) { return magic_keys[g]; })},
      {"by_side", group_rows(
                      f, [&f](std::size_t i) { return f.side[i]; },
                      [&f](std::size_t g) { return f.sides.text(static_cast<std::uint32_t>(g)); })},
      {"by_holding_time",
       group_rows(f, holding_bucket,
                  [](std::size_t g) { return std::string(kHoldingBuckets[g]); })},
      {"trade_count", f.size()}};
}

}  // namespace kovra::engine::analysis
