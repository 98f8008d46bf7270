#include "methods/system_methods.hpp"

#include "common/version.hpp"

namespace kovra::engine::methods {

void add_system_methods(MethodTable& table) {
  table.add(
      "system.ping",
      [](MethodContext&, const Json&) -> Result<Json> {
        return Json{{"ok", true}, {"version", std::string(kEngineVersion)}};
      },
      Lane::Inline);
  table.add(
      "system.version",
      [](MethodContext&, const Json&) -> Result<Json> {
        return Json{{"name", std::string(kEngineName)}, {"version", std::string(kEngineVersion)}};
      },
      Lane::Inline);
}

}  // namespace kovra::engine::methods
