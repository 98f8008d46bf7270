// The sector tag of each account, which the sector breakdown groups the accounts by.
#include "methods/method_groups.hpp"
#include "methods/record_handlers.hpp"
#include "store/insight_records.hpp"

namespace kovra::engine::methods {

MethodRows sectors_method_rows() {
  return {
      {"sectors.list", reading(store::list_sector_tags), linear_bench()},
      {"sectors.upsert", writing_by("account_id", store::upsert_sector_tag)},
      {"sectors.delete", writing_by("account_id", key_only(store::delete_sector_tag))},
  };
}

}  // namespace kovra::engine::methods
