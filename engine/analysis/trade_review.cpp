// The engine's written review of a selection, built by fixed rules from its stored trades and
// metrics (no language model).
#include "analysis/trade_review.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

// snprintf writes at most 63 characters plus the terminator, so a very large value is cut and does
// not overrun the buffer. fixed(7.126) gives "7.13".
std::string fixed(double v, int digits = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// A missing or non-numeric figure becomes NaN, and each ordered comparison with NaN is false. The
// rules below can thus test a figure directly: without it, neither the praise nor the criticism
// applies.
double num(const Json& m, const char* key) {
  const auto it = m.find(key);
  return it != m.end() && it->is_number() ? it->get<double>() : NAN;
}

// Break-even trades raise `count` but not `wins`, so they lower the win rate.
struct Group {
  std::size_t count = 0, wins = 0;
  double net = 0.0;
};

// Net result per key, over finite trades.
template <class KeyOf>
auto grouped(const store::TradeFrame& f, KeyOf key_of) {
  // The key type follows from what `key_of` returns. The map keeps its keys sorted, which makes
  // the choice between equal groups in `extremes` repeatable.
  std::map<decltype(key_of(std::size_t{0})), Group> out;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // One NaN would spoil the whole sum. The test comes before out[...] creates an entry, so each
    // group in the result holds at least one trade, as group_evidence needs for its division.
    if (!std::isfinite(f.profit_net[i])) continue;
    Group& g = out[key_of(i)];
    ++g.count;
    g.wins += f.profit_net[i] > 0.0;
    g.net += f.profit_net[i];
  }
  return out;
}

// The judged group (enough trades) with the lowest and the highest net result.
template <class Map>
std::pair<typename Map::const_iterator, typename Map::const_iterator> extremes(const Map& m) {
  // end() means that no group was large enough; both iterators are then end(), otherwise both are
  // valid. With one judged group, or with equal nets, they point to the same entry. They point
  // into `m`, so the map must outlive them.
  auto low = m.end(), high = m.end();
  for (auto it = m.begin(); it != m.end(); ++it) {
    if (it->second.count < kReviewMinGroup) continue;
    if (low == m.end() || it->second.net < low->second.net) low = it;
    if (high == m.end() || it->second.net > high->second.net) high = it;
  }
  return {low, high};
}

// `j` is taken by value, so the key goes into the function's own copy, which lets callers extend a
// temporary in one expression.
template <class T>
Json with_key(Json j, const char* key, const T& value) {
  j[key] = value;
  return j;
}

// Net is rounded to two decimals, 12.3456 becoming 12.35, and the win rate is in percent: 3 wins
// of 8 give 37.5. The group must not be empty.
Json group_evidence(const Group& g) {
  return {{"trade_count", g.count},
          {"net_profit", std::round(g.net * 100.0) / 100.0},
          {"win_rate", double(g.wins) / double(g.count) * 100.0}};
}

// The averages stay NaN when there is no win or no loss to average, so callers check the counts
// first.
struct Holding {
  double win_hours = NAN, loss_hours = NAN;
  std::size_t wins = 0, losses = 0;
};
Holding holding(const store::TradeFrame& f) {
  Holding h;
  double w = 0.0, l = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double hours = double(f.close_time[i] - f.open_time[i]) / 3600.0;
    // A trade that closes before it opens has no usable duration and is left out of the counts as
    // well as the sums.
    if (!std::isfinite(f.profit_net[i]) || hours < 0.0) continue;
    // Break-even trades match neither line and affect neither average.
    if (f.profit_net[i] > 0.0) w += hours, ++h.wins;
    if (f.profit_net[i] < 0.0) l += hours, ++h.losses;
  }
  if (h.wins) h.win_hours = w / double(h.wins);
  if (h.losses) h.loss_hours = l / double(h.losses);
  return h;
}

// Win rates of the trade after a win and after a loss (non-zero outcomes in order).
struct AfterOutcome {
  std::size_t after_win = 0, win_after_win = 0, after_loss = 0, win_after_loss = 0;
};
AfterOutcome after_outcome(const store::TradeFrame& f) {
  AfterOutcome a;
  // 0 means that no outcome has been seen yet, so the first win or loss is not counted as
  // following anything.
  int previous = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double p = f.profit_net[i];
    // Skipped trades leave `previous` as it was. For win, break-even, loss, win, the loss counts
    // as coming after a win and the last win as coming after a loss: after_win 1, win_after_win 0,
    // after_loss 1, win_after_loss 1.
    if (!std::isfinite(p) || p == 0.0) continue;
    const int now = p > 0.0 ? 1 : -1;
    if (previous == 1) ++a.after_win, a.win_after_win += now == 1;
    if (previous == -1) ++a.after_loss, a.win_after_loss += now == 1;
    previous = now;
  }
  return a;
}

// The share is a fraction of all trades, finite result or not. A stop counts when its flag is set
// and its price is above zero.
double stop_share(const store::TradeFrame& f) {
  if (f.empty()) return NAN;
  std::size_t with = 0;
  for (std::size_t i = 0; i < f.size(); ++i) with += f.has(i, store::kHasSl) && f.sl[i] > 0.0;
  return double(with) / double(f.size());
}

// Indexed by utc_weekday, so Sunday must stay first.
const char* const kWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

// In C++ the remainder of a negative number is negative, hence the added day and second remainder:
// t = -1 gives 86399 seconds, which is hour 23.
std::int64_t utc_hour(std::int64_t t) { return ((t % 86400) + 86400) % 86400 / 3600; }
std::int64_t utc_weekday(std::int64_t t) {
  // Plain division rounds toward zero and would put the last day before 1970 into day 0. The
  // shifted form rounds down: t = -1 gives day -1. Day 0 was a Thursday, so adding 4 makes Sunday
  // 0, and day -1 gives 3, Wednesday.
  const std::int64_t day = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  return ((day + 4) % 7 + 7) % 7;
}

Json unavailable() { return {{"available", false}, {"unavailable_reason", "trade_data_required"}}; }

}  // namespace

// Works from the metrics alone and does not read trades. Each rule adds a sentence independently,
// so both lists can be empty or filled at once. Rates and drawdown are in percent here, not
// fractions.
Json review_summary(const Json& m, double initial_balance) {
  const auto n = m.value("trade_count", 0);
  if (n == 0) return unavailable();
  const double net = num(m, "net_profit"), win = num(m, "win_rate"), pf = num(m, "profit_factor"),
               dd = num(m, "max_drawdown_pct"), expectancy = num(m, "expectancy"),
               payoff = num(m, "payoff_ratio");
  // JSON has no infinity, so a profit factor without a finite value is marked by this flag. The
  // rules consult it before they judge `pf`.
  const bool pf_infinite = m.value("profit_factor_is_infinite", false);
  // A net of -250 on a balance of 10000 gives -2.5. A balance of zero gives no finite result, and
  // "return_pct" is then null.
  const double return_pct = net / initial_balance * 100.0;
  Json strengths = Json::array(), weaknesses = Json::array();
  if (pf_infinite || pf >= 1.5) strengths.push_back("盈利因子达到 1.5 以上，盈利明显大于亏损。");
  if (!pf_infinite && pf < 1.0) weaknesses.push_back("盈利因子低于 1，总亏损超过总盈利。");
  if (expectancy > 0.0)
    strengths.push_back("每笔交易的平均期望为正（" + fixed(expectancy) + "）。");
  if (expectancy < 0.0)
    weaknesses.push_back("每笔交易的平均期望为负（" + fixed(expectancy) + "）。");
  // Values from 10 to 20 percent earn neither remark, just as a profit factor from 1 up to 1.5
  // does above.
  if (dd < 10.0) strengths.push_back("最大回撤低于 10%。");
  if (dd > 20.0) weaknesses.push_back("最大回撤超过 20%（" + fixed(dd) + "%）。");
  // At a payoff of 0.5 a trader breaks even with a win rate of 1 / (1 + 0.5), about 66.7%, so a
  // smaller payoff needs an even higher one.
  if (payoff < 0.5 && win < 70.0)
    weaknesses.push_back("平均盈利不到平均亏损的一半，而胜率不足以弥补。");
  if (n < 30) weaknesses.push_back("样本少于 30 笔，以上结论的把握有限。");
  const std::string headline = "共 " + std::to_string(n) + " 笔交易，净利润 " + fixed(net) + "（" +
                               fixed(return_pct) + "%），胜率 " + fixed(win, 1) + "%，盈利因子 " +
                               (pf_infinite ? std::string("∞") : fixed(pf)) + "，最大回撤 " +
                               fixed(dd) + "%。";
  // The sentences carry rounded numbers, while "figures" passes on the unrounded metrics, with
  // null where one is absent.
  return {{"available", true},
          {"generated_by", "rules"},
          {"headline", headline},
          {"strengths", std::move(strengths)},
          {"weaknesses", std::move(weaknesses)},
          {"figures",
           {{"trade_count", n},
            {"net_profit", m.value("net_profit", Json())},
            {"return_pct", std::isfinite(return_pct) ? Json(return_pct) : Json()},
            {"win_rate", m.value("win_rate", Json())},
            {"profit_factor", pf_infinite ? Json() : m.value("profit_factor", Json())},
            {"expectancy", m.value("expectancy", Json())},
            {"max_drawdown_pct", m.value("max_drawdown_pct", Json())}}}};
}

// Runs a fixed series of independent checks, each adding at most one finding except the symbol
// check, which can add two. An empty list with available = true means that no check found
// anything.
Json review_patterns(const store::TradeFrame& f) {
  if (f.empty()) return unavailable();
  Json patterns = Json::array();
  auto add = [&](const char* id, std::string title, std::string detail, Json evidence) {
    patterns.push_back({{"id", id},
                        {"title", std::move(title)},
                        {"detail", std::move(detail)},
                        {"evidence", std::move(evidence)}});
  };
  const auto symbols = grouped(f, [&](std::size_t i) { return f.symbol_of(i); });
  // Best and worst make sense just in comparison, so two different judged symbols are required.
  // The sign tests then keep a losing symbol from being called best and a profitable one worst.
  if (const auto [low, high] = extremes(symbols); low != symbols.end() && low != high) {
    if (high->second.net > 0.0)
      add("best_symbol", "表现最好的品种：" + high->first,
          high->first + " 贡献净利润 " + fixed(high->second.net) + "。",
          with_key(group_evidence(high->second), "symbol", high->first));
    if (low->second.net < 0.0)
      add("worst_symbol", "表现最差的品种：" + low->first,
          low->first + " 净亏损 " + fixed(-low->second.net) + "。",
          with_key(group_evidence(low->second), "symbol", low->first));
  }
  const auto hours = grouped(f, [&](std::size_t i) { return utc_hour(f.open_time[i]); });
  // Unlike the symbols, one judged hour is enough here, because the finding rests on its loss and
  // not on a comparison.
  if (const auto [low, high] = extremes(hours); low != hours.end() && low->second.net < 0.0) {
    add("worst_open_hour", "最差的开仓时段：UTC " + std::to_string(low->first) + " 点",
        "在该小时开仓的交易净亏损 " + fixed(-low->second.net) + "。",
        with_key(group_evidence(low->second), "hour_utc", low->first));
  }
  // Grouped by the close, whereas the hours above are grouped by the open.
  const auto days = grouped(f, [&](std::size_t i) { return utc_weekday(f.close_time[i]); });
  if (const auto [low, high] = extremes(days); low != days.end() && low->second.net < 0.0) {
    add("worst_weekday", std::string("最差的平仓日：") + kWeekdays[low->first],
        "该日平仓的交易净亏损 " + fixed(-low->second.net) + "。",
        with_key(group_evidence(low->second), "weekday", low->first));
  }
  const auto sides = grouped(f, [&](std::size_t i) { return f.side_of(i); });
  if (sides.size() == 2) {
    const Group &a = sides.begin()->second, &b = sides.rbegin()->second;
    // The finding needs one side in profit and the other not. After this test the side with the
    // higher net is the profitable one, which is what `good` and `bad` rely on.
    if (a.count >= kReviewMinGroup && b.count >= kReviewMinGroup && (a.net > 0) != (b.net > 0)) {
      const auto& good = a.net > b.net ? *sides.begin() : *sides.rbegin();
      const auto& bad = a.net > b.net ? *sides.rbegin() : *sides.begin();
      add("side_bias", "多空表现分化",
          good.first + " 方向盈利 " + fixed(good.second.net) + "，" + bad.first + " 方向亏损 " +
              fixed(-bad.second.net) + "。",
          {{good.first, group_evidence(good.second)}, {bad.first, group_evidence(bad.second)}});
    }
  }
  const Holding h = holding(f);
  // The check for positive win hours protects the ratio in the text. Winners held 2 hours and
  // losers 4 trigger it, as 4 is above 3, and the text says 2.0 times; losers held exactly 3 hours
  // do not.
  if (h.wins >= kReviewMinGroup && h.losses >= kReviewMinGroup && h.win_hours > 0.0 &&
      h.loss_hours > 1.5 * h.win_hours) {
    add("holding_losers", "亏损单持有更久",
        "亏损单平均持有 " + fixed(h.loss_hours) + " 小时，是盈利单（" + fixed(h.win_hours) +
            " 小时）的 " + fixed(h.loss_hours / h.win_hours, 1) + " 倍。",
        {{"avg_loss_hours", h.loss_hours}, {"avg_win_hours", h.win_hours}});
  }
  const AfterOutcome a = after_outcome(f);
  // Both rates need ten trades behind them. With 12 wins in 20 after a win and 8 in 20 after a
  // loss, the rates are 60 and 40, and the 20 points between them pass the limit of 15.
  if (a.after_win >= 10 && a.after_loss >= 10) {
    const double ww = double(a.win_after_win) / double(a.after_win) * 100.0;
    const double wl = double(a.win_after_loss) / double(a.after_loss) * 100.0;
    if (std::fabs(ww - wl) >= 15.0)
      add("after_loss", wl < ww ? "亏损后表现变差" : "亏损后表现变好",
          "亏损后下一笔的胜率为 " + fixed(wl, 1) + "%，盈利后为 " + fixed(ww, 1) + "%。",
          {{"win_rate_after_loss", wl},
           {"win_rate_after_win", ww},
           {"after_loss_count", a.after_loss},
           {"after_win_count", a.after_win}});
  }
  return {{"available", true},
          {"generated_by", "rules"},
          {"min_group_trades", kReviewMinGroup},
          {"trade_count", f.size()},
          {"patterns", std::move(patterns)}};
}

// `f` and `m` must describe the same selection, since some rules read the trades and others the
// metrics. Advice appears in the order of the checks, which puts "high" entries before "medium"
// ones.
Json review_advice(const store::TradeFrame& f, const Json& m) {
  if (f.empty()) return unavailable();
  Json advice = Json::array();
  auto add = [&](const char* id, const char* priority, std::string text, Json basis) {
    advice.push_back({{"id", id},
                      {"priority", priority},
                      {"text", std::move(text)},
                      {"basis", std::move(basis)}});
  };
  const double pf = num(m, "profit_factor"), dd = num(m, "max_drawdown_pct");
  const double streak = num(m, "max_loss_streak");
  if (!m.value("profit_factor_is_infinite", false) && pf < 1.0)
    add("negative_edge", "high",
        "当前样本的总亏损超过总盈利：先降低仓位，逐条复核入场条件，再恢复正常手数。",
        {{"profit_factor", pf}});
  if (dd > 20.0)
    add("reduce_risk", "high",
        "最大回撤达到 " + fixed(dd) + "%：把每笔风险降到账户的 1% 左右，直到回撤回到 10% 以内。",
        {{"max_drawdown_pct", dd}});
  // The frame is not empty here, so the share is a real number: 12 of 40 trades with a stop give
  // 0.3, shown as 30%.
  const double stops = stop_share(f);
  if (stops < 0.5)
    add("use_stops", "high",
        "只有 " + fixed(stops * 100.0, 0) + "% 的交易设置了止损：每笔交易开仓时都设好止损。",
        {{"stop_loss_share", stops}});
  if (streak >= 5)
    add("loss_streak_pause", "medium",
        "最长连续亏损 " + fixed(streak, 0) + " 笔：设定连续亏损若干笔后暂停交易的规则。",
        {{"max_loss_streak", streak}});
  const auto symbols = grouped(f, [&](std::size_t i) { return f.symbol_of(i); });
  // A single judged symbol with a loss is enough for this advice, while review_patterns names a
  // worst symbol just when there are two to compare.
  if (const auto [low, high] = extremes(symbols); low != symbols.end() && low->second.net < 0.0)
    add("review_symbol", "medium",
        low->first + " 净亏损 " + fixed(-low->second.net) +
            "：暂停该品种，或单独复核它的交易规则。",
        with_key(group_evidence(low->second), "symbol", low->first));
  const Holding h = holding(f);
  // The same condition as the "holding_losers" pattern. Change both together, or the advice and
  // the pattern will contradict each other.
  if (h.wins >= kReviewMinGroup && h.losses >= kReviewMinGroup && h.win_hours > 0.0 &&
      h.loss_hours > 1.5 * h.win_hours)
    add("cut_losers", "medium", "亏损单比盈利单持有更久：按计划止损，不要等待亏损单回本。",
        {{"avg_loss_hours", h.loss_hours}, {"avg_win_hours", h.win_hours}});
  // Must stay the last check, because it speaks for the case that no rule above added anything.
  if (advice.empty())
    add("keep_rules", "low", "没有发现需要立即调整的问题：保持当前规则，继续积累样本。",
        Json::object());
  return {{"available", true}, {"generated_by", "rules"}, {"advice", std::move(advice)}};
}

}  // namespace kovra::engine::analysis
