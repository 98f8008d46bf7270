// Diagnostics of a strategy's per-trade results: the statistical evidence of an edge, the shape
// of the distribution and the dependence of each result on the ones before it.
#pragma once

#include <nlohmann/json.hpp>
#include <span>

namespace kovra::engine::analysis {

// The members of statistical_evidence (default settings) plus shape {skewness (the moment
// coefficient m3 / m2^1.5), excess_kurtosis (m4 / m2^2 - 3)} and serial {lag1_autocorrelation,
// ljung_box {statistic, lags, p_value}} with lags = min(10, n / 5), the p-value from the
// chi-squared distribution with `lags` degrees of freedom. shape needs 3 results and a spread,
// serial 20 results; each is marked unavailable otherwise.
nlohmann::json strategy_diagnostics(std::span<const double> values, std::size_t raw_count);

}  // namespace kovra::engine::analysis
