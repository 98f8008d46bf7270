// Reading a selection's trades for an analysis: a large selection is read in id ranges on several
// connections side by side, which is where most of a cold dashboard's time would otherwise go.
#pragma once

#include <vector>

#include "store/selection.hpp"
#include "store/store.hpp"
#include "store/trade_frame.hpp"
#include "store/trade_record.hpp"

namespace kovra::engine::store {

// Below this many rows per part, a part costs more to start than it saves.
inline constexpr std::int64_t kRowsPerPart = 40000;

// The same trades in the same order as load_trades on `db`; `store` lends the extra connections.
Result<std::vector<TradeRecord>> load_selection_trades(Store& store, Database& db,
                                                       const Selection& selection,
                                                       std::int64_t rows_per_part = kRowsPerPart);

// The same trades as columns, decoded straight from the rows (no records in between).
Result<TradeFrame> load_selection_frame(Store& store, Database& db, const Selection& selection,
                                        std::int64_t rows_per_part = kRowsPerPart);

}  // namespace kovra::engine::store
