// How closely accounts move together: the Pearson correlation of their results day by day.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kovra::engine::analysis {

// Pearson correlation of two series of the same length; NaN for fewer than two points or when
// either series does not vary.
double pearson_correlation(const std::vector<double>& a, const std::vector<double>& b);

// One profit total per UTC day (epoch day -> profit), per account.
using DailyResults = std::map<std::int64_t, double>;

// The same results as (epoch day, profit) pairs in ascending day order, each day once.
using DaySeries = std::vector<std::pair<std::int64_t, double>>;

// The symmetric matrix of correlations between the accounts' day results over every day any of
// them traded (a day without trades counts as 0); 1 on the diagonal.
std::vector<std::vector<double>> daily_correlation_matrix(const std::vector<DailyResults>& days);
std::vector<std::vector<double>> daily_correlation_matrix(const std::vector<DaySeries>& days);
// Every day of any of the series, ascending.
std::vector<std::int64_t> days_of_any(const std::vector<DaySeries>& days);
// Days present in both.
std::size_t common_days(const DailyResults& a, const DailyResults& b);

}  // namespace kovra::engine::analysis
