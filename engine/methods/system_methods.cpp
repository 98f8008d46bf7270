// The "system.*" methods: the engine answering that it lives, and its version.
#include "common/version.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine::methods {

MethodRows system_method_rows() {
  return {
      {"system.ping",
       [](MethodContext&, const Json&) -> Result<Json> {
         return Json{{"ok", true}, {"version", std::string(kEngineVersion)}};
       },
       {},
       Lane::Inline},
      {"system.version",
       [](MethodContext&, const Json&) -> Result<Json> {
         return Json{{"name", std::string(kEngineName)}, {"version", std::string(kEngineVersion)}};
       },
       {},
       Lane::Inline},
  };
}

}  // namespace kovra::engine::methods
