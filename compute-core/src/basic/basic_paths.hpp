// Equity points, point reduction and balance paths built from trade and cash-flow events.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "basic_inputs.hpp"

namespace kovra::compute::basic {

inline constexpr std::size_t kMaxCurvePoints = 2000;

struct BalancePathStats {
  double max_drawdown_abs = 0, max_drawdown_pct = 0, peak_balance = 0, trough_balance = 0;
  double final_balance = 0;
  std::optional<std::string> peak_time, trough_time;
};

Json build_equity_curve_points(const std::optional<std::vector<std::string>>& close_times,
                               const std::optional<std::vector<std::string>>& open_times,
                               const std::vector<double>& equity);
// A curve point before it is written; `time` refers to text owned by the caller.
struct CurvePoint {
  std::string_view time;
  double equity;
};

// Largest-Triangle-Three-Buckets down to 2000 points: the indexes kept, ascending.
std::vector<std::size_t> downsample_indexes(const std::vector<CurvePoint>& points);
// The reduced list written as {"equity", "time"} objects.
Json downsample_points(const std::vector<CurvePoint>& points);
std::vector<MetricsEvent> merge_event_timelines(const std::vector<MetricsEvent>& trades,
                                                const std::vector<MetricsEvent>& cash_flows);
Json event_equity_points(const std::vector<MetricsEvent>& events, double start_balance,
                         bool with_start_point);
BalancePathStats balance_path_drawdown(const std::vector<MetricsEvent>& events,
                                       double start_balance, bool trades_only);
// Writes the seven statistics into `out`.
void add_balance_path_stats(const BalancePathStats& s, Json& out);

}  // namespace kovra::compute::basic
