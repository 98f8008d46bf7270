// How closely accounts move together: the Pearson correlation of their results day by day.
#include "analysis/correlation.hpp"

#include <cmath>
#include <limits>

namespace kovra::engine::analysis {

// Measures how daily results move together. Series given as maps become sorted day lists,
// days_of_any merges their days into one axis, and each series is spread over that axis with 0 for
// missing days before pearson_correlation compares them pair by pair. The work relies on
// ascending, unique days and on both inputs of a correlation having the same length, since the
// length is taken from the first alone.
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
  // A series without variation has a zero sum of squares, so this test also prevents a division by
  // zero.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::int64_t> days_of_any(const std::vector<DaySeries>& days) {
  std::vector<std::int64_t> all;
  for (const DaySeries& d : days) {
    std::vector<std::int64_t> merged;
    merged.reserve(all.size() + d.size());
    // Merges one series into the days so far: 1, 3, 5 with 3, 4 gives 1, 3, 4, 5. A day on both
    // sides is skipped in the old list and pushed once.
    auto a = all.begin();
    for (const auto& [day, _] : d) {
      while (a != all.end() && *a < day) merged.push_back(*a++);
      if (a != all.end() && *a == day) ++a;
      merged.push_back(day);
    }
    // Days later than the last one of this series are still waiting in the old list.
    merged.insert(merged.end(), a, all.end());
    all = std::move(merged);
  }
  return all;
}

std::vector<std::vector<double>> daily_correlation_matrix(const std::vector<DaySeries>& days) {
  const std::vector<std::int64_t> all_days = days_of_any(days);
  // Each series on every day, in day order; both lists ascend, so one walk aligns them.
  auto on_all_days = [&](const DaySeries& d) {
    std::vector<double> out;
    out.reserve(all_days.size());
    auto it = d.begin();
    for (std::int64_t day : all_days) {
      // The iterator moves only on a match, which is enough because every day of d is in all_days.
      const bool here = it != d.end() && it->first == day;
      out.push_back(here ? it->second : 0.0);
      if (here) ++it;
    }
    return out;
  };
  std::vector<std::vector<double>> series;
  series.reserve(days.size());
  for (const auto& d : days) series.push_back(on_all_days(d));
  // The diagonal keeps its 1.0 even for a series that does not vary, where the formula would give
  // NaN.
  std::vector<std::vector<double>> matrix(days.size(), std::vector<double>(days.size(), 1.0));
  for (std::size_t i = 0; i < days.size(); ++i) {
    for (std::size_t j = 0; j < days.size(); ++j) {
      if (i != j) matrix[i][j] = pearson_correlation(series[i], series[j]);
    }
  }
  return matrix;
}

std::vector<std::vector<double>> daily_correlation_matrix(const std::vector<DailyResults>& days) {
  std::vector<DaySeries> series;
  series.reserve(days.size());
  for (const auto& m : days) series.emplace_back(m.begin(), m.end());
  return daily_correlation_matrix(series);
}

std::size_t common_days(const DailyResults& a, const DailyResults& b) {
  std::size_t n = 0;
  for (const auto& [day, _] : a) n += b.contains(day) ? 1 : 0;
  return n;
}

}  // namespace kovra::engine::analysis
