// The engine bench's table, read from the method rows (`bench`), so the bench times exactly the
// methods the engine answers, each under the settings declared beside its function.
#pragma once

#include <string>

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// One line a case, "method<TAB>class<TAB>parameters", in the table's order of its rows (one
// method's cases in their declared order), after '#' lines saying what the columns hold: the form
// kovra_engine_rpc_bench and bench/engine/record_fixture_answers.py read.
std::string bench_table(const MethodTable& table);

}  // namespace kovra::engine::methods
