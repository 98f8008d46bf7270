// The engine's advanced-analysis methods that the analysis pages call one by one.
#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// advanced.distribution_plus, advanced.sl_simulation
void add_advanced_methods(MethodTable& table);

}  // namespace kovra::engine::methods
