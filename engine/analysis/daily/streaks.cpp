// Win and loss streaks in close order over the whole selection. A trade with a net result of
// exactly zero is "flat": it ends the running streak and starts none.
#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Applies to wins and losses separately, so the streaks list can hold up to 40 entries. The
// n_streaks figure counts the unlisted ones too.
constexpr std::size_t kListedPerType = 20;

// A run of neighbouring rows with the same sign. Both ends are inclusive, and since a run grows
// just by the next row, length equals last - first + 1.
struct Streak {
  int sign;                 // +1 win, -1 loss
  std::size_t first, last;  // rows
  std::int64_t length;
  double pnl;
};

int sign_of(double p) { return p > 0 ? 1 : (p < 0 ? -1 : 0); }
const char* type_of(int sign) { return sign > 0 ? "win" : (sign < 0 ? "loss" : "flat"); }

// Without a streak both dates are null, so the keys are present in either case.
Json period_of(const DailyFrame& d, const Streak* s) {
  if (s == nullptr) return Json{{"start_date", nullptr}, {"end_date", nullptr}};
  return Json{{"start_date", format_day(d.close_day(s->first))},
              {"end_date", format_day(d.close_day(s->last))}};
}

Json streak_json(const DailyFrame& d, const Streak& s) {
  return Json{{"type", type_of(s.sign)},
              {"length", s.length},
              {"start_date", format_day(d.close_day(s.first))},
              {"end_date", format_day(d.close_day(s.last))},
              {"total_pnl", json_number(s.pnl)}};
}

}  // namespace

// Reads the frame once from row 0, extending or replacing the running streak and handing a
// finished one to the ended lambda. The recent rows note their place in their streak during that
// pass, and the JSON is built afterwards. The this_month figures use a separate run counter,
// because a streak that began last month must not lend its length to this one.
Json streak_timeline(const DailyFrame& d, std::int64_t recent_limit) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  // One pass in close order keeps only the running streak, the longest ones of each type and the
  // recent rows' places in their streaks, whatever the number of trades.
  const std::size_t from = f.size() > static_cast<std::size_t>(recent_limit)
                               ? f.size() - static_cast<std::size_t>(recent_limit)
                               : 0;
  // Longer first; of equal ones the earlier.
  const auto longer = [](const Streak& a, const Streak& b) {
    // Two streaks cannot share a first row, so this order has no ties and the choice of listed
    // streaks is repeatable.
    return a.length != b.length ? a.length > b.length : a.first < b.first;
  };
  Leaders<Streak, decltype(longer)> longest_wins(kListedPerType, longer),
      longest_losses(kListedPerType, longer);
  std::optional<Streak> best_win, best_loss, running;
  std::size_t n_streaks = 0;
  // Called once for each non-flat streak, either when the next one replaces it or after the loop
  // for the last one. Calling it while a streak still grows would record it too short.
  const auto ended = [&](const Streak& s) {
    std::optional<Streak>& best = s.sign > 0 ? best_win : best_loss;
    // Strictly longer, so the earliest of several equally long streaks supplies the reported
    // period.
    if (!best || s.length > best->length) best = s;
    (s.sign > 0 ? longest_wins : longest_losses).offer(s);
  };
  std::vector<std::int64_t> index;
  index.reserve(f.size() - from);
  // Today and the first of its month in each account's days.
  const std::size_t n_accounts = d.offset_of_account.size();
  // Kept per account because the day offset can differ between accounts, so the same moment may
  // fall on different dates. For a today of 17 March, the month start is the day number of 1
  // March.
  std::vector<std::int64_t> today_of(n_accounts), month_start_of(n_accounts);
  for (std::uint32_t a = 0; a < n_accounts; ++a) {
    today_of[a] = d.today(a);
    const CivilDate t = civil_from_days(today_of[a]);
    month_start_of[a] = days_from_civil(t.year, t.month, 1);
  }
  std::int64_t month_run = 0, month_win = 0, month_loss = 0;
  int month_sign = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double p = f.profit_net[i];
    const int s = sign_of(p);
    if (s != 0) {
      // The row check is what lets a flat trade break a streak, as flat rows leave running
      // untouched. For results 5, 3, 0, 2 the streak ends at row 1, and at row 3 the test 1 + 1 ==
      // 3 fails, so a second streak starts with length 1.
      if (running && running->sign == s && running->last + 1 == i) {
        running->last = i;
        ++running->length;
        running->pnl += p;
      } else {
        // Must come before the assignment below, which overwrites the finished streak.
        if (running) ended(*running);
        running = Streak{s, i, i, 1, p};
        ++n_streaks;
      }
    }
    // For a non-zero result one of the branches above has just set running, so reading it is
    // valid. A streak that began before the listed rows keeps its true count: if it started two
    // rows earlier, the first listed row shows 3.
    if (i >= from) index.push_back(s != 0 ? running->length : 0);
    // This month's streaks count this month's trades only.
    const std::uint32_t a = f.account[i];
    const std::int64_t day = d.close_day(i);
    if (day >= month_start_of[a] && day <= today_of[a]) {
      // A flat trade sets the run and its sign to 0, so the next win or loss starts again at 1.
      // Results 5, 3, 0, 2 give runs 1, 2, 0, 1 and a best win run of 2.
      month_run = (s != 0 && s == month_sign) ? month_run + 1 : (s != 0 ? 1 : 0);
      month_sign = s;
      if (s > 0) month_win = std::max(month_win, month_run);
      if (s < 0) month_loss = std::max(month_loss, month_run);
    }
  }
  // The last streak has no successor to close it, so it is handed over here. The value stays in
  // running for the current_streak test below.
  if (running) ended(*running);

  // The longest streaks of each type, listed in time order.
  std::vector<Streak> kept = std::move(longest_wins).ranked();
  for (const Streak& s : std::move(longest_losses).ranked()) kept.push_back(s);
  // The two lists arrive ranked by length, one type after the other. Sorting by first row mixes
  // wins and losses back into time order.
  std::sort(kept.begin(), kept.end(),
            [](const Streak& a, const Streak& b) { return a.first < b.first; });
  Json listed = Json::array();
  for (const Streak& s : kept) listed.push_back(streak_json(d, s));

  Json timeline = Json::array();
  for (std::size_t i = from; i < f.size(); ++i) {
    // The index vector starts at row from, hence the shift. A flat trade appears with type flat
    // and a streak_index of 0.
    timeline.push_back(Json{{"trade_id", f.id[i]},
                            {"close_time", d.close_text(i)},
                            {"type", type_of(sign_of(f.profit_net[i]))},
                            {"streak_index", index[i - from]},
                            {"pnl", json_number(f.profit_net[i])}});
  }
  const Streak* win = best_win ? &*best_win : nullptr;
  const Streak* loss = best_loss ? &*best_loss : nullptr;
  Json out = {{"available", true},
              {"total_trades", f.size()},
              {"max_win_streak", win ? win->length : 0},
              {"max_loss_streak", loss ? loss->length : 0},
              {"max_win_streak_period", period_of(d, win)},
              {"max_loss_streak_period", period_of(d, loss)},
              {"this_month", {{"max_win_streak", month_win}, {"max_loss_streak", month_loss}}},
              {"timeline", std::move(timeline)},
              {"streaks", std::move(listed)},
              {"n_streaks", n_streaks}};
  // After closing flat trades, running still holds an older streak. It is current just when it
  // reaches the last row, otherwise the current_streak key is absent.
  if (running && running->last + 1 == f.size()) {
    const Streak& s = *running;
    out["current_streak"] = {{"type", type_of(s.sign)},
                             {"length", s.length},
                             {"start_date", format_day(d.close_day(s.first))},
                             {"total_pnl", json_number(s.pnl)}};
  }
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

Result<std::int64_t> recent_limit(const Json& p) {
  // The minimum of 1 keeps the cast to std::size_t in streak_timeline from wrapping a negative
  // limit.
  return methods::integer(p, "recent_limit", 200, 1, daily::kMaxRecent);
}
Json streak_run(const daily::DailyFrame& d, std::int64_t limit) {
  return daily::streak_timeline(d, limit);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_streaks) {
  return {{"daily.streak_timeline",
           methods::over_selection(recent_limit, daily::clocked<std::int64_t, streak_run>),
           linear_bench(R"({"recent_limit": 200})")}};
}

}  // namespace kovra::engine::analysis
