#include "methods/all_methods.hpp"

#include "methods/system_methods.hpp"

namespace kovra::engine::methods {

MethodTable build_method_table() {
  MethodTable table;
  add_system_methods(table);
  return table;
}

}  // namespace kovra::engine::methods
