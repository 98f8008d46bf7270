#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// accounts.create, accounts.update, accounts.archive, accounts.delete, accounts.list
void add_accounts_methods(MethodTable& table);

}  // namespace kovra::engine::methods
