// What the running instance does when a second launch hands its arguments over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/app_handle.hpp"

namespace kovra {

// ["/usr/bin/kovra", "a \"b\""]: each element quoted, with backslashes, quotes and control
// characters escaped.
std::string format_argv(const std::vector<std::string>& argv);

// A second launch handed over its arguments and working directory: log them and bring the
// main window forward. Nothing else is done with them.
void handle_second_instance(AppHandle* app, const std::vector<std::string>& argv,
                            std::string_view cwd);

}  // namespace kovra
