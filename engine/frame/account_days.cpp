// Where each selected account's trading days begin: the UTC offset stored with it.
#include "frame/account_days.hpp"

#include "common/time_text.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

Result<analysis::DayOffsets> day_offsets(MethodContext& ctx,
                                         const std::vector<std::string>& accounts) {
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(auto stmt, conn->prepare("SELECT timezone FROM accounts WHERE id = ?1"));
  analysis::DayOffsets out;
  for (const auto& id : accounts) {
    stmt.reset();
    stmt.bind(1, id);
    KOVRA_TRY(auto row, stmt.step());
    if (row && !stmt.is_null(0)) out[id] = utc_offset_seconds(stmt.text_view(0));
  }
  return out;
}

}  // namespace kovra::engine::methods
