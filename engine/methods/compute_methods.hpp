#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// Every compute-core method under its own name, and "computecore.snapshot_params".
void add_compute_methods(MethodTable& table);

}  // namespace kovra::engine::methods
