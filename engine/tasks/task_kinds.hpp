// The kinds of background task the engine runs: Monte Carlo, what-if scenarios and the
// risk-budget search.
#pragma once

#include <map>
#include <string>

#include "tasks/task_runner.hpp"

namespace kovra::engine::tasks {

std::map<std::string, TaskKind> builtin_task_kinds();

}  // namespace kovra::engine::tasks
