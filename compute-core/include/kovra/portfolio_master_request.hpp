// The typed request of "portfolio_master.search": the accounts' daily return rows and balances,
// and the caller's search settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>

#include "kovra/error.hpp"

namespace kovra::compute::portfolio_master {

// Bounds of one call, on either road.
inline constexpr std::size_t kMaxAccounts = 128;
inline constexpr std::size_t kMaxDays = 100000;
inline constexpr std::size_t kMaxCells = 5000000;
inline constexpr std::size_t kMaxProfits = 1000000;
inline constexpr std::size_t kMaxIdChars = 160;
inline constexpr std::uint64_t kMaxCorrelationWork = 50000000;  // accounts × accounts × days
inline constexpr std::uint64_t kMaxEvaluationWork = 100000000;  // combinations × days × k × k
// The risk-parity weights try up to 18 × k × (k − 1) transfers per combination, each scored in
// k × k steps: combinations × 18 × k × (k − 1) × k × k may not exceed this.
inline constexpr std::uint64_t kMaxRiskParityWork = 10000000000;

// Each member holds what the JSON member of the same name would carry; an absent member is an
// empty optional. Cells are taken as given: a non-finite cell counts as 0, as in the JSON form.
struct Request {
  // Only checked: present, finite and not empty.
  std::optional<std::span<const double>> profit_net;
  std::optional<std::span<const std::string>> account_ids;
  std::optional<std::span<const std::span<const double>>> daily_returns_matrix;
  // NaN (or any value outside (0, 1e15]) gives 10000.
  double initial_balance = 10000.0;
  std::optional<std::span<const double>> account_balances;
  // Copied into the result unchanged.
  std::optional<nlohmann::json> account_stats;
  // The "constraints" value as the caller gives it; null stands for absent.
  nlohmann::json constraints = nullptr;
  std::optional<std::int64_t> k;
  std::int64_t seed = 42;
};

// The request with "initial_balance", "account_stats", "constraints", "k" and "seed" read from
// `settings` as the method reads its parameters.
Request with_settings(Request request, const nlohmann::json& settings);

// The computation of "portfolio_master.search": the same result and errors as the method given
// these values as JSON parameters.
JsonResult search(const Request& request);

}  // namespace kovra::compute::portfolio_master
