// The trader's holding-time style ("retail.trading_style").
#include "analysis/trading_style.hpp"

#include <array>
#include <cmath>
#include <kovra/histogram.hpp>
#include <string>

#include "analysis/analysis_rows.hpp"
#include "analysis/retail_figures.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

constexpr std::size_t kMinTimedTrades = 5;
// Upper limits in minutes, each exclusive: exactly 30 minutes is already a day trade, 1440 a swing
// trade and 7200 a position trade.
constexpr double kScalpMinutes = 30.0, kDayMinutes = 1440.0, kSwingMinutes = 5.0 * 1440.0;

// Ordered from short to long holding, in step with the numbers style_index returns.
constexpr std::array<std::string_view, 4> kStyles = {"scalper", "day_trader", "swing", "position"};

std::size_t style_index(double minutes) {
  if (minutes < kScalpMinutes) return 0;
  if (minutes < kDayMinutes) return 1;
  if (minutes < kSwingMinutes) return 2;
  return 3;
}

// "mixed" has no line of its own; it takes the final return, as would any unknown key.
const char* style_label(std::string_view style) {
  if (style == "scalper") return "Scalper";
  if (style == "day_trader") return "Day trader";
  if (style == "swing") return "Swing trader";
  if (style == "position") return "Position trader";
  return "Mixed";
}

// Labels, keys and edges belong together by index: bucket b runs from kBucketEdges[b] to
// kBucketEdges[b + 1], so a new bucket needs an entry in all three.
constexpr std::array<const char*, 7> kBucketLabels = {"< 5 min", "5-30 min", "30 min-1 h", "1-4 h",
                                                      "4-24 h",  "1-5 d",    "> 5 d"};
// Each bucket's key, by which a page names it in its own language.
constexpr std::array<const char*, kBucketLabels.size()> kBucketKeys = {
    "under_5m", "5m_30m", "30m_1h", "1h_4h", "4h_24h", "1d_5d", "over_5d"};
// Minutes at which the buckets start; the first and the last are open-ended.
constexpr std::array<double, kBucketLabels.size() + 1> kBucketEdges = {
    -HUGE_VAL, 5.0, 30.0, 60.0, 240.0, 1440.0, 7200.0, HUGE_VAL};

}  // namespace

// The view points to a string literal, so it stays valid for the whole run of the program.
std::string_view style_of_minutes(double minutes) { return kStyles[style_index(minutes)]; }

// Counts the holding times twice, by style and by finer bucket, then names the leading style if it
// is dominant enough. Trades without a usable holding time still count in n_trades and in the
// frequency.
Json trading_style(const store::TradeFrame& f) {
  const std::vector<double> minutes = holding_minutes(f);
  const std::size_t n = minutes.size();
  Json out{{"n_trades", f.size()}, {"timed_trades", n}};
  // An empty frame also ends here, which keeps the divisions by `n` and by the number of days away
  // from it.
  if (n < kMinTimedTrades) {
    out["available"] = false;
    out["reason"] = f.empty() ? "no_trades" : "insufficient_holding_times";
    return out;
  }
  std::array<std::size_t, 4> per_style{};
  std::array<std::size_t, kBucketLabels.size()> per_bucket{};
  for (const double m : minutes) {
    ++per_style[style_index(m)];
    if (const auto b = compute::bucket_of(kBucketEdges, m)) ++per_bucket[*b];
  }
  std::size_t lead = 0;
  // The strict comparison gives a tie to the shorter style.
  for (std::size_t s = 1; s < per_style.size(); ++s)
    if (per_style[s] > per_style[lead]) lead = s;
  const double dn = static_cast<double>(n);
  const double consistency = static_cast<double>(per_style[lead]) / dn;
  // The leading style must hold at least half of the timed trades. With 6 of 10 it is named; with
  // 4, 3 and 3 the result is "mixed", and the score still reports the 0.4 of the leader.
  const std::string_view style = consistency >= 0.5 ? kStyles[lead] : "mixed";
  const Spread s = spread_of(minutes);
  Json buckets = Json::array();
  // Empty buckets are written too, so the distribution has the same entries in the same order each
  // time. Shares are fractions of the timed trades.
  for (std::size_t b = 0; b < kBucketLabels.size(); ++b) {
    buckets.push_back({{"key", kBucketKeys[b]},
                       {"label", kBucketLabels[b]},
                       {"count", per_bucket[b]},
                       {"share", static_cast<double>(per_bucket[b]) / dn}});
  }
  // Days and trades per day cover the whole frame, not just the timed trades: 30 trades over 12
  // days give 2.5.
  const std::size_t days = trading_days(f.close_time);
  out["available"] = true;
  out["style"] = std::string(style);
  out["style_label"] = style_label(style);
  out["consistency_score"] = consistency;
  out["duration"] = {{"median_min", json_number(s.median)},
                     {"p25_min", json_number(s.p25)},
                     {"p75_min", json_number(s.p75)},
                     {"min", json_number(s.min)},
                     {"max", json_number(s.max)}};
  out["frequency"] = {
      {"days_active", days},
      {"trades_per_day", static_cast<double>(f.size()) / static_cast<double>(days)}};
  out["duration_distribution"] = std::move(buckets);
  return out;
}

KOVRA_ANALYSIS_ROWS_AT(trading_style, retail, 3) {
  return {{"retail.trading_style", methods::over_frame(trading_style), linear_bench()}};
}

}  // namespace kovra::engine::analysis
