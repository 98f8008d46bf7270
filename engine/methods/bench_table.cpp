// Writes the bench's table from the method table, in the order the rows were added: a file's
// rows keep their order, so a method that writes (an alias set, then taken away) is timed before
// the one that undoes it.
#include "methods/bench_table.hpp"

#include <string_view>

namespace kovra::engine::methods {

namespace {

constexpr std::string_view kHeader =
    "# The engine methods the bench times, read from the engine's method rows, beside\n"
    "# \"metrics.basic\" on the same selection. One row a setting: method, class, parameters\n"
    "# (a JSON object added to the selection {account_id, initial_balance}).\n"
    "# Classes: \"linear\" (linear or n log n in the trades: target at most 5 x metrics.basic) "
    "and\n"
    "# \"capped\" (simulations, clustering and searches at their work caps: target at most 50 x).\n"
    "# In the parameters \"$ACCOUNT\" is the bench account, \"$OPT_FILE\" an optimiser export "
    "written\n"
    "# beside the workspace and \"$OPT_ID\" the id of that file, loaded afresh before each call.\n";

std::string_view class_name(compute::BenchClass kind) {
  return kind == compute::BenchClass::Capped ? "capped" : "linear";
}

}  // namespace

std::string bench_table(const MethodTable& table) {
  std::string out(kHeader);
  for (const std::string& name : table.names_in_order()) {
    for (const compute::BenchCase& c : table.find(name)->bench) {
      if (c.kind == compute::BenchClass::None) continue;
      out.append(name).append("\t").append(class_name(c.kind)).append("\t");
      out.append(c.params).append("\n");
    }
  }
  return out;
}

}  // namespace kovra::engine::methods
