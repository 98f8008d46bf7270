// The accounts of a selection as the portfolio search reads them: each account's day returns
// over the days on which any of them closed a trade, its starting capital and its own figures.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/analysis_data.hpp"

namespace kovra::engine::analysis {

struct AccountReturns {
  std::vector<std::string> ids;              // the selection's accounts, then any other traded
  std::vector<std::vector<double>> returns;  // per account: the day's profit / balance before it
  std::vector<double> balances;              // starting capital per account
  nlohmann::json stats = nlohmann::json::array();  // per account, as traded (not compounded)
};

// An account's capital is the caller's "constraints"."initial_balances"[id] when that is a
// number in (0, 1e15], else the selection's initial balance.
AccountReturns account_returns(const AnalysisData& data, const nlohmann::json& caller);

}  // namespace kovra::engine::analysis
