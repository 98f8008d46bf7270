// The "projects.*" methods: named groups of accounts analysed together.
#include "common/params.hpp"
#include "methods/method_groups.hpp"
#include "store/projects.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

Result<Json> list(MethodContext& ctx, const Json&) {
  KOVRA_TRY(auto conn, connect(ctx));
  return store::list_projects(conn.db());
}

// The id is checked before connecting, so a call without one never touches the database.
Result<Json> get(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return store::get_project(conn.db(), id);
}

// The parameters go to the store unchecked, inside the transaction, so a refusal of their content
// comes from create_project.
Result<Json> create(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(),
                        [&](store::Database& db) { return store::create_project(db, p); });
}

// The id names the project and the patch carries the changes. An absent patch is passed on as null
// rather than refused here.
Result<Json> update(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  const Json patch = p.value("patch", Json(nullptr));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(),
                        [&](store::Database& db) { return store::update_project(db, id, patch); });
}

Result<Json> remove(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    // A failed delete returns its error from the lambda, so the transaction helper receives the
    // failure and the caller never sees deleted set to true.
    KOVRA_TRY_VOID(store::delete_project(db, id));
    return Json{{"id", id}, {"deleted", true}};
  });
}

}  // namespace

MethodRows projects_method_rows() {
  return {
      {"projects.list", list},     {"projects.get", get},       {"projects.create", create},
      {"projects.update", update}, {"projects.delete", remove},
  };
}

}  // namespace kovra::engine::methods
