// The saved portfolio searches: listed newest first, read whole, saved and deleted.
#include "methods/method_groups.hpp"
#include "methods/record_handlers.hpp"
#include "store/insight_records.hpp"

namespace kovra::engine::methods {

// The get row is written out because reading() hands its callback the database alone and drops the
// parameters, while this lookup needs the id. key_only fits the two-argument delete to the three
// arguments writing_by passes.
MethodRows portfolio_master_method_rows() {
  return {
      {"portfolio_master.list", reading(store::list_portfolio_saves), linear_bench()},
      {"portfolio_master.save", writing(store::save_portfolio)},
      {"portfolio_master.get",
       [](MethodContext& ctx, const Json& p) -> Result<Json> {
         KOVRA_TRY(auto id, required_text(p, "id"));
         KOVRA_TRY(auto conn, connect(ctx));
         return store::get_portfolio_save(conn.db(), id);
       }},
      {"portfolio_master.delete", writing_by("id", key_only(store::delete_portfolio_save))},
  };
}

}  // namespace kovra::engine::methods
