// How much of the profit (and of the loss) the largest trades carry, and the net result without
// the best or the worst few trades.
#pragma once

#include <nlohmann/json.hpp>
#include <span>

namespace kovra::engine::analysis {

// `profit_net` per trade. winners / losers: the trades above / below 0; top_K_pct is the share of
// the side's total (profit, or loss by size) that its largest ceil(K% of n) trades hold, a
// fraction. concentration_index: the Gini coefficient of the winners' profits (0 when every win
// is alike, toward 1 when one win holds the profit; 0 with fewer than two winners).
// top_n_removed: for N of 1, 3, 5 and 10 below the trade count, the net without the N best and
// the N worst trades and its change as a fraction of |net| (null when the net is 0).
nlohmann::json pareto_concentration(std::span<const double> profit_net);

}  // namespace kovra::engine::analysis
