// The later-segment start the trader marks on an account, one mark per account.
#include "methods/method_groups.hpp"
#include "methods/record_handlers.hpp"
#include "store/insight_records.hpp"

namespace kovra::engine::methods {

MethodRows oos_method_rows() {
  return {
      {"oos.list_marks", reading(store::list_oos_marks), linear_bench()},
      {"oos.upsert", writing_by("account_id", store::upsert_oos_mark)},
      {"oos.delete", writing_by("account_id", key_only(store::delete_oos_mark))},
  };
}

}  // namespace kovra::engine::methods
