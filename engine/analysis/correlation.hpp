// How closely accounts move together: the Pearson correlation of their results day by day.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace kovra::engine::analysis {

// Pearson correlation of two series of the same length; NaN for fewer than two points or when
// either series does not vary.
double pearson_correlation(const std::vector<double>& a, const std::vector<double>& b);

// One profit total per UTC day (epoch day -> profit), per account.
using DailyResults = std::map<std::int64_t, double>;

// The symmetric matrix of correlations between the accounts' day results over every day any of
// them traded (a day without trades counts as 0); 1 on the diagonal.
std::vector<std::vector<double>> daily_correlation_matrix(const std::vector<DailyResults>& days);
// Days present in both.
std::size_t common_days(const DailyResults& a, const DailyResults& b);

}  // namespace kovra::engine::analysis
