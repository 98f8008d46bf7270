// Shared parts of the metric methods and the dashboard packs, so that a pack member and the metric
// method of the same name always agree.
#include "analysis/analysis_parts.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "analysis/cashflow_return.hpp"
#include "analysis/drawdown.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "core_bridge/core_bridge.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/instrument.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// The accounts' kind when they all agree: it decides which drawdown and return view leads.
std::string record_kind(const analysis::AnalysisData& data) {
  if (data.record_kinds.empty()) return "unknown";
  // One differing account makes the selection "mixed", which matches neither special case in
  // basic_metrics, so the standardized view leads.
  for (const auto& k : data.record_kinds) {
    if (k != data.record_kinds.front()) return "mixed";
  }
  // Samples count as account history, but only after the raw kinds were compared: a sample beside
  // an account_history is still "mixed".
  return data.record_kinds.front() == "sample" ? "account_history" : data.record_kinds.front();
}

// A missing or non-finite percentage becomes {"available": false} with no return_pct, so a reader
// has to check available first.
Json return_view(std::optional<double> pct) {
  if (!pct || !std::isfinite(*pct)) return Json{{"available", false}};
  return Json{{"available", true}, {"return_pct", *pct}};
}

}  // namespace

// Runs the core's basic metrics, then adds the record kind, the return views and the trading day
// count to the same object. A core error is returned unchanged, before anything is added.
Result<Json> basic_metrics(const analysis::AnalysisData& data) {
  auto metrics =
      methods::core_outcome(compute::basic::compute_metrics(analysis::basic_request(data)));
  if (!metrics) return metrics;
  const double profit = metrics->value("net_profit", 0.0);
  std::optional<double> report_initial;
  // Only a single report with a positive deposit gives this view, since several reports have no
  // one deposit to divide by. A profit of 500 on a deposit of 2000 gives 25.
  if (data.reports.size() == 1 && data.reports[0].initial_deposit &&
      *data.reports[0].initial_deposit > 0.0) {
    report_initial = profit / *data.reports[0].initial_deposit * 100.0;
  }
  const std::string kind = record_kind(data);
  const std::optional<double> cashflow = analysis::cashflow_adjusted_return(data, profit);
  std::string preferred = "standardized";
  // A kind picks its own view only when that figure is set: a backtest without a usable deposit
  // stays on "standardized".
  if (kind == "backtest" && report_initial) preferred = "report_initial";
  if (kind == "account_history" && cashflow) preferred = "cashflow_adjusted";
  (*metrics)["record_kind"] = kind;
  (*metrics)["return_views"] = {
      {"record_kind", kind},
      {"preferred", preferred},
      {"standardized", return_view(profit / data.initial_balance * 100.0)},
      {"report_initial", return_view(report_initial)},
      {"cashflow_adjusted", return_view(cashflow)}};
  (*metrics)["trading_day_count"] = analysis::trading_days(data.frame().close_time);
  return metrics;
}

// The metrics must be those of the same data, because the overload below lays their headline
// figures over this analysis.
Json drawdown_of(const analysis::AnalysisData& data, const Json& metrics) {
  return drawdown_of(analysis::drawdown_analysis(data.frame(), data.initial_balance), metrics);
}

Json drawdown_of(Json dd, const Json& metrics) {
  // The headline figures and the three bases come from the same computation as the metrics.
  for (const char* key : {"max_drawdown_abs", "max_drawdown_pct"}) {
    // A key the metrics lack leaves the analysis's own figure in place.
    if (metrics.contains(key)) dd[key] = metrics[key];
  }
  dd["drawdown_views"] = metrics.value("drawdown_views", Json::object());
  return dd;
}

Result<Json> distribution_of(const analysis::AnalysisData& data, const Json& p) {
  const auto request = analysis::distribution_request(data, p.value("by", std::string("profit")),
                                                      p.value("bins", std::int64_t{50}));
  KOVRA_TRY(Json dist, methods::core_outcome(compute::distribution::compute(request)));
  // The distribution page reads the summary as `stats`.
  dist["stats"] = dist.value("stat", Json::object());
  return dist;
}

Result<Json> sessions_of(const analysis::AnalysisData& data) {
  return methods::core_outcome(compute::sessions::compute(analysis::sessions_request(data)));
}

Result<Json> monthly_of(const analysis::AnalysisData& data) {
  return methods::core_outcome(compute::monthly::compute_returns(analysis::monthly_request(data)));
}

Result<Json> risk_of(const analysis::AnalysisData& data) {
  return methods::core_outcome(compute::risk_metrics::compute(analysis::risk_request(data)));
}

// Built from the same risk_request as risk_of, so both work on the same input.
Result<Json> risk_sequence_of(const analysis::AnalysisData& data) {
  return methods::core_outcome(
      compute::risk_metrics::compute_sequence(analysis::risk_request(data)));
}

// Runs the core method, then adds data_quality: the share of trades carrying both excursions, and
// the pip size used for each symbol.
Result<Json> mfe_mae_of(const analysis::AnalysisData& data) {
  auto full = methods::run_core_on("advanced.mfe_mae", data, Json::object());
  if (!full) return full;
  const store::TradeFrame& f = data.frame();
  std::size_t covered = 0;
  // The ordered map makes symbol_specs come out sorted by symbol name, whatever the order of the
  // trades.
  std::map<std::string, analysis::PipSpec> specs;
  std::vector<bool> seen(f.symbols.size(), false);
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Counted before the skip below; after it, only the first trade of each symbol would be
    // counted.
    if (f.has(i, store::kHasMfe) && f.has(i, store::kHasMae)) ++covered;
    if (seen[f.symbol[i]]) continue;
    seen[f.symbol[i]] = true;
    // The first trade of a symbol decides its pip size; an absent price reads as 0.
    specs.emplace(f.symbol_of(i), analysis::pip_spec(f.symbol_of(i), f.open_price[i]));
  }
  Json symbol_specs = Json::array();
  bool any_estimated = false;
  for (const auto& [symbol, s] : specs) {
    // One estimated pip size is enough to switch the note for the whole selection.
    any_estimated |= s.estimated;
    symbol_specs.push_back({{"symbol", symbol},
                            {"pip_size", s.pip_size},
                            {"rule", s.rule},
                            {"estimated", s.estimated}});
  }
  // An empty frame gives 0 instead of dividing by zero; 3 covered trades of 4 give 75.
  const double coverage =
      f.empty() ? 0.0 : static_cast<double>(covered) / static_cast<double>(f.size()) * 100.0;
  (*full)["data_quality"] = {
      {"mfe_mae_coverage_pct", json_number(coverage)},
      {"pip_spec_note",
       any_estimated ? "部分品种的点值按价格量级估算，点数仅供参考。"
                     : "点值按品种规则确定（外汇 0.0001，日元对 0.01，黄金 0.1，白银 0.01）。"},
      {"symbol_specs", std::move(symbol_specs)}};
  return full;
}

}  // namespace kovra::engine::analysis
