// Per-trade columns of the compute core's extended distribution and robustness methods, built
// from a trade frame. The JSON parameters and the typed requests both take them from here, so
// the two roads carry the very same values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame_work_columns.hpp"
#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// UTC minute (0..59) of each trade's opening (its hour, and the holding times, are kept with the
// frame: frame_work_columns.hpp).
std::vector<double> open_minutes(const store::TradeFrame& f);
// The R multiples of the trades that have one (a stop), in trade order.
std::vector<double> known_r_multiples(const store::TradeFrame& f);
// Distance of the stop-loss and of the take-profit from the entry in pips; 0 without the order.
std::vector<double> stop_loss_pips(const store::TradeFrame& f);
std::vector<double> take_profit_pips(const store::TradeFrame& f);
// Hours from the previous trade's close to each later trade's opening (negative when they
// overlap); the first trade has none.
std::vector<double> wait_hours(const store::TradeFrame& f);
// Closing time of each trade as UTC text.
std::vector<std::string> close_time_texts(const store::TradeFrame& f);

// Money value of one pip per lot for each trade: the median over a symbol's trades of gross
// profit / (pips x lots); 0 (the core then falls back to its default) for a symbol where no trade
// gives a positive finite value.
struct PipValues {
  std::vector<double> per_lot;
  std::int64_t derived_symbols = 0;
  std::string source;  // "history_median" when any symbol was derived, else "rule_estimate"
};
PipValues pip_values_per_lot(const store::TradeFrame& f);

// The money each trade put at risk per lot: its recorded stop distance (while the stop is still
// on the losing side of the entry) at its symbol's pip value, else `fallback_sl_pips` at that
// value; NaN where the symbol has no pip value. The counts say which of the three each trade took.
struct StopRisk {
  std::vector<double> per_lot;
  std::vector<const char*> source;  // "actual_stop", "fallback_stop" or "unavailable"
  std::size_t actual = 0, fallback = 0, missing = 0;
};
StopRisk stop_risk_per_lot(const store::TradeFrame& f, const PipValues& pip_values,
                           double fallback_sl_pips);

}  // namespace kovra::engine::analysis
