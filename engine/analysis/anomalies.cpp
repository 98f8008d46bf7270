// Trades that stand out from their selection: profit beyond the interquartile fences, profit with
// an extreme z-score, a position size or a holding time far above the average.
#include "analysis/anomalies.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/params.hpp"
#include "frame/frame_rows.hpp"
#include "frame/over_selection.hpp"
#include "kovra/numeric.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

constexpr std::size_t kMinTrades = 4;

// A flagged trade: its row, how extreme it is (larger is more; orders the listed items) and the
// two figures its item shows. Only the listed items become JSON: a million trades can flag tens
// of thousands.
struct Flagged {
  std::size_t row;
  double severity;
  double first, second;
};

// The section: count and total, and the items (most extreme first, the earlier row first among
// equals, cut to the bound), each with the figures `measures` makes of it.
template <class Measures>
Json section(const store::TradeFrame& f, std::vector<Flagged> flagged, std::size_t total,
             const char* list_key, Json extra, Measures measures) {
  const std::size_t listed = std::min(flagged.size(), kMaxAnomalyItems);
  // Rows are distinct, so this order is total and its head is that of a stable sort by severity.
  std::partial_sort(flagged.begin(), flagged.begin() + static_cast<std::ptrdiff_t>(listed),
                    flagged.end(), [](const Flagged& a, const Flagged& b) {
                      return a.severity != b.severity ? a.severity > b.severity : a.row < b.row;
                    });
  Json items = Json::array();
  for (std::size_t k = 0; k < listed; ++k) {
    Json item = measures(flagged[k]);
    item["trade_id"] = f.id[flagged[k].row];
    item["trade"] = frame_trade_json(f, flagged[k].row);
    items.push_back(std::move(item));
  }
  extra["count"] = flagged.size();
  extra["total"] = total;
  extra[list_key] = std::move(items);
  return extra;
}

double mean_of(const std::vector<double>& v) { return compute::mean_left(v); }

}  // namespace

Json detect_anomalies(const store::TradeFrame& f, const AnomalyThresholds& t) {
  std::vector<std::size_t> rows;
  std::vector<double> profit, lots, hours;
  rows.reserve(f.size());
  profit.reserve(f.size());
  lots.reserve(f.size());
  hours.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double h = static_cast<double>(f.close_time[i] - f.open_time[i]) / 3600.0;
    if (!std::isfinite(f.profit_net[i]) || !std::isfinite(f.lots[i])) continue;
    rows.push_back(i);
    profit.push_back(f.profit_net[i]);
    lots.push_back(f.lots[i]);
    hours.push_back(std::max(h, 0.0));
  }
  const std::size_t n = rows.size();
  Json thresholds = {{"iqr_k", t.iqr_k},
                     {"zscore_threshold", t.zscore_threshold},
                     {"size_multiplier", t.size_multiplier},
                     {"duration_multiplier", t.duration_multiplier}};
  if (n < kMinTrades) {
    return Json{{"available", false},
                {"reason", "at_least_four_trades_required"},
                {"trade_count", n},
                {"thresholds", thresholds}};
  }

  // Interquartile fences of the profits.
  constexpr std::array<double, 2> kQuartiles = {25.0, 75.0};
  const std::vector<double> quartiles = compute::percentiles_by_selection(profit, kQuartiles);
  const double q1 = quartiles[0], q3 = quartiles[1];
  const double iqr = q3 - q1;
  const double lower = q1 - t.iqr_k * iqr, upper = q3 + t.iqr_k * iqr;
  std::vector<Flagged> iqr_items;
  for (std::size_t k = 0; k < n; ++k) {
    const double p = profit[k];
    if (p < lower || p > upper)
      iqr_items.push_back({rows[k], p < lower ? lower - p : p - upper, p, 0.0});
  }

  // z-scores against the sample mean and standard deviation.
  const double mean = mean_of(profit);
  const double sd = compute::std_dev(profit, 1);
  std::vector<Flagged> z_items;
  if (std::isfinite(sd) && sd > 0) {
    for (std::size_t k = 0; k < n; ++k) {
      const double z = (profit[k] - mean) / sd;
      if (std::fabs(z) > t.zscore_threshold)
        z_items.push_back({rows[k], std::fabs(z), z, profit[k]});
    }
  }

  // Position sizes and holding times as multiples of their averages.
  const auto jumps = [&](const std::vector<double>& v, double multiplier) {
    std::vector<Flagged> out;
    const double avg = mean_of(v);
    if (!(avg > 0)) return std::make_pair(out, avg);
    for (std::size_t k = 0; k < n; ++k) {
      const double ratio = v[k] / avg;
      if (ratio >= multiplier) out.push_back({rows[k], ratio, ratio, v[k]});
    }
    return std::make_pair(out, avg);
  };
  auto [size_items, avg_lots] = jumps(lots, t.size_multiplier);
  auto [duration_items, avg_hours] = jumps(hours, t.duration_multiplier);
  const auto jump_of = [](const char* value_key) {
    return [value_key](const Flagged& x) {
      return Json{{"ratio_to_avg", json_number(x.first)}, {value_key, json_number(x.second)}};
    };
  };

  return Json{
      {"available", true},
      {"trade_count", n},
      {"thresholds", thresholds},
      {"iqr_profit", section(f, std::move(iqr_items), n, "outliers",
                             {{"q1", json_number(q1)},
                              {"q3", json_number(q3)},
                              {"iqr", json_number(iqr)},
                              {"lower_fence", json_number(lower)},
                              {"upper_fence", json_number(upper)}},
                             [lower](const Flagged& x) {
                               return Json{{"field_value", json_number(x.first)},
                                           {"direction", x.first < lower ? "low" : "high"}};
                             })},
      {"zscore_profit",
       section(
           f, std::move(z_items), n, "outliers",
           {{"mean", json_number(mean)}, {"std", json_number(sd)}},
           [](const Flagged& x) {
             return Json{{"z_score", json_number(x.first)}, {"field_value", json_number(x.second)}};
           })},
      {"size_jumps", section(f, std::move(size_items), n, "jumps",
                             {{"avg_lots", json_number(avg_lots)}}, jump_of("lots"))},
      {"duration_jumps",
       section(f, std::move(duration_items), n, "jumps",
               {{"avg_duration_h", json_number(avg_hours)}}, jump_of("duration_h"))}};
}

namespace {

Result<AnomalyThresholds> anomaly_thresholds(const Json& p) {
  AnomalyThresholds t;
  KOVRA_TRY(t.iqr_k, methods::number(p, "iqr_k", 1.5, 0.0, 1000.0));
  KOVRA_TRY(t.zscore_threshold, methods::number(p, "zscore_threshold", 3.0, 0.0, 1000.0));
  KOVRA_TRY(t.size_multiplier, methods::number(p, "size_multiplier", 5.0, 1e-9, 1e6));
  KOVRA_TRY(t.duration_multiplier, methods::number(p, "duration_multiplier", 5.0, 1e-9, 1e6));
  return t;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(anomalies) {
  return {{"anomaly.detect",
           methods::over_selection(
               anomaly_thresholds,
               [](const AnalysisData& data, const AnomalyThresholds& t) -> Result<Json> {
                 return detect_anomalies(data.frame(), t);
               }),
           linear_bench()}};
}

}  // namespace kovra::engine::analysis
