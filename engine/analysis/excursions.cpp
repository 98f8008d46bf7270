#include "analysis/excursions.hpp"

#include <cmath>

#include "analysis/trade_series.hpp"

namespace kovra::engine::analysis {

ExcursionSeries excursion_series(const AnalysisData& d) {
  ExcursionSeries s;
  for (const auto& t : d.trades()) {
    const double result = trade_pips(t);
    if (!t.mfe || !t.mae || !std::isfinite(result)) continue;
    s.mfe.push_back(*t.mfe);
    s.mae.push_back(*t.mae);
    s.pips.push_back(result);
    const double stop = stop_pips(t);
    s.sl.push_back(std::isfinite(stop) ? stop : 0.0);  // 0: no stop, skipped by the diagnostics
  }
  return s;
}

}  // namespace kovra::engine::analysis
