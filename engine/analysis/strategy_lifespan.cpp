// The recent stability trend of a strategy ("strategy_meta.lifespan").
#include "analysis/strategy_lifespan.hpp"

#include <cmath>
#include <map>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Turns closed trades into a rolling Sharpe ratio and judges its recent direction. Trades are
// summed per UTC close day, a window slides over those days to give one point per day where it
// holds enough varied results, and slope_of fits a line through the latest points. The last point
// and the slope then decide the days to zero, the verdict and the advice. Each stage has its own
// minimum, and falling short ends the calculation with a reason and, past the first check, the
// counts reached.
constexpr std::size_t kMinDaysInWindow = 5;
constexpr std::size_t kMinTradingDays = 10;
constexpr std::size_t kMinRollingPoints = 10;
constexpr std::size_t kTrendPoints = 90;
constexpr std::size_t kHistoryPoints = 250;
constexpr double kFlatSlope = 0.001;  // Sharpe per day the trend counts as flat within

struct Point {
  // Days since 1970-01-01 in UTC; date_of turns it back into seconds.
  std::int64_t day;
  double sharpe;
};

Json unavailable(const char* reason, std::int64_t window_days) {
  return Json{{"available", false}, {"reason", reason}, {"window_days", window_days}};
}

// Least-squares slope of the points' Sharpe ratios over their days.
double slope_of(const std::vector<Point>& pts, std::size_t from) {
  // from must be below pts.size(), or the means divide by zero.
  const double n = static_cast<double>(pts.size() - from);
  double mx = 0, my = 0;
  for (std::size_t i = from; i < pts.size(); ++i) {
    mx += static_cast<double>(pts[i].day);
    my += pts[i].sharpe;
  }
  mx /= n;
  my /= n;
  double sxy = 0, sxx = 0;
  for (std::size_t i = from; i < pts.size(); ++i) {
    // Distances are calendar days, so a gap without trades counts at its full length instead of as
    // one step.
    const double dx = static_cast<double>(pts[i].day) - mx;
    sxy += dx * (pts[i].sharpe - my);
    sxx += dx * dx;
  }
  // The days have no spread when there is a single point; the slope is then 0.
  return sxx > 0 ? sxy / sxx : 0.0;
}

std::string date_of(std::int64_t day) { return format_utc(day * 86400).substr(0, 10); }

}  // namespace

Json strategy_lifespan(const store::TradeFrame& f, std::int64_t window_days) {
  // The map keeps the days in ascending order, which the sliding window below relies on.
  std::map<std::int64_t, double> by_day;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.close_time[i] <= 0) continue;
    by_day[epoch_day(f.close_time[i])] += f.profit_net[i];
  }
  if (by_day.empty()) return unavailable("no_valid_close_time", window_days);
  if (by_day.size() < kMinTradingDays) {
    Json out = unavailable("not_enough_days", window_days);
    out["trading_days"] = by_day.size();
    return out;
  }
  const std::vector<std::pair<std::int64_t, double>> days(by_day.begin(), by_day.end());
  std::vector<Point> points;
  // Each window holds the trading days inside (day - window_days, day]; its mean and deviation
  // are taken in two passes over its own days (at most a year of them).
  std::size_t first = 0;
  // first only moves forward, and it stops at i at the latest because window_days is positive.
  // With a window of 30 and a current day of 130, days up to 100 drop out and 101 to 130 stay.
  for (std::size_t i = 0; i < days.size(); ++i) {
    while (days[first].first <= days[i].first - window_days) ++first;
    const std::size_t k = i - first + 1;
    if (k < kMinDaysInWindow) continue;
    double mean = 0;
    for (std::size_t j = first; j <= i; ++j) mean += days[j].second;
    mean /= static_cast<double>(k);
    double var = 0;
    for (std::size_t j = first; j <= i; ++j)
      var += (days[j].second - mean) * (days[j].second - mean);
    // k is at least 5 here, so the sample divisor k - 1 cannot be zero.
    var /= static_cast<double>(k - 1);
    // A window whose days all have the same result has no Sharpe ratio and leaves no point, so
    // there can be fewer points than full windows.
    if (!(var > 0)) continue;
    // The daily ratio is scaled to a year: a mean of 10 with a deviation of 20 gives 0.5 * 15.87,
    // about 7.94.
    points.push_back({days[i].first, mean / std::sqrt(var) * std::sqrt(252.0)});
  }
  // The first four trading days can never give a point, so at least 14 trading days are needed to
  // pass, although the earlier check asks for only 10.
  if (points.size() < kMinRollingPoints) {
    Json out = unavailable("rolling_window_too_small", window_days);
    out["trading_days"] = days.size();
    out["rolling_points"] = points.size();
    return out;
  }
  double average = 0;
  for (const Point& p : points) average += p.sharpe;
  average /= static_cast<double>(points.size());
  const double current = points.back().sharpe;
  // With 200 points the trend starts at index 110; with 90 or fewer it uses them all.
  const std::size_t from = points.size() > kTrendPoints ? points.size() - kTrendPoints : 0;
  const double slope = slope_of(points, from);
  Json days_to_zero = nullptr;
  // Stays null unless the ratio is positive and falling. A current ratio of 1.0 and a slope of
  // -0.03 give 33.3, rounded up to 34 calendar days.
  if (current > 0 && slope < 0) days_to_zero = std::ceil(current / -slope);

  // A slope of exactly plus or minus kFlatSlope still counts as stable.
  const char* verdict = slope < -kFlatSlope  ? "Rolling performance is weakening"
                        : slope > kFlatSlope ? "Rolling performance is improving"
                                             : "Rolling performance is stable";
  std::string advice;
  // A negative current ratio takes precedence over the slope, so this advice can stand beside an
  // improving verdict.
  if (current < 0)
    advice =
        "The current rolling Sharpe ratio is negative: review the recent trades before "
        "adding risk.";
  else if (slope < -kFlatSlope)
    advice =
        "The rolling Sharpe ratio is falling; watch whether the decline continues over the "
        "next windows.";
  else
    advice = "No sustained decline of the rolling Sharpe ratio over the recent points.";

  Json history = Json::array();
  // Only the returned history is shortened; the average above covers all points. With 300 points
  // the list starts at index 50, oldest first.
  const std::size_t shown = points.size() > kHistoryPoints ? points.size() - kHistoryPoints : 0;
  for (std::size_t i = shown; i < points.size(); ++i)
    history.push_back(
        Json{{"date", date_of(points[i].day)}, {"sharpe", json_number(points[i].sharpe)}});
  return Json{
      {"available", true},
      {"window_days", window_days},
      {"trading_days", days.size()},
      {"rolling_points", points.size()},
      {"trend_points", points.size() - from},
      {"current_rolling_sharpe", json_number(current)},
      {"average_rolling_sharpe", json_number(average)},
      {"trend_slope_per_day", json_number(slope)},
      {"days_until_sharpe_zero", days_to_zero},
      {"rolling_history", std::move(history)},
      {"verdict", verdict},
      {"advice", advice},
      {"method_note",
       "Rolling Sharpe ratio of daily net results (UTC close days with trades), annualised by "
       "sqrt(252), zero risk-free rate; the trend is the least-squares slope over the last "
       "rolling points."},
      {"forecast_disclaimer",
       "Days-to-zero extends the recent slope in a straight line; it is a mechanical figure, "
       "not a forecast of when the strategy stops working."}};
}

namespace {

Result<std::int64_t> lifespan_window_days(const Json& p) {
  // The lower limit matches kMinDaysInWindow: a shorter window could never hold the five trading
  // days a point needs.
  return methods::integer(p, "window_days", 30, analysis::kLifespanMinWindowDays,
                          analysis::kLifespanMaxWindowDays);
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(strategy_lifespan, strategy_meta, 3) {
  return {
      {"strategy_meta.lifespan",
       methods::over_selection(lifespan_window_days,
                               [](const AnalysisData& d, std::int64_t days) -> Result<Json> {
                                 return analysis::strategy_lifespan(d.frame(), days);
                               }),
       linear_bench(R"({"window_days": 30})")},
  };
}

}  // namespace kovra::engine::analysis
