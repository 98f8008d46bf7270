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

// A replay's figures gathered as it goes, so a replay need not keep its lists: the equity points
// (the opening balance first), and each trade's lots and result.
class SizingTally {
 public:
  void point(double equity);
  void outcome(double pnl);
  void lots(double lots);
  void trade(double lots, double pnl) { outcome(pnl), this->lots(lots); }
  // The replay's result; `curve` is its thinned equity curve (replayed_curve), or none.
  Json result(std::string_view model, double initial_balance, bool ruined, Json params,
              std::optional<Json> curve) const;
  std::pair<double, double> drawdown_abs_pct() const { return {dd_abs_, dd_pct_}; }

 private:
  std::size_t points_ = 0, outcomes_ = 0, wins_ = 0, sized_ = 0;
  double peak_ = 0, last_ = 0, dd_abs_ = 0, dd_pct_ = 0, lots_sum_ = 0, lots_max_ = 0;
};

Json build_sizing_result(std::string_view model, std::span<const double> equity,
                         std::span<const double> lots, std::span<const double> pnl,
                         double initial_balance, bool ruined, Json params);
Json sizing_empty_result(std::string_view model, double initial_balance,
                         std::optional<std::string_view> message = std::nullopt);

// Stable, highest "return_pct" first; a missing or non-number member, or a result that is not an
// object, ranks as 0.
void rank_by_return_pct(std::vector<Json>& results);

}  // namespace kovra::compute::position_sizing
