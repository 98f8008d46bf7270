#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// trades.list, trades.get, trades.update_tag
void add_trades_methods(MethodTable& table);

}  // namespace kovra::engine::methods
