// How closely accounts move together: the Pearson correlation of their results day by day.
#include "analysis/correlation.hpp"

#include <cmath>
#include <limits>
#include <set>

namespace kovra::engine::analysis {

double pearson_correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const auto n = static_cast<double>(a.size());
  if (a.size() < 2) return std::numeric_limits<double>::quiet_NaN();
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= n;
  mb /= n;
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::vector<double>> daily_correlation_matrix(const std::vector<DailyResults>& days) {
  std::set<std::int64_t> all_days;
  for (const auto& m : days) {
    for (const auto& [day, _] : m) all_days.insert(day);
  }
  auto on_all_days = [&](const DailyResults& m) {
    std::vector<double> out;
    out.reserve(all_days.size());
    for (std::int64_t day : all_days) {
      auto it = m.find(day);
      out.push_back(it == m.end() ? 0.0 : it->second);
    }
    return out;
  };
  std::vector<std::vector<double>> series;
  series.reserve(days.size());
  for (const auto& m : days) series.push_back(on_all_days(m));
  std::vector<std::vector<double>> matrix(days.size(), std::vector<double>(days.size(), 1.0));
  for (std::size_t i = 0; i < days.size(); ++i) {
    for (std::size_t j = 0; j < days.size(); ++j) {
      if (i != j) matrix[i][j] = pearson_correlation(series[i], series[j]);
    }
  }
  return matrix;
}

std::size_t common_days(const DailyResults& a, const DailyResults& b) {
  std::size_t n = 0;
  for (const auto& [day, _] : a) n += b.contains(day) ? 1 : 0;
  return n;
}

}  // namespace kovra::engine::analysis
