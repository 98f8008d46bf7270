// The report of one calendar period (today, this week from Monday, this month, or the last n
// days) in each account's own day, against the same elapsed span of the period before.
#include <algorithm>
#include <cmath>
#include <map>

#include "analysis/daily/daily_analyses.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis::daily {

namespace {

constexpr std::int64_t kDay = 86400;

struct Bounds {
  std::int64_t start = 0;        // first day of the period
  std::int64_t prior_start = 0;  // first day of the period before
};

Bounds bounds_of(const SummarySettings& s, std::int64_t today) {
  if (s.period == "today") return {today, today - 1};
  if (s.period == "this_week") {
    const std::int64_t monday = today - ((today % 7 + 7 + 3) % 7);
    return {monday, monday - 7};
  }
  if (s.period == "this_month") {
    const CivilDate c = civil_from_days(today);
    const std::int64_t first = days_from_civil(c.year, c.month, 1);
    const std::int64_t prior =
        c.month == 1 ? days_from_civil(c.year - 1, 12, 1) : days_from_civil(c.year, c.month - 1, 1);
    return {first, prior};
  }
  const std::int64_t first = today - s.n_days + 1;  // custom
  return {first, first - s.n_days};
}

std::string label_of(const SummarySettings& s) {
  if (s.period == "today") return "Today";
  if (s.period == "this_week") return "This week";
  if (s.period == "this_month") return "This month";
  return "Last " + std::to_string(s.n_days) + " days";
}

std::string lower_first(std::string t) {
  if (!t.empty() && t[0] >= 'A' && t[0] <= 'Z') t[0] = static_cast<char>(t[0] - 'A' + 'a');
  return t;
}

Json best_worst(const std::map<std::string, double>& by, const char* key, bool best) {
  if (by.empty()) return nullptr;
  auto it = best ? std::max_element(by.begin(), by.end(),
                                    [](auto& a, auto& b) { return a.second < b.second; })
                 : std::min_element(by.begin(), by.end(),
                                    [](auto& a, auto& b) { return a.second < b.second; });
  return Json{{key, it->first}, {"pnl", json_number(it->second)}};
}

}  // namespace

Json period_summary(const DailyFrame& d, const SummarySettings& s) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(kNoTrades);

  // Each account's period in its own local seconds: [start, now] and the prior span of the same
  // length ending no later than the period's start.
  const std::size_t na = d.offset_of_account.size();
  std::vector<std::int64_t> start(na), prior_start(na), elapsed(na);
  for (std::uint32_t a = 0; a < na; ++a) {
    const Bounds b = bounds_of(s, d.today(a));
    start[a] = b.start * kDay;
    prior_start[a] = b.prior_start * kDay;
    elapsed[a] = std::max<std::int64_t>(0, d.now + d.offset_of_account[a] - start[a]);
  }

  Tally cur, prev;
  double cum = 0.0, peak = 0.0, max_dd = 0.0, best = -INFINITY, worst = INFINITY;
  std::map<std::int64_t, double> by_day;
  std::map<std::string, double> by_symbol;
  std::int64_t run = 0, best_run = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::uint32_t a = f.account[i];
    const std::int64_t lc = f.close_time[i] + d.offset(i);
    const double p = f.profit_net[i];
    if (lc >= start[a]) {
      cur.add(p);
      cum += p;
      peak = std::max(peak, cum);
      max_dd = std::max(max_dd, peak - cum);
      best = std::max(best, p);
      worst = std::min(worst, p);
      by_day[epoch_day(lc)] += p;
      by_symbol[f.symbol_of(i)] += p;
      run = p > 0 ? run + 1 : 0;
      best_run = std::max(best_run, run);
    } else if (lc >= prior_start[a] && lc < prior_start[a] + elapsed[a]) {
      prev.add(p);
    }
  }

  std::int64_t tz = 0;
  if (!d.single_offset(tz)) tz = 0;
  const Bounds shown = bounds_of(s, epoch_day(d.now + tz));
  const std::string label = label_of(s);
  Json out = {{"available", true},
              {"period",
               {{"key", s.period},
                {"label", label},
                {"start_date", format_day(shown.start)},
                {"end_date", format_day(epoch_day(d.now + tz))},
                {"timezone", d.timezone_label()}}}};
  out["kpi"] = {{"net_pnl", json_number(cur.sum)},
                {"trades", cur.count},
                {"wins", cur.wins},
                {"losses", cur.losses},
                {"win_rate", json_number(cur.win_rate())},
                {"avg_pnl", json_number(cur.avg())},
                {"max_drawdown", json_number(max_dd)},
                {"best_pnl", json_number(cur.count > 0 ? best : 0.0)},
                {"worst_pnl", json_number(cur.count > 0 ? worst : 0.0)}};
  out["comparison"] = {{"delta_pct", prev.sum != 0.0 ? json_number((cur.sum - prev.sum) /
                                                                   std::fabs(prev.sum) * 100.0)
                                                     : Json(nullptr)},
                       {"prev_net_pnl", json_number(prev.sum)},
                       {"prev_trades", prev.count}};

  Json highlights = Json::array();
  if (cur.count == 0) {
    out["headline"] = "No trades closed " + lower_first(label) + " yet.";
  } else {
    // Pages show the period's label beside the headline; it is not repeated here.
    out["headline"] = money_text(cur.sum, true) + " net from " + std::to_string(cur.count) +
                      " trades (" + std::to_string(cur.wins) + " W / " +
                      std::to_string(cur.losses) + " L, win rate " + pct_text(cur.win_rate()) +
                      ").";
    std::map<std::string, double> days_text;
    std::int64_t green = 0;
    for (const auto& [day, pnl] : by_day) {
      days_text[format_day(day)] = pnl;
      if (pnl > 0) ++green;
    }
    out["best_day"] = best_worst(days_text, "date", true);
    out["worst_day"] = best_worst(days_text, "date", false);
    out["best_symbol"] = best_worst(by_symbol, "symbol", true);
    out["worst_symbol"] = best_worst(by_symbol, "symbol", false);
    highlights.push_back(std::to_string(green) + " of " + std::to_string(by_day.size()) +
                         " trading days closed in profit.");
    if (best_run >= 3) {
      highlights.push_back("Longest winning run: " + std::to_string(best_run) + " trades.");
    }
    if (max_dd > 0)
      highlights.push_back("Deepest dip within the period: " + money_text(max_dd) + ".");
    if (prev.count > 0) {
      highlights.push_back("Same span of the previous period: " + money_text(prev.sum, true) +
                           " from " + std::to_string(prev.count) + " trades.");
    }
  }
  out["highlights"] = std::move(highlights);
  return out;
}

}  // namespace kovra::engine::analysis::daily
