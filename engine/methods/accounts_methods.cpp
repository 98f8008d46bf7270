// The "accounts.*" methods: the trading accounts of the workspace, created, changed, archived and
// listed.
#include "common/params.hpp"
#include "common/text.hpp"
#include "methods/method_groups.hpp"
#include "store/accounts.hpp"
#include "store/ea_library_runs.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

// All parameter checks run before connect, so a refused request never opens the database. The
// insert and the read back share one transaction, so the reply is the account as stored.
Result<Json> create(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const std::string name, required_text(p, "name"));
  store::NewAccount a;
  a.name = trimmed(name);
  // A name of blanks only, such as "  ", is trimmed to nothing and must be refused here.
  if (a.name.empty()) return invalid_params("name must be a non-empty string");
  for (auto [key, target] :
       {std::pair{"broker", &a.broker}, std::pair{"currency", &a.currency},
        std::pair{"account_no", &a.account_no}, std::pair{"timezone", &a.timezone}}) {
    KOVRA_TRY(const auto v, optional_text(p, key));
    // A missing or blank value leaves the field as NewAccount initialised it instead of
    // overwriting it with empty text.
    if (v && !trimmed(*v).empty()) *target = trimmed(*v);
  }
  for (auto [key, text] :
       {std::pair{"name", &a.name}, std::pair{"broker", &a.broker},
        std::pair{"currency", &a.currency}, std::pair{"account_no", &a.account_no},
        std::pair{"timezone", &a.timezone}}) {
    // The limit applies to the trimmed text and counts bytes, not characters: a Chinese character
    // takes three in UTF-8.
    if (text->size() > kMaxNameBytes) {
      return invalid_params(std::string(key) + " must be at most " + std::to_string(kMaxNameBytes) +
                            " bytes");
    }
  }
  KOVRA_TRY(a.leverage, integer(p, "leverage", 100, 1, 100000));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY(const std::string id, store::insert_account(db, a));
    return store::get_account(db, id);
  });
}

Result<Json> update(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  // The contains check is needed because operator[] on a const Json must not be given a missing
  // key. Without a patch, update_account receives JSON null, not an empty object.
  const Json patch = p.contains("patch") ? p["patch"] : Json(nullptr);
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    // A refusal returns from the lambda before update_account runs; check and change share one
    // transaction.
    KOVRA_TRY_VOID(store::refuse_library_account_write(db, id));
    return store::update_account(db, id, patch);
  });
}

Result<Json> archive(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    KOVRA_TRY_VOID(store::set_archived(db, id, true));
    // The reply is built from the request's id, not read back from the store.
    return Json{{"id", id}, {"archived", true}};
  });
}

// Deletes for good only when `hard` is true; left out, it counts as false and the call does the
// same store write as archive.
Result<Json> remove(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  KOVRA_TRY(auto hard, optional_bool(p, "hard", false));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(), [&](store::Database& db) -> Result<Json> {
    // Without `hard` the account is only archived, so no trade is lost by accident.
    KOVRA_TRY_VOID(hard ? store::delete_account(db, id) : store::set_archived(db, id, true));
    // Exactly one flag is true: hard = true gives deleted true and archived false.
    return Json{{"id", id}, {"deleted", hard}, {"archived", !hard}};
  });
}

// Both flags are false when left out and go unchanged to list_accounts, which returns the whole
// reply.
Result<Json> list(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto archived, optional_bool(p, "archived", false));
  KOVRA_TRY(auto library, optional_bool(p, "include_library", false));
  KOVRA_TRY(auto conn, connect(ctx));
  return store::list_accounts(conn.db(), archived, library);
}

}  // namespace

// These strings are the names callers use; `delete` is a C++ keyword, so that handler is called
// remove.
MethodRows accounts_method_rows() {
  return {
      {"accounts.create", create}, {"accounts.update", update}, {"accounts.archive", archive},
      {"accounts.delete", remove}, {"accounts.list", list},
  };
}

}  // namespace kovra::engine::methods
