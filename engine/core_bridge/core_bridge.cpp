// The engine's road into the linked compute core: a core method run on given series or over the
// selection, its outcome in the engine's error form.
#include "core_bridge/core_bridge.hpp"

#include <kovra/compute_core.hpp>

#include "core_bridge/core_families.hpp"
#include "core_bridge/core_params.hpp"

namespace kovra::engine::methods {

namespace {

Failure unavailable(std::string_view core_method) {
  return make_failure(
      ErrorCode::ComputeUnavailable,
      "compute core cannot answer " + std::string(core_method) + " with these parameters");
}

}  // namespace

Result<nlohmann::json> run_core(std::string_view core_method, const nlohmann::json& params) {
  auto outcome = kovra::compute::dispatch_method(core_method, params);
  if (!outcome) return unavailable(core_method);
  return core_outcome(std::move(*outcome));
}

Result<nlohmann::json> core_outcome(kovra::compute::JsonResult outcome) {
  if (!outcome.has_value()) {
    const auto& e = outcome.error();
    return Failure{e.code, e.message, kovra::compute::error_detail(e)};
  }
  return std::move(outcome).value();
}

Result<nlohmann::json> run_core_on(std::string_view method, const analysis::AnalysisData& data,
                                   const nlohmann::json& caller_params) {
  const std::string_view core = analysis::core_method_for(method).value_or(method);
  auto outcome = analysis::run_over_frame(core, data, caller_params);
  if (!outcome) return unavailable(core);
  return core_outcome(std::move(*outcome));
}

}  // namespace kovra::engine::methods
