#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// The full table of the engine: every method group registers itself here.
MethodTable build_method_table();

}  // namespace kovra::engine::methods
