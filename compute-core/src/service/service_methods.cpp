// "computecore.ping" and "computecore.echo": answered in process whatever their parameters.
#include "kovra/compute_core.hpp"
#include "method_rows.hpp"

namespace kovra::compute {

namespace {

// Answers two service calls and lists them in a static table. The first reports the engine and
// package identity with the names found in method_table(), and the second returns its parameters.
JsonResult handle_computecore_ping(const nlohmann::json& /*params*/) {
  nlohmann::json migrated = nlohmann::json::array();
  for (const MethodEntry& row : method_table()) migrated.push_back(row.name);
  return nlohmann::json{{"engine", kEngineName},
                        {"migrated", std::move(migrated)},
                        {"ok", true},
                        {"package", kPackageName},
                        {"version", kPackageVersion}};
}

JsonResult handle_computecore_echo(const nlohmann::json& params) {
  nlohmann::json echo = params;
  // Works on the copy, so the token is not sent back. Erasing by key throws on a non-object, hence
  // the test.
  if (echo.is_object()) echo.erase("__kovra_rpc_token");
  return nlohmann::json{{"echo", std::move(echo)}, {"engine", kEngineName}};
}

}  // namespace

std::span<const MethodEntry> service_method_rows() {
  // Static, because the returned span points into this array after the call ends.
  static constexpr MethodEntry kRows[] = {
      {"computecore.ping", "", &handle_computecore_ping},
      {"computecore.echo", "", &handle_computecore_echo},
  };
  return kRows;
}

}  // namespace kovra::compute
