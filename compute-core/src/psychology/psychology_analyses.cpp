// Loss aversion, decision cooling, fatigue and weekday/month-period emotion: each groups the
// trades by one trait and compares the groups' win rates.
#include "psychology/psychology_analyses.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kovra/format.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::psychology {
namespace {

using Groups = std::vector<Tally>;

// Win rate in percent as group_stats stored it, already rounded to two decimals. at() and get()
// throw on a missing or null rate, so call it just for groups that passed group_is_valid or a null
// check on hour_group.
double stored_rate(const Json& group) { return group.at("win_rate").get<double>(); }

std::string rate_text(const Json& group) { return num_text_fixed(stored_rate(group), 1); }

// The median of the ascending order of `v` (reordered in place): the middle element or the mean
// of the two middle ones, found by selection; 0 for an empty series.
double median_of(std::vector<double>& v) {
  // With {4, 1, 3, 2}, mid is index 2. Selection puts 3 there with nothing larger before it, so
  // the lower middle element is the maximum of the front half, 2, and the median is 2.5.
  const std::size_t n = v.size();
  if (n == 0) return 0.0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (n % 2 == 1) return *mid;
  return (*std::max_element(v.begin(), mid) + *mid) / 2.0;
}

// Both indices start at 0, so a single valid group is its own weakest and strongest. They index
// `valid`, not the full bucket array, whose positions differ once a group has been left out.
struct Extremes {
  std::size_t weakest = 0, strongest = 0;
};
// First lowest and last highest win rate among the valid groups, by position in `valid`.
Extremes extremes(const std::vector<const Json*>& valid) {
  Extremes e;
  for (std::size_t i = 1; i < valid.size(); ++i) {
    // Strict < keeps the earliest of equal lows, while >= moves on to the latest of equal highs.
    // Rates 50, 40, 40, 50 give weakest 1 and strongest 3.
    if (stored_rate(*valid[i]) < stored_rate(*valid[e.weakest])) e.weakest = i;
    if (stored_rate(*valid[i]) >= stored_rate(*valid[e.strongest])) e.strongest = i;
  }
  return e;
}

// The group objects of `groups`, each with its label under `label_key`.
Json labelled_groups(const Groups& groups, std::span<const char* const> labels,
                     const char* label_key) {
  Json out = Json::array();
  // Empty groups are kept with null figures, so position b in the result stays bucket b;
  // analyze_weekly_emotion relies on this when it adds totals by index. `labels` needs at least as
  // many entries as `groups`.
  for (std::size_t b = 0; b < groups.size(); ++b) {
    Json g = group_stats(groups[b]);
    g[label_key] = labels[b];
    out.push_back(std::move(g));
  }
  return out;
}

// Returns pointers into `groups` in bucket order, so the array must outlive them and must not be
// changed in size or moved from while they are in use.
std::vector<const Json*> valid_groups(const Json& groups) {
  std::vector<const Json*> valid;
  for (const Json& g : groups) {
    if (group_is_valid(g)) valid.push_back(&g);
  }
  return valid;
}

// Upper limits are inclusive: a gap of 5 goes to bucket 0, 5.5 and 30 to bucket 1. A negative gap
// would land in 0 and NaN in 3, so the caller filters both out first. The indices follow the order
// of kLabels in analyze_decision_cooling.
std::size_t cooling_bucket(double gap) {
  if (gap <= 5) return 0;
  if (gap <= 30) return 1;
  if (gap <= 120) return 2;
  return 3;
}

// Gives null below 5 trades, the same minimum as group_is_valid, so callers test is_null() before
// they read a rate.
Json hour_group(const Tally& t) {
  if (t.count < 5) return nullptr;
  return group_stats(t);
}

}  // namespace

Json unavailable(std::string_view reason) { return Json{{"available", false}, {"reason", reason}}; }

Json group_stats(const Tally& t) {
  // Returning early avoids dividing by zero and keeps the same three keys, with nulls telling "no
  // trades" apart from a real rate of 0.
  if (t.count == 0) return Json{{"count", 0}, {"win_rate", nullptr}, {"avg_pnl", nullptr}};
  const double n = static_cast<double>(t.count);
  // The rate is in percent: 3 wins in 7 trades is 42.857..., stored as 42.86. A trade with zero
  // profit adds to the count but not to the wins.
  return Json{{"count", t.count},
              {"win_rate", json_f64(round2_away(static_cast<double>(t.wins) / n * 100.0))},
              {"avg_pnl", json_f64(round2_away(t.sum / n))}};
}

Json group_stats(std::span<const double> profits) {
  Tally t;
  for (double x : profits) t.add(x);
  return group_stats(t);
}

// Tolerates missing keys and a null rate. is_number_integer() also accepts the unsigned value that
// a size_t count is stored as.
bool group_is_valid(const Json& group) {
  const auto count = group.find("count");
  const auto rate = group.find("win_rate");
  return count != group.end() && count->is_number_integer() && count->get<std::int64_t>() >= 5 &&
         rate != group.end() && rate->is_number();
}

Json analyze_loss_aversion(std::span<const double> p, std::span<const double> d) {
  if (d.empty()) return unavailable("missing_duration");
  if (d.size() != p.size()) return unavailable("invalid_duration");
  std::vector<double> winners, losers;
  winners.reserve(p.size());
  losers.reserve(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Trades without a positive duration are left out, and those with zero profit join neither
    // side, so the two counts can add up to less than the number of trades.
    if (d[i] <= 0) continue;
    if (p[i] > 0) winners.push_back(d[i]);
    if (p[i] < 0) losers.push_back(d[i]);
  }
  if (winners.empty() || losers.empty()) return unavailable("missing_winner_or_loser");
  // The means come first because median_of reorders the vectors, and a floating-point sum can
  // change in its last digits with the order of its terms.
  const double mean_w = mean_left(winners), mean_l = mean_left(losers);
  const double mw = median_of(winners), ml = median_of(losers);
  // The verdict rests on the medians, so a few very long holds don't decide it. Median holds of
  // 1800 s for losers and 600 s for winners give 3, the severe level; exactly 2 is still mild and
  // exactly 1.2 healthy. The unrounded factor is compared, so 2.004 is severe though it is
  // reported as 2.
  const double f = mw > 0 ? ml / mw : 0.0;
  const char* verdict = "健康";
  std::string advice = "盈利单与亏损单持仓时间相当, 心理状态稳定.";
  if (f > 2) {
    verdict = "严重";
    advice = fill_template("亏损单平均持仓是盈利单的 {}× — 显著的损失厌恶, 建议设硬性 SL.",
                           {num_text_fixed(f, 1)});
  } else if (f > 1.2) {
    verdict = "轻度";
    advice =
        fill_template("亏损单平均持仓是盈利单的 {}× — 存在轻微死扛倾向.", {num_text_fixed(f, 1)});
  }
  // Durations arrive in seconds and are divided by 60 for the minute keys; the two factors are
  // plain ratios and need no conversion.
  return Json{{"available", true},
              {"winner_count", winners.size()},
              {"loser_count", losers.size()},
              {"avg_winner_minutes", json_f64(round2_away(mean_w / 60.0))},
              {"avg_loser_minutes", json_f64(round2_away(mean_l / 60.0))},
              {"median_winner_minutes", json_f64(round2_away(mw / 60.0))},
              {"median_loser_minutes", json_f64(round2_away(ml / 60.0))},
              {"hold_loser_factor_avg", json_f64(mean_w > 0 ? round2_away(mean_l / mean_w) : 0.0)},
              {"hold_loser_factor_median", json_f64(round2_away(f))},
              {"verdict", verdict},
              {"advice", std::move(advice)}};
}

Json analyze_decision_cooling(std::span<const double> p, std::span<const double> g) {
  static constexpr std::array<const char*, 4> kLabels{"<5min", "5-30min", "30-120min", ">120min"};
  const std::size_t n = p.size();
  if (n < 5) return unavailable("no_data");
  if (g.size() != n) return unavailable("missing_gap");
  Groups groups(kLabels.size());
  bool any = false;
  // Starts at 1 because the first trade has no earlier one to measure a gap from; g[0] is never
  // read. Each profit is filed under the gap that came before that trade.
  for (std::size_t i = 1; i < n; ++i) {
    if (!std::isfinite(g[i]) || g[i] < 0) continue;
    groups[cooling_bucket(g[i])].add(p[i]);
    any = true;
  }
  if (!any) return unavailable("no_valid_gap");
  Json buckets = labelled_groups(groups, kLabels, "label");
  const std::vector<const Json*> valid = valid_groups(buckets);
  // The edge stays 0 when fewer than two buckets have enough trades to compare, so the key is
  // present in either case.
  Json out{{"available", true}, {"edge_pct", 0.0}};
  if (valid.size() < 2) {
    out["verdict"] = "样本不足";
    out["advice"] = "样本不足以判断决策冷却效果.";
  } else {
    const Extremes e = extremes(valid);
    const Json& weak = *valid[e.weakest];
    const Json& strong = *valid[e.strongest];
    // Difference in percentage points, never negative. Rates of 60 and 44 give 16, above the 15
    // limit; a difference of exactly 15 falls to the mild level and exactly 8 to no difference.
    const double d = stored_rate(strong) - stored_rate(weak);
    out["edge_pct"] = json_f64(round2_away(d));
    const std::string weak_label = weak.at("label").get<std::string>();
    if (d > 15) {
      out["verdict"] = "显著";
      out["advice"] = fill_template(
          "在 {} 内开仓胜率仅 {}%, 显著低于 {} 的 {}%, 建议强制冷却.",
          {weak_label, rate_text(weak), strong.at("label").get<std::string>(), rate_text(strong)});
    } else if (d > 8) {
      out["verdict"] = "轻度";
      out["advice"] =
          fill_template("间隔 < {} 的胜率偏低, 可考虑加入 5 分钟冷却规则.", {weak_label});
    } else {
      out["verdict"] = "无明显差异";
      out["advice"] = "不同间隔之间胜率差异较小, 决策节奏稳定.";
    }
  }
  // Moved last, since `valid`, `weak` and `strong` refer to objects inside `buckets`.
  out["buckets"] = std::move(buckets);
  return out;
}

Json analyze_fatigue(std::span<const double> p, std::span<const std::int64_t> h,
                     std::span<const std::int64_t> o, double corr) {
  static constexpr std::array<const char*, 5> kLabels{"1st", "2nd", "3rd", "4th", "5th+"};
  const std::size_t n = p.size();
  if (n == 0) return unavailable("no_data");
  if (o.size() != n || h.size() != n) return unavailable("missing_open_time");
  Groups intraday(kLabels.size());
  // Hours 0 to 5 count as late, every other value as other, so each trade lands in exactly one of
  // the two.
  Tally late, other;
  for (std::size_t i = 0; i < n; ++i) {
    // The trade's number within its day is limited to 1..5 and shifted to an index: 1 goes to 0, 7
    // to 4, and a stray 0 to 0 instead of outside the vector.
    intraday[static_cast<std::size_t>(std::clamp<std::int64_t>(o[i], 1, 5) - 1)].add(p[i]);
    (h[i] <= 5 ? late : other).add(p[i]);
  }
  Json buckets = labelled_groups(intraday, kLabels, "label");
  std::string fatigue_signal;
  const std::vector<const Json*> valid = valid_groups(buckets);
  if (valid.size() >= 3) {
    // Compares the earliest and latest valid buckets, not the extremes. If just 1st, 2nd and 4th
    // have 5 trades, 1st is set against 4th. A rate that rises over the day gives a negative drop
    // and no signal.
    const Json& first = *valid.front();
    const Json& last = *valid.back();
    const double drop = stored_rate(first) - stored_rate(last);
    if (drop > 15) {
      fatigue_signal =
          fill_template("第 1 笔胜率 {}% → 第 {} 跌至 {}%, 存在显著疲劳衰减.",
                        {rate_text(first), last.at("label").get<std::string>(), rate_text(last)});
    } else if (drop > 8) {
      fatigue_signal = fill_template("日内交易次数越多胜率轻微下降 ({}% → {}%).",
                                     {rate_text(first), rate_text(last)});
    }
  }
  Json late_group = hour_group(late), other_group = hour_group(other);
  std::string late_signal;
  // The null checks must come first, because stored_rate throws on a null group. Just a late rate
  // more than 10 points below the other hours counts; a better one gives no signal.
  if (!late_group.is_null() && !other_group.is_null() &&
      stored_rate(other_group) - stored_rate(late_group) > 10) {
    late_signal = fill_template("凌晨 (0-6 UTC) 胜率 {}% 显著低于其他时段 {}%.",
                                {rate_text(late_group), rate_text(other_group)});
  }
  const bool tired = !fatigue_signal.empty() || !late_signal.empty();
  return Json{{"available", true},
              {"intraday_buckets", std::move(buckets)},
              {"late_night", std::move(late_group)},
              {"other_hours", std::move(other_group)},
              {"daily_count_pnl_corr", json_f64(round4_away(corr))},
              {"verdict", tired ? "存在疲劳信号" : "无明显疲劳"},
              {"fatigue_signal", std::move(fatigue_signal)},
              {"late_signal", std::move(late_signal)}};
}

Json analyze_weekly_emotion(std::span<const double> p, std::span<const std::int64_t> w,
                            std::span<const std::int64_t> m) {
  static constexpr std::array<const char*, 7> kDays{"周一", "周二", "周三", "周四",
                                                    "周五", "周六", "周日"};
  static constexpr std::array<const char*, 3> kPeriods{"月初(1-7)", "月中(8-21)", "月末(22-31)"};
  const std::size_t n = p.size();
  if (n == 0) return unavailable("no_data");
  if (m.size() != n || w.size() != n) return unavailable("missing_open_time");
  Groups days(kDays.size()), periods(kPeriods.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Weekday 0 is the first label, 周一. Limiting to 0..6 keeps an unexpected number inside the
    // vector.
    days[static_cast<std::size_t>(std::clamp<std::int64_t>(w[i], 0, 6))].add(p[i]);
    // Days 7 and 21 still belong to the earlier period: 7 goes to 0, 8 and 21 to 1, 22 to 2.
    periods[m[i] <= 7 ? 0 : m[i] <= 21 ? 1 : 2].add(p[i]);
  }
  Json weekly = labelled_groups(days, kDays, "day");
  for (std::size_t d = 0; d < days.size(); ++d) {
    // A day without trades gets a total of 0 here, while its rate and average stay null.
    weekly[d]["total_pnl"] = json_f64(round2_away(days[d].sum));
  }
  std::string note;
  const std::vector<const Json*> valid = valid_groups(weekly);
  // The note needs three valid weekdays and a spread above 15 points; otherwise it stays an empty
  // text. The monthly groups have no part in it.
  if (valid.size() >= 3) {
    const Extremes e = extremes(valid);
    const Json& weak = *valid[e.weakest];
    if (stored_rate(*valid[e.strongest]) - stored_rate(weak) > 15) {
      note = fill_template("{} 胜率最低 ({}%) — 可能存在情绪低谷, 建议减少该日交易.",
                           {weak.at("day").get<std::string>(), rate_text(weak)});
    }
  }
  return Json{{"available", true},
              {"weekly", std::move(weekly)},
              {"monthly", labelled_groups(periods, kPeriods, "period")},
              {"note", std::move(note)}};
}

}  // namespace kovra::compute::psychology
