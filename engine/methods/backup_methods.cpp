#include "methods/params.hpp"
#include "methods/store_access.hpp"
#include "methods/workspace_methods.hpp"
#include "store/backups.hpp"

namespace kovra::engine::methods {

namespace {

Result<store::Store*> open_store(MethodContext& ctx) {
  if (ctx.store == nullptr) return storage_failure("workspace database is not open");
  return ctx.store;
}

Result<Json> create(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto name, optional_text(p, "name"));
  KOVRA_TRY(auto* store, open_store(ctx));
  return store::create_backup(*store, ctx.workspace, name);
}

Result<Json> list(MethodContext& ctx, const Json&) { return store::list_backups(ctx.workspace); }

Result<Json> remove(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto path, required_text(p, "path"));
  KOVRA_TRY_VOID(store::delete_backup(ctx.workspace, path));
  return Json{{"deleted", true}, {"path", path}};
}

Result<Json> restore(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto path, required_text(p, "path"));
  KOVRA_TRY(auto* store, open_store(ctx));
  return store::restore_backup(*store, ctx.workspace, path);
}

}  // namespace

void add_backup_methods(MethodTable& table) {
  table.add("backup.create", create);
  table.add("backup.list", list);
  table.add("backup.delete", remove);
  table.add("backup.restore", restore);
}

}  // namespace kovra::engine::methods
