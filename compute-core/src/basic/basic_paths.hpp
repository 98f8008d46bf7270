// Equity points, point reduction and balance paths built from trade and cash-flow events.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "basic_inputs.hpp"

namespace kovra::compute::basic {

inline constexpr std::size_t kMaxCurvePoints = 2000;

struct BalancePathStats {
  double max_drawdown_abs = 0, max_drawdown_pct = 0, peak_balance = 0, trough_balance = 0;
  double final_balance = 0;
  std::optional<EventRef> peak_event, trough_event;
};

Json build_equity_curve_points(const std::optional<TimeColumn>& close_times,
                               const std::optional<TimeColumn>& open_times,
                               const std::vector<double>& equity);
// A curve point before it is written: its time is `text` (owned by the caller) when not empty,
// else `seconds` written out; only the points kept are written.
struct CurvePoint {
  std::string_view text;
  std::int64_t seconds;
  double equity;
};

// Largest-Triangle-Three-Buckets down to 2000 points: the indexes kept, ascending.
std::vector<std::size_t> downsample_indexes(const std::vector<CurvePoint>& points);
// The same over the points' balances alone.
std::vector<std::size_t> downsample_indexes(std::span<const double> balances);
// The reduced list written as {"equity", "time"} objects.
Json downsample_points(const std::vector<CurvePoint>& points);
// Both lists, each in event order, merged into one list in event order.
std::vector<EventRef> merge_event_timelines(const Timeline& timeline,
                                            const std::vector<EventRef>& trades,
                                            const std::vector<EventRef>& cash_flows);
// `events` in event order.
Json event_equity_points(const Timeline& timeline, const std::vector<EventRef>& events,
                         double start_balance, bool with_start_point);
BalancePathStats balance_path_drawdown(const Timeline& timeline,
                                       const std::vector<EventRef>& events, double start_balance,
                                       bool trades_only);
// Writes the seven statistics into `out`.
void add_balance_path_stats(const Timeline& timeline, const BalancePathStats& s, Json& out);

}  // namespace kovra::compute::basic
