// The trade-record facts the strategy rating weighs beside the headline metrics, and the
// "strategy.rating" method: the compute core's rating fed with them and the selection's
// headline and risk metrics.
#include "analysis/rating_inputs.hpp"

#include <algorithm>
#include <cmath>
#include <kovra/numeric.hpp>
#include <map>
#include <utility>
#include <vector>

#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "core_bridge/core_bridge.hpp"
#include "frame/analysis_data.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

bool holds_position(const store::TradeFrame& f, std::size_t i) {
  return f.open_time[i] > 0 && f.close_time[i] >= f.open_time[i];
}

// The opens of the trades that hold a position, ascending: kept with the frame.
const std::vector<std::int64_t>& held_opens(const store::TradeFrame& f) {
  return f.derived.get<std::int64_t>("rating.held_opens", [&f] {
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < f.size(); ++i)
      if (holds_position(f, i)) out.push_back(f.open_time[i]);
    std::sort(out.begin(), out.end());
    return out;
  });
}

// The most positions held at once: opens and closes in time order, the closes first at the same
// second. The count can only reach a new high at an open, so it is read there. The frame's rows
// come in close order, so the closes are read off them in place.
std::int64_t most_open_at_once(const store::TradeFrame& f) {
  const std::vector<std::int64_t>& opens = held_opens(f);
  std::vector<std::int64_t> closes;
  if (!std::is_sorted(f.close_time.begin(), f.close_time.end())) {
    for (std::size_t i = 0; i < f.size(); ++i)
      if (holds_position(f, i)) closes.push_back(f.close_time[i]);
    std::sort(closes.begin(), closes.end());
  }
  const bool in_place = closes.empty();
  std::size_t row = 0, c = 0;
  // The next close at or before t, if any, taken off.
  const auto close_by = [&](std::int64_t t) {
    if (!in_place) return c < closes.size() && closes[c] <= t ? (++c, true) : false;
    while (row < f.size() && !holds_position(f, row)) ++row;
    return row < f.size() && f.close_time[row] <= t ? (++row, true) : false;
  };
  std::int64_t open = 0, most = 0;
  for (const std::int64_t t : opens) {
    while (close_by(t)) --open;
    most = std::max(most, ++open);
  }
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

namespace {

Result<Json> strategy_rating(const AnalysisData& d, const Json&) {
  KOVRA_TRY(const Json basic, basic_metrics(d));
  KOVRA_TRY(const Json risk, risk_sequence_of(d));
  Json inputs = analysis::rating_inputs(d.frame());
  // Only the figures the rating weighs, and only finite ones: a missing figure counts as 0 there.
  Json headline = Json::object();
  for (const char* key : {"max_drawdown_pct", "recovery_factor", "profit_factor", "sharpe"}) {
    const auto it = basic.find(key);
    if (it != basic.end() && it->is_number()) headline[key] = *it;
  }
  inputs["basic_metrics"] = std::move(headline);
  inputs["risk_metrics"] = {{"sqn", risk.value("sqn", Json::object())},
                            {"z_score", risk.value("z_score", Json::object())}};
  return methods::run_core_on("trader_rating.rating", d, inputs);
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(rating_inputs, strategy, 1) {
  return {{"strategy.rating", methods::over_selection(strategy_rating), linear_bench()}};
}

}  // namespace kovra::engine::analysis
