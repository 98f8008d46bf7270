// The trade history for a step-by-step replay: the latest `trade_limit` trades in close order
// with the balance after each, starting from the balance those trades began with (the initial
// balance plus every earlier trade's net result).
#include "analysis/daily/daily_analyses.hpp"
#include "analysis/daily/daily_rows.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis::daily {

// Makes two walks over the frame. The first adds the results of the rows before the window to the
// initial balance, and the second emits one entry per remaining row with the balance carried on.
// Both rely on the frame being in close order, since the balance after a row is the sum of the
// rows up to it. An empty frame gives an empty trades list and still reports available as true.
Json replay_timeline(const DailyFrame& d, const ReplaySettings& s) {
  const store::TradeFrame& f = d.frame;
  const std::size_t limit = static_cast<std::size_t>(s.trade_limit);
  // The comparison comes before the subtraction because the sizes are unsigned and 3 - 500 would
  // wrap. With 1200 trades and a limit of 500, from is 700, so rows 700 to 1199 are listed.
  const std::size_t from = f.size() > limit ? f.size() - limit : 0;
  double balance = s.initial_balance;
  for (std::size_t i = 0; i < from; ++i) balance += f.profit_net[i];
  // Taken before the second loop goes on changing balance. It is reported as initial_balance,
  // while the setting itself goes out as account_initial_balance. The two are equal when no row is
  // skipped.
  const double start = balance;
  Json trades = Json::array();
  for (std::size_t i = from; i < f.size(); ++i) {
    balance += f.profit_net[i];
    // A price whose flag is not set on the row becomes null, so a reader can tell a missing price
    // from a price of zero.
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

namespace kovra::engine::analysis {

namespace {

Result<daily::ReplaySettings> replay_settings(const Json& p) {
  daily::ReplaySettings s;
  KOVRA_TRY(s.speed, methods::integer(p, "speed", 30, 1, 1000));
  // With a minimum of 1, the cast to std::size_t in replay_timeline gets no negative number, which
  // would turn into a huge limit.
  KOVRA_TRY(s.trade_limit, methods::integer(p, "trade_limit", 500, 1, daily::kMaxRecent));
  return s;
}
Result<Json> replay_of(MethodContext& ctx, const AnalysisData& data, daily::ReplaySettings s) {
  // The balance comes from the selection and not from the request, so it is filled in here, after
  // the settings are parsed and before the timeline reads it.
  s.initial_balance = data.initial_balance;
  KOVRA_TRY(const auto d, daily::clock_of(ctx, data));
  return daily::replay_timeline(d, s);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(daily_replay) {
  return {{"daily.replay_timeline", methods::over_selection(replay_settings, replay_of),
           linear_bench(R"({"speed": 30, "trade_limit": 500})")}};
}

}  // namespace kovra::engine::analysis
