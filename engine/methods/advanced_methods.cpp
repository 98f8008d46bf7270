#include "methods/advanced_methods.hpp"

#include "analysis/analysis_data.hpp"
#include "methods/core_bridge.hpp"

namespace kovra::engine::methods {

namespace {

// Replays the selection's trades with each stop-loss distance (pips) the caller lists; the core
// checks the list (present, numbers in range, bounded length).
Result<Json> sl_simulation(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const auto data, analysis::load_analysis_data(ctx, p));
  Json settings = Json::object();
  if (p.contains("sl_pips_test") && !p["sl_pips_test"].is_null())
    settings["sl_pips_test"] = p["sl_pips_test"];
  return run_core_on("mfe_mae.sl_simulation", data, settings);
}

}  // namespace

void add_advanced_methods(MethodTable& table) {
  table.add("advanced.sl_simulation", sl_simulation);
}

}  // namespace kovra::engine::methods
