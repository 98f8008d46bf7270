// The in-process compute core: JSON parameters in, JSON result or ComputeError out, no I/O.
#include "kovra/compute_core.hpp"

namespace kovra::compute {

std::optional<JsonResult> dispatch_method(std::string_view method, const nlohmann::json& params) {
  for (const MethodEntry& row : method_table()) {
    if (row.name.size() != method.size() || row.name != method) continue;
    if (row.handler == nullptr) return std::nullopt;
    if (row.primary_key.empty()) return row.handler(params);
    if (!params.is_object()) return std::nullopt;
    if (params.find(row.primary_key) == params.end()) return std::nullopt;
    return row.handler(params);
  }
  return std::nullopt;
}

}  // namespace kovra::compute
