// The "notes.*" methods: the trading journal's notes and their templates.
#include "common/params.hpp"
#include "methods/method_groups.hpp"
#include "store/ea_library_runs.hpp"
#include "store/notes.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

// The library-account check runs inside the same transaction as the insert, so nothing can change
// between the two. It applies only when account_id is a string; a missing or differently typed one
// goes to create_note as it came.
Result<Json> create(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    if (auto a = p.find("account_id"); a != p.end() && a->is_string())
      KOVRA_TRY_VOID(store::refuse_library_account_write(db, a->get<std::string>()));
    return store::create_note(db, p);
  });
}

Result<Json> list(MethodContext& ctx, const Json& p) {
  store::NoteScope scope;
  KOVRA_TRY(scope.project_id, optional_text(p, "project_id"));
  KOVRA_TRY(scope.account_id, optional_text(p, "account_id"));
  KOVRA_TRY(auto keyword, optional_text(p, "keyword"));
  // size() counts bytes, not characters: 400 characters of three UTF-8 bytes each make 1200 and
  // are refused.
  if (keyword && keyword->size() > 1024) return invalid_params("keyword is too long");
  KOVRA_TRY(auto conn, connect(ctx));
  return store::list_notes(conn.db(), scope, keyword);
}

Result<Json> get(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return store::get_note(conn.db(), id);
}

// Only the id is checked here. An absent patch reaches update_note as null, so the store decides
// what a null or malformed patch means.
Result<Json> update(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  const Json patch = p.value("patch", Json(nullptr));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(),
                        [&](store::Database& db) { return store::update_note(db, id, patch); });
}

Result<Json> remove(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  KOVRA_TRY(auto conn, connect(ctx));
  // The return type is spelled out because the body returns both an error, through the macro, and
  // a plain Json. The reply is built only once the delete has succeeded.
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY_VOID(store::delete_note(db, id));
    return Json{{"deleted", true}, {"id", id}};
  });
}

Result<Json> templates(MethodContext& ctx, const Json&) {
  KOVRA_TRY(auto conn, connect(ctx));
  return store::list_note_templates(conn.db());
}

}  // namespace

MethodRows notes_method_rows() {
  return {
      {"notes.create", create}, {"notes.list", list},     {"notes.get", get},
      {"notes.update", update}, {"notes.delete", remove}, {"notes.templates", templates},
  };
}

}  // namespace kovra::engine::methods
