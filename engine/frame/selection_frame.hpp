// The selection's trade frame (oldest close first), shared through the store's trade cache.
#pragma once

#include <memory>

#include "common/method_context.hpp"
#include "store/selection.hpp"
#include "store/sqlite.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Read from the database only when the cache holds none for the selection's current data.
Result<std::shared_ptr<const store::TradeFrame>> selection_frame(methods::MethodContext& ctx,
                                                                 store::Database& db,
                                                                 const store::Selection& selection);

}  // namespace kovra::engine::analysis
