// The engine's whole method table, for the server and the tests.
#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// The full table of the engine: the rows of every method group and of every analysis file, each
// name once (a name twice stops the engine at start).
MethodTable build_method_table();

}  // namespace kovra::engine::methods
