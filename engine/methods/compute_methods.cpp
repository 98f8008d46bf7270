// The compute core's methods answered by the engine: each core method under its own name, the
// core's engine names no group answers, and the prepared parameters of an in-process call.
#include <kovra/compute_core.hpp>

#include "common/params.hpp"
#include "core_bridge/core_bridge.hpp"
#include "core_bridge/core_families.hpp"
#include "core_bridge/core_params.hpp"
#include "methods/method_groups.hpp"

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

struct CoreCall {
  std::string core;     // the core method
  bool carries_series;  // the caller's parameters hold the series already
};

// The core method for `method` (an engine or a core method name) and whether the caller's
// parameters already carry its series.
Result<CoreCall> core_call(const std::string& method, const Json& caller) {
  std::string core = method;
  if (auto mapped = analysis::core_method_for(method)) core = *mapped;
  const kovra::compute::MethodEntry* entry = core_entry(core);
  if (entry == nullptr) {
    return make_failure(ErrorCode::ComputeNotEligible,
                        "method has no compute-core form: " + method);
  }
  return CoreCall{core, carries_series(*entry, caller)};
}

const Json& object_or_empty(const Json& params) {
  static const Json empty = Json::object();
  return params.is_object() ? params : empty;
}

// The core's parameters over the caller's selection; parameters that already carry the series
// are used as they are.
Result<Json> snapshot_params(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const std::string method, required_text(p, "method"));
  static const Json absent;
  const auto params = p.find("params");
  const Json& caller = object_or_empty(params == p.end() ? absent : *params);
  KOVRA_TRY(CoreCall call, core_call(method, caller));
  if (call.carries_series) return Json{{"method", std::move(call.core)}, {"params", caller}};
  KOVRA_TRY(const auto data, analysis::load_analysis_data(ctx, caller));
  return Json{{"method", call.core},
              {"params", analysis::prepare_core_params(call.core, data, caller)}};
}

// Runs the core method on the caller's series, read in place, or on the selection's.
Result<Json> run_method(MethodContext& ctx, const std::string& name, const Json& p) {
  const Json& caller = object_or_empty(p);
  KOVRA_TRY(const CoreCall call, core_call(name, caller));
  if (call.carries_series) return run_core(call.core, caller);
  KOVRA_TRY(const auto data, analysis::load_analysis_data(ctx, caller));
  return run_core_on(call.core, data, caller);
}

Bench core_bench(const kovra::compute::BenchCase& bench) {
  if (bench.kind == kovra::compute::BenchClass::None) return {};
  return {bench};
}

}  // namespace

MethodRows compute_method_rows() {
  MethodRows rows = {
      {"computecore.snapshot_params", snapshot_params},
  };
  for (const auto& e : kovra::compute::method_table()) {
    std::string name(e.name);
    // A row with an engine name is benched under that name (add_core_engine_names).
    rows.push_back({name,
                    [name](MethodContext& ctx, const Json& p) { return run_method(ctx, name, p); },
                    e.engine.engine_name.empty() ? core_bench(e.engine.bench) : Bench{}});
  }
  return rows;
}

void add_core_engine_names(MethodTable& table) {
  for (const auto& e : kovra::compute::method_table()) {
    const std::string_view engine_name = e.engine.engine_name;
    if (engine_name.empty() || table.find(engine_name) != nullptr) continue;
    std::string name(engine_name);
    table.add(
        name, [name](MethodContext& ctx, const Json& p) { return run_method(ctx, name, p); },
        Lane::Worker, core_bench(e.engine.bench));
  }
}

}  // namespace kovra::engine::methods
