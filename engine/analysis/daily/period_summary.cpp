// The report of one calendar period (today, this week from Monday, this month, or the last n
// days) in each account's own day, against the same elapsed span of the period before.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/day_text.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "frame/frame_work_columns.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Compares the closed trades of a calendar period with the equally long opening stretch of the
// period before. bounds_of gives the two starting days, which period_summary turns into local
// seconds for each account; a single pass over the rows then feeds the current or the previous
// tally. Drawdown and winning streak depend on the rows coming in closing order. summary_settings
// must check the period name beforehand, because bounds_of and label_of treat a name they do not
// recognise as the last n days.
constexpr std::int64_t kDay = 86400;

struct Bounds {
  std::int64_t start = 0;        // first day of the period
  std::int64_t prior_start = 0;  // first day of the period before
};

Bounds bounds_of(const SummarySettings& s, std::int64_t today) {
  if (s.period == "today") return {today, today - 1};
  if (s.period == "this_week") {
    // Steps back to Monday: day 0 was a Thursday, for which the bracket gives 3, so Monday is day
    // -3. Adding 7 keeps the remainder positive for days before 1970.
    const std::int64_t monday = today - ((today % 7 + 7 + 3) % 7);
    return {monday, monday - 7};
  }
  if (s.period == "this_month") {
    const CivilDate c = civil_from_days(today);
    const std::int64_t first = days_from_civil(c.year, c.month, 1);
    // January has to look back to December of the year before.
    const std::int64_t prior =
        c.month == 1 ? days_from_civil(c.year - 1, 12, 1) : days_from_civil(c.year, c.month - 1, 1);
    return {first, prior};
  }
  // Today is one of the n days: with n = 30 and today = 100 the period is days 71 to 100, and the
  // one before starts at 41.
  const std::int64_t first = today - s.n_days + 1;  // custom
  return {first, first - s.n_days};
}

Message label_of(const SummarySettings& s) {
  if (s.period == "today") return message(MessageCode::DailyPeriodToday, "今天");
  if (s.period == "this_week") return message(MessageCode::DailyPeriodThisWeek, "本周");
  if (s.period == "this_month") return message(MessageCode::DailyPeriodThisMonth, "本月");
  return message(MessageCode::DailyPeriodLastDays, "最近 " + std::to_string(s.n_days) + " 天",
                 {{"n", s.n_days}});
}

// Returns null for an empty map. On a tie both searches keep the first entry in key order, so the
// choice is repeatable.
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
  if (f.empty()) return unavailable(no_trades());

  // Each account's period in its own local seconds: [start, now] and the prior span of the same
  // length ending no later than the period's start.
  const std::size_t na = d.offset_of_account.size();
  std::vector<std::int64_t> start(na), prior_start(na), elapsed(na);
  for (std::uint32_t a = 0; a < na; ++a) {
    const Bounds b = bounds_of(s, d.today(a));
    start[a] = b.start * kDay;
    prior_start[a] = b.prior_start * kDay;
    // The time gone by since the period began, reused as the length of the prior span. On a
    // Wednesday at 10:00 this_week gives 2 days and 10 hours, 208,800 seconds, so last week is
    // also counted up to its Wednesday at 10:00.
    elapsed[a] = std::max<std::int64_t>(0, d.now + d.offset_of_account[a] - start[a]);
  }

  Tally cur, prev;
  // The infinities let the first trade set both extremes; they must not reach the output, so the
  // results below use 0 when nothing was counted. The peak starts at 0, so an opening loss already
  // counts as drawdown.
  double cum = 0.0, peak = 0.0, max_dd = 0.0, best = -INFINITY, worst = INFINITY;
  // Sums by local day and by symbol id, each added in trade order; the period's trades mostly
  // share their day with the trade before, so the day's entry is kept at hand.
  std::map<std::int64_t, double> by_day;
  std::vector<double> symbol_pnl(f.symbols.size(), 0.0);
  // Tells a symbol whose results cancel to exactly zero from one that was not traded in the
  // period.
  std::vector<std::uint8_t> symbol_seen(f.symbols.size(), 0);
  // The iterator can be kept across insertions because std::map does not invalidate it.
  auto day_at = by_day.end();
  // The local seconds of that entry's day: a row within them needs no day worked out.
  std::int64_t day_first = 0, day_next = 0;
  std::int64_t run = 0, best_run = 0;
  // A row closing before every account's prior span counts nowhere: in a long history those are
  // nearly all the rows, so they are not read.
  std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
  // Subtracting the offset turns a local start back into the clock of close_time, which the search
  // below works on.
  for (std::uint32_t a = 0; a < na; ++a)
    earliest = std::min(earliest, prior_start[a] - d.offset_of_account[a]);
  // This only skips the early rows. With several accounts a later row may still lie before its own
  // account's prior span, so each row is tested again inside.
  for (std::size_t i = first_close_at_or_after(f, earliest); i < f.size(); ++i) {
    const std::uint32_t a = f.account[i];
    const std::int64_t lc = f.close_time[i] + d.offset(i);
    const double p = f.profit_net[i];
    // Tested before the prior span because the two can overlap: late on 31 March the elapsed time
    // is longer than February, so a span starting on 1 February runs into March. Those rows belong
    // to the current period and are not counted twice.
    if (lc >= start[a]) {
      cur.add(p);
      cum += p;
      peak = std::max(peak, cum);
      // Results of 50, -80 and 30 give running sums of 50, -30 and 0 against a peak of 50, so the
      // drawdown is 80 and the later gain does not reduce it.
      max_dd = std::max(max_dd, peak - cum);
      best = std::max(best, p);
      worst = std::min(worst, p);
      if (lc < day_first || lc >= day_next) {
        const std::int64_t day = epoch_day(lc);
        day_first = day * kDay;
        day_next = day_first + kDay;
        // Accounts with different offsets can make the day step back and forth, so the entry may
        // already exist; try_emplace then finds it and otherwise starts it at zero. The end() test
        // must precede the dereference.
        if (day_at == by_day.end() || day_at->first != day) day_at = by_day.try_emplace(day).first;
      }
      day_at->second += p;
      symbol_pnl[f.symbol[i]] += p;
      symbol_seen[f.symbol[i]] = 1;
      // A break-even trade ends the streak just as a loss does.
      run = p > 0 ? run + 1 : 0;
      best_run = std::max(best_run, run);
    } else if (lc >= prior_start[a] && lc < prior_start[a] + elapsed[a]) {
      // Rows after the matching stretch but before the current period fall through and count in
      // neither tally.
      prev.add(p);
    }
  }

  std::int64_t tz = 0;
  // Affects only the dates shown: without a common offset they follow offset zero, while the sums
  // above keep to each account's own days.
  if (!d.single_offset(tz)) tz = 0;
  const Bounds shown = bounds_of(s, epoch_day(d.now + tz));
  Json period = {{"key", s.period},
                 {"start_date", format_day(shown.start)},
                 {"end_date", format_day(epoch_day(d.now + tz))}};
  put_note(period, "label", label_of(s));
  put_note(period, "timezone", d.timezone());
  Json out = {{"available", true}, {"period", std::move(period)}};
  out["kpi"] = {{"net_pnl", json_number(cur.sum)},
                {"trades", cur.count},
                {"wins", cur.wins},
                {"losses", cur.losses},
                {"win_rate", json_number(cur.win_rate())},
                {"avg_pnl", json_number(cur.avg())},
                {"max_drawdown", json_number(max_dd)},
                {"best_pnl", json_number(cur.count > 0 ? best : 0.0)},
                {"worst_pnl", json_number(cur.count > 0 ? worst : 0.0)}};
  // Dividing by the absolute value keeps the sign meaning better or worse: from -200 to 100 is 300
  // / 200, or +150 percent. A previous sum of zero has no percentage and gives null.
  out["comparison"] = {{"delta_pct", prev.sum != 0.0 ? json_number((cur.sum - prev.sum) /
                                                                   std::fabs(prev.sum) * 100.0)
                                                     : Json(nullptr)},
                       {"prev_net_pnl", json_number(prev.sum)},
                       {"prev_trades", prev.count}};

  std::vector<Message> highlights;
  // Without trades the best and worst day and symbol keys are absent from the output, and the
  // highlights stay empty.
  if (cur.count == 0) {
    put_note(out, "headline",
             message(MessageCode::DailySummaryHeadlineNone, "本期暂无已平仓交易。"));
  } else {
    // Pages show the period's label beside the headline; it is not repeated here.
    put_note(
        out, "headline",
        message(MessageCode::DailySummaryHeadline,
                "净盈亏 " + money_text(cur.sum, true) + "，共 " + std::to_string(cur.count) +
                    " 笔交易（" + std::to_string(cur.wins) + " 胜 / " + std::to_string(cur.losses) +
                    " 负，胜率 " + pct_text(cur.win_rate()) + "）。",
                {{"net_signed", json_number(cur.sum)},
                 {"count", cur.count},
                 {"wins", cur.wins},
                 {"losses", cur.losses},
                 {"win_rate_pct", json_number(cur.win_rate())}}));
    // Rekeyed by text because best_worst takes string keys, which lets days and symbols share it.
    std::map<std::string, double> days_text;
    std::int64_t green = 0;
    for (const auto& [day, pnl] : by_day) {
      days_text[format_day(day)] = pnl;
      if (pnl > 0) ++green;
    }
    out["best_day"] = best_worst(days_text, "date", true);
    out["worst_day"] = best_worst(days_text, "date", false);
    std::map<std::string, double> by_symbol;
    for (std::uint32_t k = 0; k < symbol_pnl.size(); ++k) {
      if (symbol_seen[k]) by_symbol.emplace(f.symbols.text(k), symbol_pnl[k]);
    }
    out["best_symbol"] = best_worst(by_symbol, "symbol", true);
    out["worst_symbol"] = best_worst(by_symbol, "symbol", false);
    highlights.push_back(message(MessageCode::DailySummaryGreenDays,
                                 std::to_string(by_day.size()) + " 个交易日中有 " +
                                     std::to_string(green) + " 个以盈利收盘。",
                                 {{"green", green}, {"days", by_day.size()}}));
    if (best_run >= 3) {
      highlights.push_back(message(MessageCode::DailySummaryWinRun,
                                   "最长连胜：" + std::to_string(best_run) + " 笔。",
                                   {{"count", best_run}}));
    }
    if (max_dd > 0) {
      highlights.push_back(message(MessageCode::DailySummaryDip,
                                   "期内最深回撤：" + money_text(max_dd) + "。",
                                   {{"dip_money", json_number(max_dd)}}));
    }
    if (prev.count > 0) {
      highlights.push_back(message(MessageCode::DailySummaryPrevious,
                                   "上一周期同期：" + money_text(prev.sum, true) + "，共 " +
                                       std::to_string(prev.count) + " 笔交易。",
                                   {{"net_signed", json_number(prev.sum)}, {"count", prev.count}}));
    }
  }
  // Texts and codes come from the same list, so a new highlight belongs in the vector above and
  // not in either output.
  out["highlights"] = message_texts(highlights);
  out["highlight_codes"] = message_codes(highlights);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

Result<daily::SummarySettings> summary_settings(const Json& p) {
  daily::SummarySettings s;
  auto it = p.find("period");
  // A missing or null period keeps the default of SummarySettings; another type is refused, not
  // ignored.
  if (it != p.end() && !it->is_null()) {
    if (!it->is_string()) return invalid_params("period must be a string");
    s.period = it->get<std::string>();
  }
  if (s.period != "today" && s.period != "this_week" && s.period != "this_month" &&
      s.period != "custom") {
    return invalid_params("period must be \"today\", \"this_week\", \"this_month\" or \"custom\"");
  }
  // Checked for every period, though bounds_of and label_of use it only for custom, so an invalid
  // n_days fails even with this_week. The lower limit of 1 keeps a custom period from being empty.
  KOVRA_TRY(s.n_days, methods::integer(p, "n_days", 30, 1, daily::kMaxDays));
  return s;
}
Json summary_run(const daily::DailyFrame& d, daily::SummarySettings s) {
  return daily::period_summary(d, s);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_summary) {
  return {{"daily.summary",
           methods::over_selection(summary_settings,
                                   daily::clocked<daily::SummarySettings, summary_run>),
           linear_bench(R"({"period": "this_week"})")}};
}

}  // namespace kovra::engine::analysis
