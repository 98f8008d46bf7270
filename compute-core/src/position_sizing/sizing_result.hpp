// The sizing result: the object that describes one finished replay, and its parts.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute::position_sizing {

// Deepest fall from the running peak, in money and in percent of the peak (a peak of zero or
// below divides by 1). NaN candidates never replace the running maxima.
std::pair<double, double> max_drawdown_abs_pct(std::span<const double> equity);
// At most about 1000 points: every step-th value, step = max(len / 1000, 1).
Json sample_equity_curve(std::span<const double> equity);
// The result's curve: one point per replayed trade (the equity after it), thinned as above; the
// opening balance E[0] is no trade's point.
Json replayed_curve(std::span<const double> equity);

Json build_sizing_result(std::string_view model, std::span<const double> equity,
                         std::span<const double> lots, std::span<const double> pnl,
                         double initial_balance, bool ruined, Json params);
Json sizing_empty_result(std::string_view model, double initial_balance,
                         std::optional<std::string_view> message = std::nullopt);

// Stable, highest "return_pct" first; a missing or non-number member, or a result that is not an
// object, ranks as 0.
void rank_by_return_pct(std::vector<Json>& results);

}  // namespace kovra::compute::position_sizing
