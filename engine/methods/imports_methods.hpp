#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// parsers.detect and imports.*: run, repair_preview, run_repaired_csv, create_sample_data,
// list, undo.
void add_imports_methods(MethodTable& table);

}  // namespace kovra::engine::methods
