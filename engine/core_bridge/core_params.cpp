// The JSON parameters of a compute-core method over a selection.
#include "core_bridge/core_params.hpp"

#include "core_bridge/core_families.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// The caller's own settings (bins, seeds, windows ...) come through; the selection does not.
void merge_caller(Json& p, const Json& caller) {
  for (const auto& [key, value] : caller.items()) {
    if (key == "account_id" || key == "project_id" || key == "filter") continue;
    if (key == "initial_balance" && value.is_null()) continue;
    p[key] = value;
  }
}

}  // namespace

Json prepare_core_params(std::string_view method, const AnalysisData& d, const Json& caller) {
  Json p = Json::object();
  p["initial_balance"] = d.initial_balance;
  if (const CoreFamily* family = core_family(method)) family->series(p, method, d, caller);
  merge_caller(p, caller);
  return p;
}

Json core_settings(const AnalysisData& d, const Json& caller) {
  Json p = Json::object();
  p["initial_balance"] = d.initial_balance;
  merge_caller(p, caller);
  return p;
}

}  // namespace kovra::engine::analysis
