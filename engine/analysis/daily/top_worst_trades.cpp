// The n most profitable and the n worst trades, and the share of all profit (all loss) that
// they account for.
#include <algorithm>
#include <span>
#include <vector>

#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

// Used for both lists, so a winner and a loser have the same keys. The pnl keeps its sign, though
// the loss totals are positive amounts.
Json trade_row(const DailyFrame& d, std::size_t i) {
  const store::TradeFrame& f = d.frame;
  return Json{{"trade_id", f.id[i]},
              {"ticket", std::string(f.ticket(i))},
              {"symbol", f.symbol_of(i)},
              {"side", f.side_of(i)},
              {"lots", json_number(f.lots[i])},
              {"hold_minutes", json_number(d.hold_minutes(i))},
              {"close_time", d.close_text(i)},
              {"pnl", json_number(f.profit_net[i])}};
}
}  // namespace

// Offers the rows with a profit to one bounded ranking and those with a loss to the other while
// summing both sides in full. The ranked rows are then summed again, and the ratio of the two sums
// gives the shares that pick the verdict. Flat trades enter neither side, so the two counts can
// add up to fewer than the number of trades.
Json top_worst_trades(const DailyFrame& d, std::int64_t n) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(no_trades());
  const std::span<const double> pnl = f.profit_net;
  // Ties keep close order, so equal results list the earlier trade first.
  const auto higher = [pnl](std::size_t a, std::size_t b) {
    // The row number settles ties, so two different rows never compare as equal and the ranking is
    // repeatable.
    return pnl[a] != pnl[b] ? pnl[a] > pnl[b] : a < b;
  };
  const auto lower = [pnl](std::size_t a, std::size_t b) {
    return pnl[a] != pnl[b] ? pnl[a] < pnl[b] : a < b;
  };
  // Upper limit for each list, not a promised length. With n at 10 and 3 winning trades, the top
  // list has 3 rows.
  const auto keep = static_cast<std::size_t>(n);
  Leaders<std::size_t, decltype(higher)> top_rows(keep, higher);
  Leaders<std::size_t, decltype(lower)> worst_rows(keep, lower);
  std::size_t n_winners = 0, n_losers = 0;
  double total_profit = 0.0, total_loss = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double p = pnl[i];
    // The sign test keeps a losing trade out of the top list even when there are fewer than n
    // winners.
    if (p > 0) {
      ++n_winners;
      total_profit += p;
      top_rows.offer(i);
    } else if (p < 0) {
      ++n_losers;
      // Losses are summed as positive amounts, so worst_share divides two positive numbers.
      total_loss -= p;
      worst_rows.offer(i);
    }
  }
  // Ranking is taken from an rvalue, so top_rows and worst_rows must not be used after this point.
  const std::vector<std::size_t> winners = std::move(top_rows).ranked();
  const std::vector<std::size_t> losers = std::move(worst_rows).ranked();
  // The numbers actually listed. The verdict texts quote these instead of n, so they do not claim
  // 10 trades where 3 exist.
  const std::size_t k_w = winners.size(), k_l = losers.size();
  Json top = Json::array(), worst = Json::array();
  double top_sum = 0.0, worst_sum = 0.0;
  for (std::size_t k = 0; k < k_w; ++k) {
    top.push_back(trade_row(d, winners[k]));
    top_sum += f.profit_net[winners[k]];
  }
  for (std::size_t k = 0; k < k_l; ++k) {
    worst.push_back(trade_row(d, losers[k]));
    // Sign flipped as in total_loss, so that both sums run the same way.
    worst_sum -= f.profit_net[losers[k]];
  }
  // With winners of 500, 300, 100 and 100 and n at 2, the share is 800 / 1000, or 80 percent.
  // Without a winning trade the total is 0 and the share is set to 0 to avoid dividing by it.
  const double top_share = total_profit > 0 ? top_sum / total_profit * 100.0 : 0.0;
  const double worst_share = total_loss > 0 ? worst_sum / total_loss * 100.0 : 0.0;
  const Json shares = {{"top", k_w},
                       {"worst", k_l},
                       {"top_share", json_number(top_share)},
                       {"worst_share", json_number(worst_share)}};
  const std::string top_n = std::to_string(k_w), worst_n = std::to_string(k_l);
  Message verdict;
  // Needs winners beyond the listed ones, because a list that holds every winner has a share of
  // 100 percent by definition. Four winners with two listed and a share of 80 pass, as the limit
  // is inclusive. This test runs first, so when both sides are concentrated the verdict speaks of
  // the profits.
  if (n_winners > k_w && top_share >= 80.0) {
    verdict = bad_note(MessageCode::DailyTopWorstTopHeavy,
                       "前 " + top_n + " 笔盈利交易贡献了全部利润的 " + pct_text(top_share, 0) +
                           "：结果依赖少数交易。",
                       shares);
  } else if (n_losers > k_l && worst_share >= 80.0) {
    verdict = bad_note(MessageCode::DailyTopWorstWorstHeavy,
                       "最差 " + worst_n + " 笔亏损交易造成了全部亏损的 " +
                           pct_text(worst_share, 0) + "：少数交易决定了损失。",
                       shares);
  } else {
    // Also reached when there are no more than n winners and n losers, however uneven their
    // results are.
    verdict = message(MessageCode::DailyTopWorstSpread,
                      "前 " + top_n + " 笔盈利交易贡献了全部利润的 " + pct_text(top_share, 0) +
                          "；最差 " + worst_n + " 笔亏损交易占全部亏损的 " +
                          pct_text(worst_share, 0) + "。",
                      shares);
  }
  // Here n is the requested number, while the counts in shares are those listed. The
  // n_winners_total and n_losers_total figures cover the whole selection.
  Json out = {{"available", true},
              {"n", n},
              {"top_winners", std::move(top)},
              {"worst_losers", std::move(worst)},
              {"pareto",
               {{"top_winners_share_pct", json_number(top_share)},
                {"worst_losers_share_pct", json_number(worst_share)}}},
              {"n_winners_total", n_winners},
              {"n_losers_total", n_losers},
              {"total_profit", json_number(total_profit)},
              {"total_loss", json_number(total_loss)}};
  put_note(out, "verdict", verdict);
  return out;
}

}  // namespace kovra::engine::analysis::daily

namespace kovra::engine::analysis {

namespace {

Result<std::int64_t> listed_n(const Json& p) {
  return methods::integer(p, "n", 10, 1, daily::kMaxListed);
}
Json top_worst_run(const daily::DailyFrame& d, std::int64_t n) {
  return daily::top_worst_trades(d, n);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_top_worst_trades) {
  return {{"daily.top_worst_trades",
           methods::over_selection(listed_n, daily::clocked<std::int64_t, top_worst_run>),
           linear_bench(R"({"n": 10})")}};
}

}  // namespace kovra::engine::analysis
