// The groups of "risk_metrics.compute". Each is pure, never fails and returns one JSON object.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <vector>

namespace kovra::compute {

// Unix nanoseconds of each close, when known.
using CloseTimes = std::optional<std::span<const std::int64_t>>;

// Least-squares slope of y on x; 0 when x does not vary.
double ols_slope(std::span<const double> x, std::span<const double> y);

// On the per-trade results.
nlohmann::json risk_sqn(std::span<const double> profit_net,
                        std::optional<std::span<const double>> r_multiple);
nlohmann::json risk_z_score(std::span<const double> profit_net);
nlohmann::json risk_hurst(std::span<const double> profit_net);
nlohmann::json risk_gini(std::span<const double> profit_net);

// On the balance curve: the initial balance, then the balance after each trade.
nlohmann::json risk_ulcer(std::span<const double> balance);
nlohmann::json risk_k_ratio(std::span<const double> balance);
nlohmann::json risk_stagnation(std::span<const double> balance);
nlohmann::json risk_fractal_dimension(std::span<const double> balance);

// Calendar time of the drawdowns, from the close times.
std::vector<double> running_peak_from(std::span<const double> series, double start);
nlohmann::json risk_time_under_water(std::span<const double> profit_net, const CloseTimes& close_ns,
                                     double initial_balance);
nlohmann::json risk_recovery(std::span<const double> profit_net, const CloseTimes& close_ns,
                             double initial_balance);

nlohmann::json risk_sterling_burke_ir(std::span<const double> balance,
                                      std::span<const double> daily_returns, double elapsed_years,
                                      double risk_free_rate);

}  // namespace kovra::compute
