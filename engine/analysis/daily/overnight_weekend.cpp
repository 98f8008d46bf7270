// Holding across days: a trade is intraday when it opens and closes on one day of its account,
// over the weekend when its holding spans a Saturday or Sunday, and overnight otherwise. The
// account's day is the broker's server day, whose midnight is the usual swap rollover.
#include <algorithm>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Puts each closed trade into one of three groups by its opening and closing day, totals results,
// swap and holding time per group, and judges the longer holdings against the intraday average.
// One pass fills the groups; pack then turns their totals into output, and worst picks the
// heaviest losers from the row indexes kept along the way. Only one verdict is given, with the
// weekend group tested before the overnight one.
constexpr std::size_t kSamples = 5;

// Day 0, 1970-01-01, was a Thursday and maps to 3. Adding 7 keeps days before 1970 in range: day
// -1 gives (-1 + 7 + 3) % 7 = 2, a Wednesday.
int weekday(std::int64_t day) { return static_cast<int>((day % 7 + 7 + 3) % 7); }  // 0 = Monday

// Both end days count, so Friday to Monday and Sunday to Monday are true, while Monday to Friday
// is false. A gap of 7 days or more must contain a weekend, and answering early keeps the loop to
// at most seven days.
bool spans_weekend(std::int64_t open_day, std::int64_t close_day) {
  if (close_day - open_day >= 7) return true;
  for (std::int64_t day = open_day; day <= close_day; ++day) {
    if (weekday(day) >= 5) return true;
  }
  return false;
}

struct Group {
  Tally t;
  double swap = 0.0, hours = 0.0;
  // Row indexes into the frame, in row order until worst sorts them.
  std::vector<std::size_t> losers;
};

}  // namespace

Json overnight_weekend(const DailyFrame& d) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  Group groups[3];  // intraday, overnight, weekend
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::int64_t od = d.open_day(i), cd = d.close_day(i);
    // The same-day test comes first, so a trade opened and closed on one Saturday is intraday even
    // though spans_weekend would say true.
    Group& g = groups[od == cd ? 0 : (spans_weekend(od, cd) ? 2 : 1)];
    g.t.add(f.profit_net[i]);
    g.swap += f.swap[i];
    g.hours += static_cast<double>(f.close_time[i] - f.open_time[i]) / 3600.0;
    if (f.profit_net[i] < 0) g.losers.push_back(i);
  }
  const double n = static_cast<double>(f.size());
  // Dividing by n relies on the early return for an empty frame. A single group can still be
  // empty, hence the guard on the average holding time. With 30 of 120 trades the ratio is 25.
  const auto pack = [&](const Group& g) {
    return Json{{"count", g.t.count},
                {"ratio", json_number(static_cast<double>(g.t.count) / n * 100.0)},
                {"win_rate", json_number(g.t.win_rate())},
                {"avg_pnl", json_number(g.t.avg())},
                {"total_pnl", json_number(g.t.sum)},
                {"total_swap", json_number(g.swap)},
                {"avg_hold_hours",
                 json_number(g.t.count > 0 ? g.hours / static_cast<double>(g.t.count) : 0.0)}};
  };
  // Takes the group by mutable reference because it sorts the losers in place, largest loss first.
  // Equal losses fall back to the row index, since std::sort does not keep the order of ties and
  // the chosen samples could otherwise vary.
  const auto worst = [&](Group& g) {
    std::sort(g.losers.begin(), g.losers.end(), [&](std::size_t a, std::size_t b) {
      return f.profit_net[a] != f.profit_net[b] ? f.profit_net[a] < f.profit_net[b] : a < b;
    });
    Json rows = Json::array();
    for (std::size_t k = 0; k < g.losers.size() && k < kSamples; ++k) {
      const std::size_t i = g.losers[k];
      rows.push_back(
          Json{{"trade_id", f.id[i]},
               {"symbol", f.symbol_of(i)},
               {"side", f.side_of(i)},
               {"hold_hours",
                json_number(static_cast<double>(f.close_time[i] - f.open_time[i]) / 3600.0)},
               {"swap", json_number(f.swap[i])},
               {"pnl", json_number(f.profit_net[i])}});
    }
    return rows;
  };
  const Tally& in = groups[0].t;
  const Tally& over = groups[1].t;
  const Tally& wknd = groups[2].t;
  std::optional<Message> verdict, advice;
  // Being negative is not enough: a weekend average of -12 is flagged against +4 intraday but not
  // against -20, where the holding is not the weaker part.
  if (wknd.count > 0 && wknd.avg() < 0 && wknd.avg() < in.avg()) {
    verdict = bad_note(MessageCode::DailyOvernightWeekendWeak,
                       std::to_string(wknd.count) + " 笔跨周末持仓平均亏损 " +
                           money_text(wknd.avg(), true) + "，差于日内交易（" +
                           money_text(in.avg(), true) + "）。",
                       {{"count", wknd.count},
                        {"weekend_signed", json_number(wknd.avg())},
                        {"intraday_signed", json_number(in.avg())}});
    advice = message(MessageCode::DailyOvernightWeekendWeakAdvice,
                     "周五收盘前平仓或减仓；周末跳空会越过止损。");
  } else if (over.count > 0 && over.avg() < 0 && over.avg() < in.avg()) {
    verdict = bad_note(MessageCode::DailyOvernightOvernightWeak,
                       "隔夜持仓平均亏损 " + money_text(over.avg(), true) + "（隔夜利息合计 " +
                           money_text(groups[1].swap, true) + "）。",
                       {{"overnight_signed", json_number(over.avg())},
                        {"swap_signed", json_number(groups[1].swap)}});
    advice = message(MessageCode::DailyOvernightOvernightWeakAdvice,
                     "检查隔夜持仓是按计划持有，还是不愿止损。");
  } else if (over.count + wknd.count == 0) {
    verdict = good_note(MessageCode::DailyOvernightIntradayOnly, "所有交易都在开仓当天平仓。");
  } else {
    verdict = message(MessageCode::DailyOvernightHeld,
                      "跨日持仓：隔夜 " + std::to_string(over.count) + " 笔，跨周末 " +
                          std::to_string(wknd.count) + " 笔；均不弱于日内交易。",
                      {{"overnight", over.count}, {"weekend", wknd.count}});
  }
  // Building the samples reorders only the losers, which pack does not read, so the totals do not
  // depend on which runs first.
  Json out = {{"available", true},
              {"intraday", pack(groups[0])},
              {"overnight", pack(groups[1])},
              {"weekend", pack(groups[2])},
              {"samples_overnight_worst", worst(groups[1])},
              {"samples_weekend_worst", worst(groups[2])},
              {"timezone", d.timezone_label()}};
  put_note(out, "verdict", verdict);
  put_note(out, "advice", advice);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

KOVRA_ANALYSIS_ROWS(daily_overnight_weekend) {
  return {{"daily.overnight_weekend",
           methods::over_selection(daily::plain<daily::overnight_weekend>), linear_bench()}};
}

}  // namespace kovra::engine::analysis
