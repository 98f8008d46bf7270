/*
 * Passes a method name and its parameters to the compute core's dispatcher and turns the answer
 * into the engine's Result; a call on selection data first has its parameters prepared, then takes
 * the same path.
 */
#include "methods/core_bridge.hpp"

#include <kovra/compute_core.hpp>

#include "analysis/core_params.hpp"

namespace kovra::engine::methods {

Result<nlohmann::json> run_core(std::string_view core_method, const nlohmann::json& params) {
  auto outcome = kovra::compute::dispatch_method(core_method, params);
  // No outcome at all means the dispatcher did not take the call; a method that ran and failed
  // comes back as an outcome and is unpacked in core_outcome.
  if (!outcome) {
    return make_failure(
        FailureCode::ComputeUnavailable,
        "compute core cannot answer " + std::string(core_method) + " with these parameters");
  }
  return core_outcome(std::move(*outcome));
}

Result<nlohmann::json> core_outcome(kovra::compute::JsonResult outcome) {
  if (!outcome.has_value()) return Failure{outcome.error().code, outcome.error().message, nullptr};
  return std::move(outcome).value();
}

Result<nlohmann::json> run_core_on(std::string_view core_method, const analysis::AnalysisData& data,
                                   const nlohmann::json& caller_params) {
  return run_core(core_method, analysis::prepare_core_params(core_method, data, caller_params));
}

}  // namespace kovra::engine::methods
