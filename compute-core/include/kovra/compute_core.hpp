// The in-process compute core: JSON parameters in, JSON result or ComputeError out, no I/O.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "kovra/error.hpp"

namespace kovra::compute {

inline constexpr std::string_view kPackageName = "kovra-compute-core";
inline constexpr std::string_view kPackageVersion = "0.1.0";
inline constexpr std::string_view kEngineName = "compute-core";

// A method's handler: takes the parameters the dispatcher received and returns the JSON result
// or a ComputeError. Handlers live in their module's source file, which exports its rows.
using Handler = JsonResult (*)(const nlohmann::json& params);

struct MethodEntry {
  std::string_view name;
  // The member the parameters must carry; empty for the service methods.
  std::string_view primary_key;
  // Null while the method's module is not built: the row then declines.
  Handler handler;
};

// The fixed table of the 55 methods, in table order, joined once from the modules' rows.
std::span<const MethodEntry> method_table();

// nullopt: declined (unknown method, parameters not an object, or primary key missing, or the
// method's module not built). Otherwise the handler's result or error, unchanged.
std::optional<JsonResult> dispatch_method(std::string_view method, const nlohmann::json& params);

}  // namespace kovra::compute
