// The engine's whole method table, joined from every group's rows at start.
#include "methods/all_methods.hpp"

#include "analysis/analysis_rows.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine::methods {

MethodTable build_method_table() {
  MethodTable table;
#define KOVRA_METHOD_GROUP(group) table.add(group##_method_rows());
#include "methods/method_groups.inc"
#undef KOVRA_METHOD_GROUP
  table.add(analysis::analysis_method_rows());
  add_core_engine_names(table);
  return table;
}

}  // namespace kovra::engine::methods
