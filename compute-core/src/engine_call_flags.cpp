// The back end's routing lists, read from the rows so that no second list can drift from the table.
#include "kovra/compute_core.hpp"

namespace kovra::compute {

bool always_engine(std::string_view method) {
  if (method.empty()) return false;
  for (const MethodEntry& row : method_table()) {
    if (!row.engine.always_engine) continue;
    if (row.name == method || row.engine.engine_name == method ||
        row.engine.engine_analysis == method)
      return true;
  }
  return false;
}

bool in_process_candidate(std::string_view method) {
  if (method.empty()) return false;
  for (const MethodEntry& row : method_table()) {
    if (row.engine.engine_name == method || row.engine.engine_analysis == method) return true;
  }
  return false;
}

}  // namespace kovra::compute
