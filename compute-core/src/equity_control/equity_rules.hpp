// The money-management rules and their causal replay: one size multiplier per trade.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute::equity_control {

// The rule's id when the element is a rule object of a recognised id, else empty.
std::string recognised_id(const Json& rule);
// The look-back a rule's checks take per trade (its window, or 1), for the work bound.
std::uint64_t rule_window(const Json& rule);

// One multiplier per trade (1 full size, 0 skipped, between reduced), each decided from the
// trades before it only. `volatility_budget` counts down the exact look-backs the volatility
// rule takes where its cheap estimate cannot decide; a run that would exceed it gives none.
std::optional<std::vector<double>> simulate_equity_rules(std::span<const double> profits,
                                                         std::span<const std::string> months,
                                                         double initial_balance,
                                                         std::span<const Json> rules,
                                                         std::uint64_t volatility_budget);

}  // namespace kovra::compute::equity_control
