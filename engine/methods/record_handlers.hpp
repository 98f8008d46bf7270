// Handlers of the methods that list, write and delete the workspace's own records (marks, tags,
// saved portfolios and presets): a read on a borrowed connection, a write in one transaction.
#pragma once

#include <string>

#include "common/params.hpp"
#include "methods/method_table.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

// A read of the workspace's records.
template <class Read>
inline Handler reading(Read read) {
  return [read](MethodContext& ctx, const Json&) -> Result<Json> {
    KOVRA_TRY(auto conn, connect(ctx));
    return read(conn.db());
  };
}

// A write in one transaction, keyed by the text parameter `key`.
template <class Write>
inline Handler writing_by(const char* key, Write write) {
  return [key, write](MethodContext& ctx, const Json& p) -> Result<Json> {
    KOVRA_TRY(auto id, required_text(p, key));
    KOVRA_TRY(auto conn, connect(ctx));
    return in_transaction(conn.db(), [&](store::Database& db) { return write(db, id, p); });
  };
}

template <class Write>
inline Handler writing(Write write) {
  return [write](MethodContext& ctx, const Json& p) -> Result<Json> {
    KOVRA_TRY(auto conn, connect(ctx));
    return in_transaction(conn.db(), [&](store::Database& db) { return write(db, p); });
  };
}

// Drops the parameters of a record method that takes its key alone.
template <class Method>
auto key_only(Method method) {
  return
      [method](store::Database& db, const std::string& id, const Json&) { return method(db, id); };
}

}  // namespace kovra::engine::methods
