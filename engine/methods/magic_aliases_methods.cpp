// The "magic_aliases.*" methods: the names, colours and notes a user gives an account's magic
// numbers.
#include "common/params.hpp"
#include "methods/method_groups.hpp"
#include "store/magic_aliases.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

// A missing account_id returns before a connection is opened. As a plain read, it runs without the
// transaction its two siblings use.
Result<Json> list(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto account, required_text(p, "account_id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return store::list_magic_aliases(conn.db(), account);
}

// Both key parts are checked before connecting. The whole parameter object travels on to the store
// beside them, which is how the alias, color and notes get there; none of those three is checked
// here.
Result<Json> upsert(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto account, required_text(p, "account_id"));
  KOVRA_TRY(auto magic, required_integer(p, "magic"));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) {
    return store::upsert_magic_alias(db, account, magic, p);
  });
}

Result<Json> remove(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto account, required_text(p, "account_id"));
  KOVRA_TRY(auto magic, required_integer(p, "magic"));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) {
    return store::delete_magic_alias(db, account, magic);
  });
}

}  // namespace

// The row says delete while its function is called remove, because delete is a reserved word in
// C++.
MethodRows magic_aliases_method_rows() {
  return {
      {"magic_aliases.list", list, linear_bench()},
      {"magic_aliases.upsert", upsert,
       linear_bench(R"({"magic": 1, "alias": "Trend", "color": "#94a3b8", "notes": ""})")},
      {"magic_aliases.delete", remove, linear_bench(R"({"magic": 1})")},
  };
}

}  // namespace kovra::engine::methods
