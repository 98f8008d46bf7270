// The trades' maximum favourable and adverse excursions (in pips) with their results and stop
// distances, as the excursion analyses read them.
#include "analysis/excursions.hpp"

#include <cmath>

#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {

ExcursionSeries excursion_series(const AnalysisData& d) {
  const store::TradeFrame& f = d.frame();
  const PipSizes pip_sizes(f);
  ExcursionSeries s;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!f.has(i, store::kHasMfe) || !f.has(i, store::kHasMae)) continue;
    const double result = trade_pips(f, i, pip_sizes);
    if (!std::isfinite(result)) continue;
    s.mfe.push_back(f.mfe[i]);
    s.mae.push_back(f.mae[i]);
    s.pips.push_back(result);
    const double stop = stop_pips(f, i, pip_sizes);
    s.sl.push_back(std::isfinite(stop) ? stop : 0.0);  // 0: no stop, skipped by the diagnostics
  }
  return s;
}

}  // namespace kovra::engine::analysis
