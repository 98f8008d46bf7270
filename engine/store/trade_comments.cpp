// The trades' comment texts, which the frame does not carry: read on demand for the few analyses
// that look at what the platform wrote there (close reasons).
#include "store/trade_comments.hpp"

namespace kovra::engine::store {

Result<std::vector<std::pair<std::int64_t, std::string>>> selection_comments(
    Database& db, const Selection& selection) {
  const SqlCondition cond = selection_condition(selection);
  KOVRA_TRY(auto stmt, db.prepare("SELECT id, comment FROM trades WHERE " + cond.sql +
                                  " AND comment IS NOT NULL AND comment <> ''"));
  bind_args(stmt, cond.args);
  std::vector<std::pair<std::int64_t, std::string>> out;
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { out.emplace_back(stmt.int64(0), stmt.text(1)); }));
  return out;
}

}  // namespace kovra::engine::store
