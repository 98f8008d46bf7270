// How long winners and losers are held (minutes from open to close), and the ratio of the
// losers' mean holding time to the winners'.
#include <algorithm>

#include "analysis/daily/daily_analyses.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

namespace {

Json hold_pack(std::vector<double>& minutes, double pnl_sum) {
  std::sort(minutes.begin(), minutes.end());
  const auto n = minutes.size();
  double sum = 0.0;
  for (double m : minutes) sum += m;
  if (n == 0) return Json{{"count", 0}};
  return Json{{"count", n},
              {"avg_minutes", json_number(sum / static_cast<double>(n))},
              {"median_minutes", json_number(quantile_sorted(minutes, 0.5))},
              {"p25", json_number(quantile_sorted(minutes, 0.25))},
              {"p75", json_number(quantile_sorted(minutes, 0.75))},
              {"min_minutes", json_number(minutes.front())},
              {"max_minutes", json_number(minutes.back())},
              {"avg_pnl", json_number(pnl_sum / static_cast<double>(n))}};
}

}  // namespace

Json holding_time_split(const DailyFrame& d, std::int64_t scatter_limit) {
  const store::TradeFrame& f = d.frame;
  if (f.empty()) return unavailable(kNoTrades);
  std::vector<double> win_minutes, loss_minutes;
  double win_pnl = 0.0, loss_pnl = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double p = f.profit_net[i];
    if (p > 0) {
      win_minutes.push_back(d.hold_minutes(i));
      win_pnl += p;
    } else if (p < 0) {
      loss_minutes.push_back(d.hold_minutes(i));
      loss_pnl += p;
    }
  }
  Json winners = hold_pack(win_minutes, win_pnl);
  Json losers = hold_pack(loss_minutes, loss_pnl);
  Json ratio = nullptr;
  if (!win_minutes.empty() && !loss_minutes.empty() && winners["avg_minutes"].is_number() &&
      winners["avg_minutes"].get<double>() > 0) {
    ratio = json_number(losers["avg_minutes"].get<double>() / winners["avg_minutes"].get<double>());
  }
  std::string verdict, advice;
  if (ratio.is_null()) {
    verdict = "Winners and losers cannot be compared: one side has no trades or no holding time.";
  } else if (ratio.get<double>() >= 2.0) {
    verdict = std::string(kBad) + "Losers are held " + number_text(ratio.get<double>(), 2) +
              "x as long as winners.";
    advice = "Decide the exit of a losing trade before entering it, and honour the stop.";
  } else if (ratio.get<double>() >= 1.3) {
    verdict = "Losers are held somewhat longer than winners (" +
              number_text(ratio.get<double>(), 2) + "x).";
    advice = "Watch for hoping a loser comes back; compare with your planned holding time.";
  } else {
    verdict = std::string(kGood) + "Losers are not held longer than winners (" +
              number_text(ratio.get<double>(), 2) + "x).";
  }
  Json scatter = Json::array();
  for (std::size_t i : evenly_spaced(f.size(), static_cast<std::size_t>(scatter_limit))) {
    scatter.push_back(Json{{"hold_minutes", json_number(d.hold_minutes(i))},
                           {"pnl", json_number(f.profit_net[i])}});
  }
  return Json{{"available", true},
              {"verdict", verdict},
              {"advice", advice},
              {"winners", std::move(winners)},
              {"losers", std::move(losers)},
              {"ratio_loser_to_winner", ratio},
              {"scatter", std::move(scatter)},
              {"n_trades", f.size()}};
}

}  // namespace kovra::engine::analysis::daily
