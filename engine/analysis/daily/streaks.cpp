// Win and loss streaks in close order over the whole selection. A trade with a net result of
// exactly zero is "flat": it ends the running streak and starts none.
#include <algorithm>

#include "analysis/daily/daily_analyses.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr std::size_t kListedPerType = 20;

struct Streak {
  int sign;                 // +1 win, -1 loss
  std::size_t first, last;  // rows
  std::int64_t length;
  double pnl;
};

int sign_of(double p) { return p > 0 ? 1 : (p < 0 ? -1 : 0); }
const char* type_of(int sign) { return sign > 0 ? "win" : (sign < 0 ? "loss" : "flat"); }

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

Json streak_timeline(const DailyFrame& d, std::int64_t recent_limit) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  std::vector<Streak> streaks;
  std::vector<std::int64_t> index(f.size(), 0);
  std::int64_t month_run = 0, month_win = 0, month_loss = 0;
  int month_sign = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double p = f.profit_net[i];
    const int s = sign_of(p);
    if (s != 0) {
      if (!streaks.empty() && streaks.back().sign == s && streaks.back().last + 1 == i) {
        Streak& cur = streaks.back();
        cur.last = i;
        ++cur.length;
        cur.pnl += p;
      } else {
        streaks.push_back({s, i, i, 1, p});
      }
      index[i] = streaks.back().length;
    }
    // This month's streaks count this month's trades only.
    const std::int64_t today = d.today(f.account[i]);
    const CivilDate t = civil_from_days(today);
    const std::int64_t day = d.close_day(i);
    if (day >= days_from_civil(t.year, t.month, 1) && day <= today) {
      month_run = (s != 0 && s == month_sign) ? month_run + 1 : (s != 0 ? 1 : 0);
      month_sign = s;
      if (s > 0) month_win = std::max(month_win, month_run);
      if (s < 0) month_loss = std::max(month_loss, month_run);
    }
  }
  const Streak* best_win = nullptr;
  const Streak* best_loss = nullptr;
  for (const Streak& s : streaks) {
    const Streak*& best = s.sign > 0 ? best_win : best_loss;
    if (best == nullptr || s.length > best->length) best = &s;
  }

  // The longest streaks of each type, then listed in time order.
  std::vector<std::size_t> keep;
  for (int sign : {1, -1}) {
    std::vector<std::size_t> of_type;
    for (std::size_t k = 0; k < streaks.size(); ++k) {
      if (streaks[k].sign == sign) of_type.push_back(k);
    }
    std::stable_sort(of_type.begin(), of_type.end(), [&](std::size_t a, std::size_t b) {
      return streaks[a].length > streaks[b].length;
    });
    if (of_type.size() > kListedPerType) of_type.resize(kListedPerType);
    keep.insert(keep.end(), of_type.begin(), of_type.end());
  }
  std::sort(keep.begin(), keep.end());
  Json listed = Json::array();
  for (std::size_t k : keep) listed.push_back(streak_json(d, streaks[k]));

  Json timeline = Json::array();
  const std::size_t from = f.size() > static_cast<std::size_t>(recent_limit)
                               ? f.size() - static_cast<std::size_t>(recent_limit)
                               : 0;
  for (std::size_t i = from; i < f.size(); ++i) {
    timeline.push_back(Json{{"trade_id", f.id[i]},
                            {"close_time", d.close_text(i)},
                            {"type", type_of(sign_of(f.profit_net[i]))},
                            {"streak_index", index[i]},
                            {"pnl", json_number(f.profit_net[i])}});
  }
  Json out = {{"available", true},
              {"total_trades", f.size()},
              {"max_win_streak", best_win ? best_win->length : 0},
              {"max_loss_streak", best_loss ? best_loss->length : 0},
              {"max_win_streak_period", period_of(d, best_win)},
              {"max_loss_streak_period", period_of(d, best_loss)},
              {"this_month", {{"max_win_streak", month_win}, {"max_loss_streak", month_loss}}},
              {"timeline", std::move(timeline)},
              {"streaks", std::move(listed)},
              {"n_streaks", streaks.size()}};
  if (!streaks.empty() && streaks.back().last + 1 == f.size()) {
    const Streak& s = streaks.back();
    out["current_streak"] = {{"type", type_of(s.sign)},
                             {"length", s.length},
                             {"start_date", format_day(d.close_day(s.first))},
                             {"total_pnl", json_number(s.pnl)}};
  }
  return out;
}

}  // namespace kovra::engine::analysis::daily
