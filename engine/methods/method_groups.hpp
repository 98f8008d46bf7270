// The method groups of the engine. Each file methods/<group>_methods.cpp defines
// `<group>_method_rows()`, its own rows; the build lists those files in method_groups.inc, so a
// new group is its file alone.
#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

#define KOVRA_METHOD_GROUP(group) MethodRows group##_method_rows();
#include "methods/method_groups.inc"
#undef KOVRA_METHOD_GROUP

// The engine names of core rows that no group answers, added once every group is in `table`: the
// core answers them over the caller's selection.
void add_core_engine_names(MethodTable& table);

}  // namespace kovra::engine::methods
