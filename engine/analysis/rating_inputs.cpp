// The trade-record facts the strategy rating weighs beside the headline metrics.
#include "analysis/rating_inputs.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/numeric.hpp>
#include <map>
#include <utility>
#include <vector>

#include "frame/frame_work_columns.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

std::int64_t most_open_at_once(const store::TradeFrame& f) {
  std::vector<std::pair<std::int64_t, int>> events;  // (time, +1 open / -1 close)
  events.reserve(2 * f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.open_time[i] <= 0 || f.close_time[i] < f.open_time[i]) continue;
    events.emplace_back(f.open_time[i], 1);
    events.emplace_back(f.close_time[i], -1);
  }
  std::sort(events.begin(), events.end());  // closes (-1) before opens at the same second
  std::int64_t open = 0, most = 0;
  for (const auto& e : events) most = std::max(most, open += e.second);
  return std::max<std::int64_t>(most, 1);
}

}  // namespace

Json rating_inputs(const store::TradeFrame& f) {
  Json out = Json::object();
  if (f.empty()) return out;
  std::size_t sl = 0, tp = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.has(i, store::kHasSl) && f.sl[i] > 0.0) ++sl;
    if (f.has(i, store::kHasTp) && f.tp[i] > 0.0) ++tp;
  }
  const double n = static_cast<double>(f.size());
  out["sl_usage"] = 100.0 * static_cast<double>(sl) / n;
  out["tp_usage"] = 100.0 * static_cast<double>(tp) / n;
  std::map<std::int64_t, double> months;
  const auto& years = close_years(f);
  const auto& month = close_months(f);
  for (std::size_t i = 0; i < f.size(); ++i)
    months[static_cast<std::int64_t>(years[i]) * 12 + month[i]] += f.profit_net[i];
  std::vector<double> pnl;
  for (const auto& [key, value] : months) pnl.push_back(value);
  if (pnl.size() >= 2) {
    const double mean = compute::mean_left(pnl);
    const double sd = compute::std_dev(pnl, 1);
    if (mean != 0.0 && std::isfinite(sd))
      out["monthly_cv"] = std::fmin(sd / std::fabs(mean) * 100.0, 1e9);
  }
  out["max_concurrent"] = std::min<std::int64_t>(most_open_at_once(f), 1000000);
  return out;
}

}  // namespace kovra::engine::analysis
