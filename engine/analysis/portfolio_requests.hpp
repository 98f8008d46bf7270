// Typed requests of the compounding comparison and the portfolio search, filled from a
// selection's trade frame, and the JSON series of the same values.
#pragma once

#include <kovra/compounding_request.hpp>
#include <kovra/portfolio_master_request.hpp>
#include <span>
#include <string>
#include <vector>

#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

struct CompoundingColumns {
  std::vector<std::string> close_times;
};
struct PortfolioColumns {
  std::vector<std::string> account_ids;
  std::vector<std::vector<double>> returns;
  std::vector<std::span<const double>> rows;
  std::vector<double> balances;
};
using CompoundingRequest = OwnedRequest<compute::compounding::Request, CompoundingColumns>;
using PortfolioRequest = OwnedRequest<compute::portfolio_master::Request, PortfolioColumns>;

// The frame's profits, lots and close times, with the caller's risk and balance settings.
CompoundingRequest compounding_request(const AnalysisData& data, const nlohmann::json& caller);
// The selection's accounts (account_returns) and all its profits, with the caller's k, seed,
// constraints and balance.
PortfolioRequest portfolio_master_request(const AnalysisData& data, const nlohmann::json& caller);

// The JSON parameters of the same two requests (before the caller's settings are merged).
void add_compounding_series(nlohmann::json& params, const AnalysisData& data);
void add_portfolio_series(nlohmann::json& params, const AnalysisData& data,
                          const nlohmann::json& caller);

}  // namespace kovra::engine::analysis
