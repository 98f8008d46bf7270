// Borrowing a database connection inside a handler.
#pragma once

#include "methods/method_context.hpp"
#include "store/store.hpp"

namespace kovra::engine::methods {

inline Result<store::Connection> connect(MethodContext& ctx) {
  if (ctx.store == nullptr) return storage_failure("workspace database is not open");
  return ctx.store->connect();
}

// Runs `body(db)` inside one transaction; commits only when it succeeded.
template <typename Body>
auto in_transaction(store::Database& db, Body&& body) -> decltype(body(db)) {
  auto tx = store::Transaction::begin(db);
  if (!tx) return tx.take_error();
  auto result = body(db);
  if (!result) return result;
  if (auto s = tx->commit(); !s) return s.take_error();
  return result;
}

}  // namespace kovra::engine::methods
