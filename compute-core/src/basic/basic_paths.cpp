#include "basic_paths.hpp"

#include <algorithm>
#include <cmath>

#include "kovra/numeric.hpp"
#include "kovra/timestamps.hpp"

namespace kovra::compute::basic {
namespace {

std::size_t floor_index(double x) { return static_cast<std::size_t>(std::floor(x)); }

}  // namespace

Json build_equity_curve_points(const std::optional<std::vector<std::string>>& close_times,
                               const std::optional<std::vector<std::string>>& open_times,
                               const std::vector<double>& equity) {
  std::string_view start = kMissingTime;
  bool found = false;
  if (open_times) {
    for (const std::string& t : *open_times) {
      if (!t.empty() && t != kMissingTime) {
        start = t;
        found = true;
        break;
      }
    }
  }
  if (!found && close_times && !close_times->empty()) start = close_times->front();
  std::vector<CurvePoint> points;
  points.reserve(close_times ? close_times->size() + 1 : 1);
  points.push_back({start, equity.front()});
  if (close_times) {
    for (std::size_t i = 1; i <= close_times->size(); ++i) {
      const double e = i < equity.size() ? equity[i] : equity.back();
      points.push_back({(*close_times)[i - 1], e});
    }
  }
  return downsample_points(points);
}

std::vector<std::size_t> downsample_indexes(const std::vector<CurvePoint>& points) {
  const std::size_t n = points.size();
  std::vector<std::size_t> selected;
  if (n <= kMaxCurvePoints) {
    selected.resize(n);
    for (std::size_t j = 0; j < n; ++j) selected[j] = j;
    return selected;
  }
  // Non-finite balances are written as null and count as 0.
  std::vector<double> y(n);
  for (std::size_t j = 0; j < n; ++j)
    y[j] = std::isfinite(points[j].equity) ? points[j].equity : 0.0;
  const double w = static_cast<double>(n - 2) / static_cast<double>(kMaxCurvePoints - 2);
  selected.reserve(kMaxCurvePoints);
  selected.push_back(0);
  std::size_t a = 0;
  for (std::size_t b = 0; b < kMaxCurvePoints - 2; ++b) {
    const double bd = static_cast<double>(b);
    std::size_t e = std::min(floor_index((bd + 2) * w) + 1, n);
    std::size_t s = std::min(floor_index((bd + 1) * w) + 1, e - 1);
    double sx = 0.0, sy = 0.0;
    for (std::size_t j = s; j < e; ++j) {
      sx += static_cast<double>(j);
      sy += y[j];
    }
    const double cnt = static_cast<double>(e - s);
    const double avg_x = sx / cnt, avg_y = sy / cnt;
    const std::size_t c1 = std::min(floor_index((bd + 1) * w) + 1, n);
    const std::size_t c0 = std::min(floor_index(bd * w) + 1, c1 - 1);
    const double xa = static_cast<double>(a), ya = y[a];
    std::size_t best = c0;
    double best_area = -1.0;
    for (std::size_t j = c0; j < c1; ++j) {
      const double area =
          std::fabs((y[j] - ya) * (xa - avg_x) - (xa - static_cast<double>(j)) * (avg_y - ya));
      if (j == c0 || area > best_area) {
        best = j;
        best_area = area;
      }
    }
    selected.push_back(best);
    a = best;
  }
  selected.push_back(n - 1);
  return selected;
}

Json downsample_points(const std::vector<CurvePoint>& points) {
  Json out = Json::array();
  for (std::size_t j : downsample_indexes(points)) {
    out.push_back(Json{{"equity", json_f64(points[j].equity)}, {"time", points[j].time}});
  }
  return out;
}

std::vector<MetricsEvent> merge_event_timelines(const std::vector<MetricsEvent>& trades,
                                                const std::vector<MetricsEvent>& cash_flows) {
  std::vector<MetricsEvent> all(trades);
  all.insert(all.end(), cash_flows.begin(), cash_flows.end());
  if (!std::is_sorted(all.begin(), all.end(), event_less)) {
    std::stable_sort(all.begin(), all.end(), event_less);
  }
  return all;
}

Json event_equity_points(const std::vector<MetricsEvent>& given, double start_balance,
                         bool with_start_point) {
  if (given.empty()) return Json::array();
  // The lists come in order nearly always; only an unordered one is copied and sorted.
  std::vector<MetricsEvent> sorted;
  if (!std::is_sorted(given.begin(), given.end(), event_less)) {
    sorted = given;
    std::stable_sort(sorted.begin(), sorted.end(), event_less);
  }
  const std::vector<MetricsEvent>& events = sorted.empty() ? given : sorted;
  std::vector<CurvePoint> points;
  points.reserve(events.size() + 1);
  std::string start_time;
  if (with_start_point) {
    auto first = timestamp_epoch_seconds(events.front().time);
    start_time = first ? format_epoch_seconds(*first - 1) : std::string(kMissingTime);
    points.push_back({start_time, start_balance});
  }
  double balance = start_balance;
  for (const MetricsEvent& ev : events) {
    balance = balance + ev.amount;
    points.push_back({ev.time, balance});
  }
  return downsample_points(points);
}

BalancePathStats balance_path_drawdown(const std::vector<MetricsEvent>& events,
                                       double start_balance, bool trades_only) {
  double balance = start_balance, peak = start_balance, abs = 0.0, pct = 0.0;
  BalancePathStats s;
  s.trough_balance = start_balance;
  for (const MetricsEvent& ev : events) {
    balance = balance + ev.amount;
    if (!trades_only && ev.kind == "cash_flow") {
      peak = std::fmax(peak + ev.amount, balance);
      if (std::fabs(balance - peak) < 1e-9) s.peak_time = ev.time;
      continue;
    }
    if (balance > peak) {
      peak = balance;
      s.peak_time = ev.time;
    }
    const double dd = peak - balance;
    if (dd > abs) {
      abs = dd;
      s.trough_time = ev.time;
      s.trough_balance = balance;
    }
    const double d = peak > 0 ? dd / peak * 100.0 : 0.0;
    if (d > pct) pct = d;
  }
  s.max_drawdown_abs = abs;
  s.max_drawdown_pct = pct;
  s.peak_balance = peak;
  s.final_balance = balance;
  return s;
}

void add_balance_path_stats(const BalancePathStats& s, Json& out) {
  out["max_drawdown_abs"] = json_f64(s.max_drawdown_abs);
  out["max_drawdown_pct"] = json_f64(s.max_drawdown_pct);
  out["peak_balance"] = json_f64(s.peak_balance);
  out["trough_balance"] = json_f64(s.trough_balance);
  out["final_balance"] = json_f64(s.final_balance);
  out["peak_time"] = s.peak_time ? Json(*s.peak_time) : Json(nullptr);
  out["trough_time"] = s.trough_time ? Json(*s.trough_time) : Json(nullptr);
}

}  // namespace kovra::compute::basic
