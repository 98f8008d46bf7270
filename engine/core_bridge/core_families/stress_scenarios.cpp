// The "stress_scenarios.*" methods over a selection: one frame request serves all six.
#include "core_bridge/core_family_parts.hpp"
#include "core_bridge/core_requests.hpp"

namespace kovra::engine::analysis {

namespace {

using namespace compute;

void series(Json& p, std::string_view, const AnalysisData& d, const Json&) {
  const auto r = stress_scenarios_request(d, Json::object());
  p["profit_net"] = json_list(r.request.profit_net);
  Json symbols = Json::array();
  for (std::uint32_t id : *r.request.symbol_id) symbols.push_back(r.request.symbol_names[id]);
  p["symbol"] = std::move(symbols);
  p["lots"] = json_list(*r.request.lots);
  if (r.request.lot_value) p["lot_value"] = json_list(*r.request.lot_value);
  p["commission"] = json_list(*r.request.commission);
  p["daily_pnl"] = json_list<double>(r.daily_pnl);
  Json by_symbol = Json::object();
  for (const auto& s : r.daily_pnl_by_symbol) by_symbol[s.symbol] = json_list(s.values);
  p["daily_pnl_by_symbol"] = std::move(by_symbol);
}

// The caller's numeric settings into the request, which the core then bounds as on its JSON road;
// false when one is given as anything but a number, so that the JSON road reads (and refuses) it
// exactly as the core does.
bool read_settings(compute::stress_scenarios::Request& r, const Json& caller) {
  const std::pair<const char*, double*> settings[] = {
      {"leverage", &r.leverage},
      {"margin_call_level_pct", &r.margin_call_level_pct},
      {"crisis_factor", &r.crisis_factor},
      {"spread_multiplier", &r.spread_multiplier},
      {"slippage_pct_per_trade", &r.slippage_pct_per_trade}};
  for (const auto& [key, member] : settings) {
    const auto it = caller.find(key);
    if (it == caller.end()) continue;
    if (!it->is_number()) return false;
    *member = it->get<double>();
  }
  return true;
}

Outcome run(std::string_view method, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller,
                {"symbol", "lots", "lot_value", "commission", "daily_pnl", "daily_pnl_by_symbol"}))
    return std::nullopt;
  const stress_scenarios::TypedRun typed = stress_scenarios::typed_run(method);
  if (typed == nullptr) return std::nullopt;
  auto r = stress_scenarios_request(d, caller, method);
  if (caller.is_object() && !read_settings(r.request, caller)) return std::nullopt;
  return typed(r);
}

}  // namespace

KOVRA_CORE_FAMILY_ROWS(stress_scenarios, {"stress_scenarios.", series, run})

}  // namespace kovra::engine::analysis
