// The saved equity-control rule presets.
#include "methods/method_groups.hpp"
#include "methods/record_handlers.hpp"
#include "store/insight_records.hpp"

namespace kovra::engine::methods {

// Reads get linear_bench() as a third entry while both writes omit it; the delete names "id" as
// its key, and the save hands over its parameters whole.
MethodRows equity_control_method_rows() {
  return {
      {"equity_control.list_presets", reading(store::list_equity_presets), linear_bench()},
      {"equity_control.save_preset", writing(store::save_equity_preset)},
      {"equity_control.delete_preset", writing_by("id", key_only(store::delete_equity_preset))},
  };
}

}  // namespace kovra::engine::methods
