// The statistics, differences and display curves of an equity-control replay.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute::equity_control {

// Replayed results (result × multiplier, 1 past the multipliers' end) and their equity curve:
// the initial balance, then the balance plus each running sum, up to a ruin: from the first
// balance at or below zero on the curve is 0, and the results are what moved it there.
std::pair<std::vector<double>, std::vector<double>> apply_multipliers(
    std::span<const double> profits, std::span<const double> multipliers, double initial_balance);

Json equity_metrics(std::span<const double> curve, std::span<const double> replayed,
                    std::span<const std::int64_t> day_keys, double initial_balance,
                    double elapsed_years);
// r2(a[key] - b[key]) when both hold a number there, else null.
Json metric_delta(const Json& a, const Json& b, std::string_view key);
// At most about 500 points, each rounded to cents.
Json sample_curve(std::span<const double> values);

}  // namespace kovra::compute::equity_control
