#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// "system.ping" and "system.version": answered on the reading thread, never queued.
void add_system_methods(MethodTable& table);

}  // namespace kovra::engine::methods
