// Borrowing a database connection inside a handler.
#pragma once

#include "common/method_context.hpp"
#include "store/store.hpp"

namespace kovra::engine::methods {

inline Result<store::Connection> connect(MethodContext& ctx) {
  if (ctx.store == nullptr) return storage_failure("workspace database is not open");
  return ctx.store->connect();
}

// Runs `body(db)` inside one transaction; commits only when it succeeded.
template <typename Body>
auto in_transaction(store::Database& db, Body&& body) -> decltype(body(db)) {
  KOVRA_TRY(auto tx, store::Transaction::begin(db));
  auto result = body(db);
  if (!result) return result;
  KOVRA_TRY_VOID(tx.commit());
  return result;
}

}  // namespace kovra::engine::methods
