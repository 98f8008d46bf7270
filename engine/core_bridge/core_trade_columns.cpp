// Per-trade columns of the compute core's extended distribution and robustness methods, built from
// a trade frame.
#include "core_bridge/core_trade_columns.hpp"

#include <algorithm>
#include <cmath>

#include "common/time_text.hpp"
#include "frame/instrument.hpp"
#include "frame/trade_series.hpp"

namespace kovra::engine::analysis {
namespace {

template <class T, class F>
std::vector<T> per_row(const store::TradeFrame& f, F&& of) {
  std::vector<T> out(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) out[i] = of(i);
  return out;
}

// A distance in pips, 0 when the order is absent or the figure is not usable.
double distance_or_zero(double pips) { return std::isfinite(pips) && pips > 0 ? pips : 0.0; }

}  // namespace

std::vector<double> open_minutes(const store::TradeFrame& f) {
  return per_row<double>(f, [&](std::size_t i) {
    const std::int64_t s = f.open_time[i] % 3600;
    return static_cast<double>((s < 0 ? s + 3600 : s) / 60);
  });
}

std::vector<double> known_r_multiples(const store::TradeFrame& f) {
  std::vector<double> out;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double r = r_multiple(f, i);
    if (std::isfinite(r)) out.push_back(r);
  }
  return out;
}

std::vector<double> stop_loss_pips(const store::TradeFrame& f) {
  const PipSizes pips(f);
  return per_row<double>(f, [&](std::size_t i) { return distance_or_zero(stop_pips(f, i, pips)); });
}

std::vector<double> take_profit_pips(const store::TradeFrame& f) {
  const PipSizes pips(f);
  return per_row<double>(f, [&](std::size_t i) {
    if (!f.has(i, store::kHasTp) || f.tp[i] == 0.0 || !f.has(i, store::kHasOpenPrice)) return 0.0;
    return distance_or_zero(std::fabs(f.tp[i] - f.open_price[i]) / pips.of(i));
  });
}

std::vector<double> wait_hours(const store::TradeFrame& f) {
  std::vector<double> out;
  for (std::size_t i = 1; i < f.size(); ++i)
    out.push_back(static_cast<double>(f.open_time[i] - f.close_time[i - 1]) / 3600.0);
  return out;
}

std::vector<std::string> close_time_texts(const store::TradeFrame& f) {
  return per_row<std::string>(f, [&](std::size_t i) { return format_utc(f.close_time[i]); });
}

namespace {

// The median over each symbol's trades of gross profit / (pips x lots), 0 for a symbol where no
// trade gives a positive finite value: made once per frame and kept with it, as the simulation
// and sizing methods read it on every call.
const std::vector<double>& symbol_pip_medians(const store::TradeFrame& f) {
  return f.derived.get<double>("symbol_pip_medians", [&f] {
    const PipSizes pips(f);
    std::vector<std::vector<double>> by_symbol(f.symbols.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      const double p = trade_pips(f, i, pips);
      const double v = f.profit[i] / (p * f.lots[i]);
      if (std::isfinite(v) && v > 0 && p != 0 && f.lots[i] > 0) by_symbol[f.symbol[i]].push_back(v);
    }
    std::vector<double> median(by_symbol.size(), 0.0);
    for (std::size_t s = 0; s < by_symbol.size(); ++s) {
      std::vector<double>& v = by_symbol[s];
      if (v.empty()) continue;
      std::sort(v.begin(), v.end());
      const std::size_t m = v.size() / 2;
      median[s] = v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2.0;
    }
    return median;
  });
}

}  // namespace

PipValues pip_values_per_lot(const store::TradeFrame& f) {
  const std::vector<double>& median = symbol_pip_medians(f);
  PipValues out;
  // A derived symbol is one some trade gave a value for, and every such median is positive.
  for (double m : median) out.derived_symbols += m > 0 ? 1 : 0;
  out.per_lot = per_row<double>(f, [&](std::size_t i) { return median[f.symbol[i]]; });
  out.source = out.derived_symbols > 0 ? "history_median" : "rule_estimate";
  return out;
}

StopRisk stop_risk_per_lot(const store::TradeFrame& f, const PipValues& pip_values,
                           double fallback_sl_pips) {
  const PipSizes pip_sizes(f);
  const std::vector<double>& r = r_multiples(f);  // kept with the frame
  StopRisk out;
  out.per_lot.assign(f.size(), std::nan(""));
  out.source.assign(f.size(), "unavailable");
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double pv = pip_values.per_lot[i];
    // A stop moved to the entry or past it (the statement keeps the last one) tells no risk,
    // which is when the trade has no R multiple.
    const double stop = std::isfinite(r[i]) ? stop_pips(f, i, pip_sizes) : kNaN;
    if (pv > 0.0 && std::isfinite(stop) && stop > 0.0) {
      out.per_lot[i] = stop * pv, out.source[i] = "actual_stop", ++out.actual;
    } else if (pv > 0.0) {
      out.per_lot[i] = fallback_sl_pips * pv, out.source[i] = "fallback_stop", ++out.fallback;
    } else {
      ++out.missing;
    }
  }
  return out;
}

}  // namespace kovra::engine::analysis
