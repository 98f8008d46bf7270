// The typed request of the six "stress_scenarios." methods: the per-trade and per-day series as
// columns, for callers that hold them in memory.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kovra/error.hpp"

namespace kovra::compute::stress_scenarios {

// One symbol's daily results.
struct SymbolDays {
  std::string symbol;
  std::span<const double> values;
};

// Each member holds what the JSON member of the same name would carry; an absent member is an
// empty optional. The per-symbol series are taken in ascending order of their symbols, as the
// JSON object keeps its keys. Each method reads the members its JSON form reads, in the same
// order, with the same checks, except that the counts of the columns have no limit here.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const std::string>> symbol;
  // The same symbols as ids into `symbol_names`, for callers that hold them so (read in place of
  // `symbol` when given): a distinct symbol's text is checked and matched once, not per trade.
  std::optional<std::span<const std::uint32_t>> symbol_id;
  std::span<const std::string> symbol_names;
  std::optional<std::span<const double>> lots;
  // The value of one lot of each trade in the account's currency (0 where it has none); absent,
  // a lot is taken as 100,000 of the account's currency.
  std::optional<std::span<const double>> lot_value;
  std::optional<std::span<const double>> commission;
  std::optional<std::span<const double>> daily_pnl;
  std::optional<std::span<const SymbolDays>> daily_pnl_by_symbol;
  double initial_balance = 10000.0;
  double leverage = 100.0;
  double margin_call_level_pct = 50.0;
  double crisis_factor = 1.0;
  double spread_multiplier = 3.0;
  double slippage_pct_per_trade = 0.5;
  std::optional<std::string> scenario;
};

// The typed entry of a "stress_scenarios.*" method, by its name; null for a name of no such
// method.
using TypedRun = JsonResult (*)(const Request& request);
TypedRun typed_run(std::string_view method);
JsonResult summary(const Request& request);
JsonResult replay_one(const Request& request);
JsonResult replay_all(const Request& request);
JsonResult correlation_breakdown(const Request& request);
JsonResult margin_call(const Request& request);
JsonResult liquidity_drought(const Request& request);

// The historical shock scenarios the replays use: [{key, name, description, date}] in library
// order.
nlohmann::json scenario_library();

}  // namespace kovra::compute::stress_scenarios
