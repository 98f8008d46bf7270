// Typed requests of the compounding comparison and the portfolio search, filled from a selection's
// trade frame, and the JSON series of the same values.
#include "analysis/portfolio_requests.hpp"

#include "analysis/account_returns.hpp"
#include "core_bridge/core_params.hpp"
#include "core_bridge/core_trade_columns.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

// The profits and lots are viewed in the frame, not copied into the owned columns, so the
// selection's data must outlive the request.
CompoundingRequest compounding_request(const AnalysisData& d, const Json& caller) {
  const store::TradeFrame& f = d.frame();
  CompoundingRequest out;
  // The texts are made for this request, so they are stored in `out` before the request refers to
  // them.
  out.close_times = close_time_texts(f);
  compute::compounding::Request r;
  r.profit_net = f.profit_net;
  r.lots = std::span<const double>(f.lots);
  r.close_times = out.close_times;
  out.request = compute::compounding::with_settings(r, core_settings(d, caller));
  return out;
}

PortfolioRequest portfolio_master_request(const AnalysisData& d, const Json& caller) {
  // One call supplies ids, returns, balances and stats, which keeps their order by account in
  // step.
  AccountReturns a = account_returns(d, caller);
  PortfolioRequest out;
  out.account_ids = std::move(a.ids);
  out.returns = std::move(a.returns);
  // The rows are views into out.returns, so they are built after the move into it, and that matrix
  // must not change afterwards.
  out.rows.assign(out.returns.begin(), out.returns.end());
  out.balances = std::move(a.balances);
  compute::portfolio_master::Request r;
  r.profit_net = std::span<const double>(d.frame().profit_net);
  r.account_ids = std::span<const std::string>(out.account_ids);
  r.daily_returns_matrix = std::span<const std::span<const double>>(out.rows);
  r.account_balances = std::span<const double>(out.balances);
  out.request = compute::portfolio_master::with_settings(std::move(r), core_settings(d, caller));
  // The stats go straight into the finished request, as they have no column in PortfolioColumns.
  out.request.account_stats = std::move(a.stats);
  return out;
}

void add_compounding_series(Json& p, const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  p["profit_net"] = f.profit_net;
  p["lots"] = f.lots;
  p["close_times"] = close_time_texts(f);
}

// Uses the same account_returns call as the typed request, so both forms describe the same
// accounts; its columns are moved out because the result is local.
void add_portfolio_series(Json& p, const AnalysisData& d, const Json& caller) {
  AccountReturns a = account_returns(d, caller);
  p["profit_net"] = d.frame().profit_net;
  p["account_ids"] = std::move(a.ids);
  p["daily_returns_matrix"] = std::move(a.returns);
  p["account_balances"] = std::move(a.balances);
  p["account_stats"] = std::move(a.stats);
}

}  // namespace kovra::engine::analysis
