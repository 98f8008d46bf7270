/*
 * Builds the JSON sections of an analysis from one AnalysisData. Most functions run a named core
 * computation through run_core_on, return its error unchanged, and otherwise pass on its result,
 * some with extra keys. The drawdown section instead starts from drawdown_analysis and takes over
 * figures from a metrics object, so the metrics must be computed before it.
 */
#include "methods/analysis_parts.hpp"

#include <map>
#include <set>

#include "analysis/drawdown.hpp"
#include "analysis/instrument.hpp"
#include "common/json_number.hpp"
#include "methods/core_bridge.hpp"

namespace kovra::engine::methods {

using Json = nlohmann::json;

Result<Json> basic_metrics(const analysis::AnalysisData& data) {
  auto metrics = run_core_on("basic.compute_metrics", data, Json::object());
  if (!metrics) return metrics;
  const bool has_flows = !data.cash_flows.empty();
  // The report's initial deposit is offered only when exactly one report is selected and it states
  // one; two reports with a deposit each give false.
  bool report_initial = false;
  for (const auto& r : data.reports) report_initial |= r.initial_deposit.has_value();
  (*metrics)["return_views"] = {
      {"cashflow_adjusted", {{"available", has_flows}}},
      {"report_initial", {{"available", report_initial && data.reports.size() == 1}}}};
  return metrics;
}

// `metrics` must be a JSON object, since value() throws on any other type.
Json drawdown_of(const analysis::AnalysisData& data, const Json& metrics) {
  Json dd = analysis::drawdown_analysis(data.trades(), data.initial_balance);
  // The headline figures and the three bases come from the same computation as the metrics.
  for (const char* key : {"max_drawdown_abs", "max_drawdown_pct"}) {
    // A figure missing from the metrics leaves the one drawdown_analysis computed, if any.
    if (metrics.contains(key)) dd[key] = metrics[key];
  }
  dd["drawdown_views"] = metrics.value("drawdown_views", Json::object());
  return dd;
}

Result<Json> distribution_of(const analysis::AnalysisData& data, const Json& p) {
  // Only these two settings reach the core. The defaults stand in for missing keys only: a key
  // present with an unfit type, null included, makes value() throw.
  Json caller = {{"by", p.value("by", std::string("profit"))}, {"bins", p.value("bins", 50)}};
  auto dist = run_core_on("distribution.compute", data, caller);
  if (!dist) return dist;
  // The distribution page reads the summary as `stats`.
  (*dist)["stats"] = dist->value("stat", Json::object());
  return dist;
}

Result<Json> sessions_of(const analysis::AnalysisData& data) {
  return run_core_on("sessions.compute", data, Json::object());
}

Result<Json> monthly_of(const analysis::AnalysisData& data) {
  return run_core_on("monthly_returns.compute", data, Json::object());
}

Result<Json> mfe_mae_of(const analysis::AnalysisData& data) {
  auto full = run_core_on("mfe_mae.full", data, Json::object());
  if (!full) return full;
  std::size_t covered = 0;
  std::map<std::string, analysis::PipSpec> specs;
  for (const auto& t : data.trades()) {
    // A trade counts as covered only when it has both values.
    if (t.mfe && t.mae) ++covered;
    // The first trade of a symbol settles its spec, with 0.0 passed as the price if that trade has
    // none; later trades of the symbol do not change it.
    if (!specs.count(t.symbol))
      specs.emplace(t.symbol, analysis::pip_spec(t.symbol, t.open_price.value_or(0.0)));
  }
  Json symbol_specs = Json::array();
  bool any_estimated = false;
  // The map yields symbols in sorted order, so the list does not depend on trade order. A single
  // estimated symbol switches the note for the whole selection.
  for (const auto& [symbol, s] : specs) {
    any_estimated |= s.estimated;
    symbol_specs.push_back({{"symbol", symbol},
                            {"pip_size", s.pip_size},
                            {"rule", s.rule},
                            {"estimated", s.estimated}});
  }
  // In percent: 3 covered trades of 4 give 75.0. No trades give 0.0, which avoids dividing zero by
  // zero.
  const double coverage =
      data.trades().empty()
          ? 0.0
          : static_cast<double>(covered) / static_cast<double>(data.trades().size()) * 100.0;
  (*full)["data_quality"] = {
      {"mfe_mae_coverage_pct", json_number(coverage)},
      {"pip_spec_note",
       any_estimated ? "部分品种的点值按价格量级估算，点数仅供参考。"
                     : "点值按品种规则确定（外汇 0.0001，日元对 0.01，黄金 0.1，白银 0.01）。"},
      {"symbol_specs", std::move(symbol_specs)}};
  return full;
}

}  // namespace kovra::engine::methods
