#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// projects.list, projects.get, projects.create, projects.update, projects.delete
void add_projects_methods(MethodTable& table);

}  // namespace kovra::engine::methods
