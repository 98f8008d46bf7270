// How the result would change if every trade had paid a wider (or narrower) spread.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

inline const std::vector<double> kDefaultSpreadDeltas = {0.5, 1.0, 2.0, 3.0};

// A spread wider by d pips costs a trade d x lots x the symbol's money per pip and lot, which is
// the median over the symbol's trades with a size and at least one pip of move of
// |profit| / (|pips| x lots). Trades of a symbol without such a trade stay unpriced (left as
// they are, counted in unpriced_trades). rows, one per delta in the order given:
// {spread_delta_pips, extra_cost, net_profit, net_change_pct (fraction of |base net|, null when
// it is 0), profit_factor (null without a loss), win_rate (fraction)}.
// breakeven_spread_delta_pips: the extra spread that would take a positive net to 0 (null
// otherwise). Unavailable when no trade can be priced.
nlohmann::json cost_sensitivity(const store::TradeFrame& f, const std::vector<double>& deltas);

}  // namespace kovra::engine::analysis
