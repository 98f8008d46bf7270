// The trade history for a step-by-step replay: the latest `trade_limit` trades in close order
// with the balance after each, starting from the balance those trades began with (the initial
// balance plus every earlier trade's net result).
#include "analysis/daily/daily_analyses.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

Json replay_timeline(const DailyFrame& d, const ReplaySettings& s) {
  const store::TradeFrame& f = d.frame;
  const std::size_t limit = static_cast<std::size_t>(s.trade_limit);
  const std::size_t from = f.size() > limit ? f.size() - limit : 0;
  double balance = s.initial_balance;
  for (std::size_t i = 0; i < from; ++i) balance += f.profit_net[i];
  const double start = balance;
  Json trades = Json::array();
  for (std::size_t i = from; i < f.size(); ++i) {
    balance += f.profit_net[i];
    const auto opt = [&](const store::FigureColumn& c, store::TradeFlag flag) {
      return f.has(i, flag) ? json_number(c[i]) : Json(nullptr);
    };
    trades.push_back(Json{{"trade_id", f.id[i]},
                          {"symbol", f.symbol_of(i)},
                          {"side", f.side_of(i)},
                          {"lots", json_number(f.lots[i])},
                          {"hold_minutes", json_number(d.hold_minutes(i))},
                          {"open_price", opt(f.open_price, store::kHasOpenPrice)},
                          {"close_price", opt(f.close_price, store::kHasClosePrice)},
                          {"open_time", d.open_text(i)},
                          {"close_time", d.close_text(i)},
                          {"pnl", json_number(f.profit_net[i])},
                          {"balance_after", json_number(balance)}});
  }
  return Json{{"available", true},
              {"initial_balance", json_number(start)},
              {"account_initial_balance", json_number(s.initial_balance)},
              {"speed", s.speed},
              {"total_trades", f.size()},
              {"skipped_trades", from},
              {"trades", std::move(trades)}};
}

}  // namespace kovra::engine::analysis::daily
