#include "methods/compute_methods.hpp"

#include <kovra/compute_core.hpp>

#include "analysis/core_params.hpp"
#include "methods/core_bridge.hpp"
#include "methods/params.hpp"

namespace kovra::engine::methods {

namespace {

const kovra::compute::MethodEntry* core_entry(std::string_view name) {
  for (const auto& e : kovra::compute::method_table()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool carries_series(const kovra::compute::MethodEntry& e, const Json& params) {
  return e.primary_key.empty() ||
         (params.is_object() && params.contains(std::string(e.primary_key)));
}

// The core's parameters for `method` (an engine or a core method name) over the caller's
// selection; parameters that already carry the series are used as they are.
Result<Json> snapshot(MethodContext& ctx, const std::string& method, const Json& params) {
  std::string core = method;
  if (auto mapped = analysis::core_method_for(method)) core = *mapped;
  const kovra::compute::MethodEntry* entry = core_entry(core);
  if (entry == nullptr) {
    return make_failure(FailureCode::ComputeNotEligible,
                        "method has no compute-core form: " + method);
  }
  const Json caller = params.is_object() ? params : Json::object();
  if (carries_series(*entry, caller)) return Json{{"method", core}, {"params", caller}};
  auto data = analysis::load_analysis_data(ctx, caller);
  if (!data) return data.take_error();
  return Json{{"method", core}, {"params", analysis::prepare_core_params(core, *data, caller)}};
}

Result<Json> snapshot_params(MethodContext& ctx, const Json& p) {
  auto method = required_text(p, "method");
  if (!method) return method.take_error();
  return snapshot(ctx, *method, p.value("params", Json::object()));
}

}  // namespace

void add_compute_methods(MethodTable& table) {
  table.add("computecore.snapshot_params", snapshot_params);
  for (const auto& e : kovra::compute::method_table()) {
    const std::string name(e.name);
    table.add(name, [name](MethodContext& ctx, const Json& p) -> Result<Json> {
      auto prepared = snapshot(ctx, name, p);
      if (!prepared) return prepared.take_error();
      return run_core(name, (*prepared)["params"]);
    });
  }
}

}  // namespace kovra::engine::methods
