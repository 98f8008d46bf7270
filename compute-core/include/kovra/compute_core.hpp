// The in-process compute core: JSON parameters in, JSON result or ComputeError out, no I/O.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "kovra/bench_case.hpp"
#include "kovra/error.hpp"

namespace kovra::compute {

inline constexpr std::string_view kPackageName = "kovra-compute-core";
inline constexpr std::string_view kPackageVersion = "0.1.0";
inline constexpr std::string_view kEngineName = "compute-core";

// A method's handler: takes the parameters the dispatcher received and returns the JSON result
// or a ComputeError. Handlers live in their module's source file, which exports its rows.
using Handler = JsonResult (*)(const nlohmann::json& params);

// How the back end's engine call treats a method once its in-process switch is on, and the engine's
// own names of it. The back end's lists of methods always sent to the engine and of in-process
// candidates are read from these fields, so a method's row is the one place that decides.
struct EngineCall {
  // The engine answers the method (and its engine names below) itself: its own answer carries
  // what the prepared parameters cannot.
  bool always_engine = false;
  // The engine method whose parameters the engine prepares for this core method ("metrics.basic"
  // for "basic.compute_metrics"); an in-process candidate.
  std::string_view engine_name = {};
  // An engine analysis built on this method, an in-process candidate too, whose parameters the
  // engine does not prepare for the core.
  std::string_view engine_analysis = {};
  // How the engine bench times the engine's answer of the row: under its engine name, or the core
  // name where it has none.
  BenchCase bench = {};
};

// The row field of a method the engine always answers and that has no engine name.
inline constexpr EngineCall kAlwaysEngine{.always_engine = true};
// The same, benched under the class and parameters given.
constexpr EngineCall always_engine_benched(BenchClass kind, std::string_view params = "{}") {
  return {.always_engine = true, .bench = {kind, params}};
}

struct MethodEntry {
  std::string_view name;
  // The member the parameters must carry; empty for the service methods.
  std::string_view primary_key;
  // Null while the method's module is not built: the row then declines.
  Handler handler;
  EngineCall engine = {};
};

// The fixed table of the 55 methods, in table order, joined once from the modules' rows.
std::span<const MethodEntry> method_table();

// Whether `method`, a core or an engine method name, is always answered by the engine.
bool always_engine(std::string_view method);
// Whether the engine method `method` may be computed in process from prepared parameters.
bool in_process_candidate(std::string_view method);

// nullopt: declined (unknown method, parameters not an object, or primary key missing, or the
// method's module not built). Otherwise the handler's result or error, unchanged.
std::optional<JsonResult> dispatch_method(std::string_view method, const nlohmann::json& params);

}  // namespace kovra::compute
