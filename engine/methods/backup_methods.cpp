// The "backup.*" methods: archives of the workspace made, listed, deleted and restored.
#include "common/params.hpp"
#include "methods/method_groups.hpp"
#include "store/backups.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

// The store pointer is null when the database failed to open at start. Handlers that need it call
// this first and return the error to the caller.
Result<store::Store*> open_store(MethodContext& ctx) {
  if (ctx.store == nullptr) return storage_failure("workspace database is not open");
  return ctx.store;
}

Result<Json> create(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto name, optional_text(p, "name"));
  KOVRA_TRY(auto* store, open_store(ctx));
  return store::create_backup(*store, ctx.workspace, name);
}

// Needs only the workspace folder, so it does not ask for an open store.
Result<Json> list(MethodContext& ctx, const Json&) { return store::list_backups(ctx.workspace); }

Result<Json> remove(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto path, required_text(p, "path"));
  // A failed deletion returns its error here, so the reply below is sent only after success.
  KOVRA_TRY_VOID(store::delete_backup(ctx.workspace, path));
  return Json{{"deleted", true}, {"path", path}};
}

// Takes the path as delete does, but also needs the open store, which is handed to restore_backup.
Result<Json> restore(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto path, required_text(p, "path"));
  KOVRA_TRY(auto* store, open_store(ctx));
  return store::restore_backup(*store, ctx.workspace, path);
}

}  // namespace

MethodRows backup_method_rows() {
  return {
      {"backup.create", create},
      {"backup.list", list},
      {"backup.delete", remove},
      {"backup.restore", restore},
  };
}

}  // namespace kovra::engine::methods
