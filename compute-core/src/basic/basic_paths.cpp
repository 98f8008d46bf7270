// Equity points, point reduction and balance paths built from trade and cash-flow events.
#include "basic_paths.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kovra/equity_floor.hpp"
#include "kovra/numeric.hpp"
#include "kovra/timestamps.hpp"

namespace kovra::compute::basic {
namespace {

// Builds balance curves and drawdown statistics from trades and cash flows. A curve starts as a
// list of balances, downsample_indexes picks at most 2000 of them, and only those are written as
// JSON, so formatting times costs nothing for dropped points. Curves come either from a finished
// equity series with its close times or from events whose amounts are added up in order.
// balance_path_drawdown walks the same kind of event list but keeps a running peak instead of
// points. Event lists must already be in timeline order, which merge_event_timelines preserves.
std::size_t floor_index(double x) { return static_cast<std::size_t>(std::floor(x)); }

}  // namespace

Json build_equity_curve_points(const std::optional<TimeColumn>& close_times,
                               const std::optional<TimeColumn>& open_times,
                               const std::vector<double>& equity) {
  // The start takes the first open time that is not missing, else the first close time, else stays
  // marked as missing. equity must hold at least one value.
  CurvePoint start{kMissingTime, kNoTime, equity.front()};
  bool found = false;
  if (open_times) {
    for (std::size_t i = 0; i < open_times->size(); ++i) {
      if (!open_times->missing(i)) {
        start = {open_times->text(i), open_times->seconds[i], equity.front()};
        found = true;
        break;
      }
    }
  }
  if (!found && close_times && close_times->size() > 0) {
    start = {close_times->text(0), close_times->seconds[0], equity.front()};
  }
  // Point 0 is the start, point i the balance after trade i at its close. Only the balances are
  // needed to choose the points kept, so only the kept ones are made.
  const std::size_t n = close_times ? close_times->size() + 1 : 1;
  // If there are more closes than balances, the last balance repeats: with equity {100, 110} and
  // three closes, points 2 and 3 are both 110.
  const auto balance = [&](std::size_t i) {
    return i == 0 ? equity.front() : i < equity.size() ? equity[i] : equity.back();
  };
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = balance(i);
  Json out = Json::array();
  for (std::size_t j : downsample_indexes(y)) {
    // close_times can be dereferenced here because j exceeds 0 only when n > 1, which needs close
    // times.
    const CurvePoint p =
        j == 0 ? start : CurvePoint{close_times->text(j - 1), close_times->seconds[j - 1], y[j]};
    out.push_back(Json{{"equity", json_f64(p.equity)}, {"time", time_text(p.text, p.seconds)}});
  }
  return out;
}

std::vector<std::size_t> downsample_indexes(const std::vector<CurvePoint>& points) {
  std::vector<double> balances(points.size());
  for (std::size_t j = 0; j < points.size(); ++j) balances[j] = points[j].equity;
  return downsample_indexes(balances);
}

std::vector<std::size_t> downsample_indexes(std::span<const double> balances) {
  const std::size_t n = balances.size();
  std::vector<std::size_t> selected;
  if (n <= kMaxCurvePoints) {
    selected.resize(n);
    for (std::size_t j = 0; j < n; ++j) selected[j] = j;
    return selected;
  }
  // Non-finite balances are written as null and count as 0.
  std::vector<double> y(n);
  for (std::size_t j = 0; j < n; ++j) y[j] = std::isfinite(balances[j]) ? balances[j] : 0.0;
  // The first and last points are fixed and 1998 buckets share the rest. For n = 5000 the width is
  // 4998 / 1998, about 2.5; since n > 2000 it is always above 1, so no bucket is empty.
  const double w = static_cast<double>(n - 2) / static_cast<double>(kMaxCurvePoints - 2);
  selected.reserve(kMaxCurvePoints);
  selected.push_back(0);
  std::size_t a = 0;
  for (std::size_t b = 0; b < kMaxCurvePoints - 2; ++b) {
    const double bd = static_cast<double>(b);
    // [s, e) is the bucket after the current one, whose average serves as the third corner. With n
    // = 5000 and b = 0 it covers 3 to 5. In the last round e is capped at n, and s <= e - 1 keeps
    // cnt from being 0.
    std::size_t e = std::min(floor_index((bd + 2) * w) + 1, n);
    std::size_t s = std::min(floor_index((bd + 1) * w) + 1, e - 1);
    double sx = 0.0, sy = 0.0;
    for (std::size_t j = s; j < e; ++j) {
      sx += static_cast<double>(j);
      sy += y[j];
    }
    const double cnt = static_cast<double>(e - s);
    const double avg_x = sx / cnt, avg_y = sy / cnt;
    // [c0, c1) holds the candidates of this bucket: 1 and 2 in the same example, directly before
    // the averaged range.
    const std::size_t c1 = std::min(floor_index((bd + 1) * w) + 1, n);
    const std::size_t c0 = std::min(floor_index(bd * w) + 1, c1 - 1);
    const double xa = static_cast<double>(a), ya = y[a];
    std::size_t best = c0;
    double best_area = -1.0;
    for (std::size_t j = c0; j < c1; ++j) {
      // Twice the triangle's area between the last kept point, the candidate and the average; the
      // factor does not change the ranking.
      const double area =
          std::fabs((y[j] - ya) * (xa - avg_x) - (xa - static_cast<double>(j)) * (avg_y - ya));
      // The first candidate is taken unconditionally, so best is set even if overflow makes the
      // area NaN. Equal areas keep the lower index.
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
    out.push_back(Json{{"equity", json_f64(points[j].equity)},
                       {"time", time_text(points[j].text, points[j].seconds)}});
  }
  return out;
}

std::vector<EventRef> merge_event_timelines(const Timeline& timeline,
                                            const std::vector<EventRef>& trades,
                                            const std::vector<EventRef>& cash_flows) {
  // A stable sort of the trades followed by the cash flows: on ties the trade comes first.
  std::vector<EventRef> all;
  all.reserve(trades.size() + cash_flows.size());
  // std::merge needs both inputs sorted by this same comparison and takes equal elements from the
  // first range, so the trades must be passed first.
  std::merge(trades.begin(), trades.end(), cash_flows.begin(), cash_flows.end(),
             std::back_inserter(all),
             [&timeline](EventRef a, EventRef b) { return timeline.less(a, b); });
  return all;
}

Json event_equity_points(const Timeline& timeline, const std::vector<EventRef>& events,
                         double start_balance, bool with_start_point) {
  if (events.empty()) return Json::array();
  std::vector<CurvePoint> points;
  points.reserve(events.size() + 1);
  // Declared outside the branch because the first point only views this string, which has to live
  // until downsample_points has written it.
  std::string start_time;
  if (with_start_point) {
    // One second before the first event, so the opening balance stands ahead of it on the time
    // axis.
    start_time = format_epoch_seconds(timeline.seconds(events.front()) - 1);
    points.push_back({start_time, kNoTime, start_balance});
  }
  double balance = start_balance;
  for (EventRef ev : events) {
    balance = balance + timeline.amount(ev);
    points.push_back({timeline.text(ev), timeline.seconds(ev), balance});
  }
  return downsample_points(points);
}

// Cash flows shift balance and peak alike, so a withdrawal is no drawdown. Deposit 1000, lose 200,
// withdraw 300, lose 50: the balance ends at 450 under a peak of 700, and the largest fall is 250.
// With trades_only each event is handled as a trade.
BalancePathStats balance_path_drawdown(const Timeline& timeline,
                                       const std::vector<EventRef>& events, double start_balance,
                                       bool trades_only) {
  double balance = start_balance, peak = start_balance, abs = 0.0, pct = 0.0;
  BalancePathStats s;
  s.trough_balance = start_balance;
  for (EventRef ev : events) {
    const double amount = timeline.amount(ev);
    balance = balance + amount;
    if (!trades_only && ev.cash_flow) {
      peak = std::fmax(peak + amount, balance);
      // The tolerance absorbs rounding, as peak and balance reach the same level through different
      // sums.
      if (std::fabs(balance - peak) < 1e-9) s.peak_event = ev;
      continue;
    }
    if (balance > peak) {
      peak = balance;
      s.peak_event = ev;
    }
    const double dd = peak - balance;
    if (dd > abs) {
      abs = dd;
      s.trough_event = ev;
      s.trough_balance = balance;
    }
    // The percentage is tracked apart from the absolute fall, so the two maxima may come from
    // different events. No fraction counts as 0.
    const auto fall = drawdown_fraction(peak, balance);
    const double d = fall ? *fall * 100.0 : 0.0;
    if (d > pct) pct = d;
  }
  s.max_drawdown_abs = abs;
  s.max_drawdown_pct = pct;
  // The peak as it stands at the end of the path, which may be later than the trough.
  s.peak_balance = peak;
  s.final_balance = balance;
  return s;
}

void add_balance_path_stats(const Timeline& timeline, const BalancePathStats& s, Json& out) {
  out["max_drawdown_abs"] = json_f64(s.max_drawdown_abs);
  out["max_drawdown_pct"] = json_f64(s.max_drawdown_pct);
  out["peak_balance"] = json_f64(s.peak_balance);
  out["trough_balance"] = json_f64(s.trough_balance);
  out["final_balance"] = json_f64(s.final_balance);
  // A path that never set a new peak or never fell has no such event and gets null.
  out["peak_time"] = s.peak_event ? Json(timeline.printed(*s.peak_event)) : Json(nullptr);
  out["trough_time"] = s.trough_event ? Json(timeline.printed(*s.trough_event)) : Json(nullptr);
}

}  // namespace kovra::compute::basic
