// The portfolio search over a selection, typed from the frame or as JSON series.
#include "analysis/portfolio_requests.hpp"
#include "core_bridge/core_family_parts.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json& caller) {
  add_portfolio_series(p, d, caller);
}

Outcome run(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller,
                {"account_ids", "daily_returns_matrix", "account_balances", "account_stats"}))
    return std::nullopt;
  return portfolio_master::search(portfolio_master_request(d, caller));
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(portfolio_master, {"portfolio_master.search", series, run})

}  // namespace kovra::engine::analysis
