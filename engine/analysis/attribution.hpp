// Profit attribution: the net profit split into a size-neutral base edge and the contributions
// of session timing, symbol selection, position sizing and costs, which add up to it exactly.
#pragma once

#include <nlohmann/json.hpp>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

// Fewer trades than this give `available` false.
inline constexpr std::size_t kAttributionMinTrades = 5;

// With L the mean lot size, r_i = gross profit_i / lots_i (per-lot result; L where lots are not
// positive) and U = L·Σ r_i the size-neutral gross result:
//   execution = Σ (profit_net − profit)          commission and swap
//   sizing    = Σ profit − U                     actual sizes against the mean size
//   selection = N·L·Σ_s (w_s − 1/K)·r̄_s          Brinson allocation over the K symbols
//   timing    = N·L·Σ_g (w_g − 1/M)·r̄_g          the same over the M entry sessions
//   base      = U − selection − timing           what an even spread would have made
// so base + timing + selection + sizing + execution = net profit. Percentages are of |net
// profit| (null when it is 0). The waterfall steps carry a `key` (base, timing, selection,
// sizing, execution, net) beside their label, and the summary its message code.
nlohmann::json attribution(const store::TradeFrame& frame);

}  // namespace kovra::engine::analysis
