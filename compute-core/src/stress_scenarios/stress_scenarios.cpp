// The six "stress_scenarios." methods: each reads its inputs in its own order from either road
// and hands them to the analyses. Each method is one row at the end.
#include "kovra/stress_scenarios_request.hpp"
#include "method_rows.hpp"
#include "stress_scenarios/stress_analyses.hpp"
#include "stress_scenarios/stress_inputs.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

using namespace stress_scenarios;

// An absent series is passed on as none and not as length 0, so the check can tell it from an
// empty column.
Check length_matches(std::size_t n, const Series& s, std::string_view key) {
  return check_len_matches_profit_net(n, s ? std::optional<std::size_t>(s->size()) : std::nullopt,
                                      key);
}
Check symbol_matches(std::size_t n, const std::optional<SymbolColumn>& s) {
  return check_symbol_len_matches_profit_net(
      n, s ? std::optional<std::size_t>(s->size()) : std::nullopt);
}

// The analyses take plain spans, so from here on an absent column and an empty one look the same.
// Length checks must therefore run on the Series before this.
std::span<const double> or_empty(const Series& v) { return v.value_or(std::span<const double>()); }

// Only builds views: the spans point into the source's or the request's storage, so the result
// must not outlive them. Without symbols both the ids and the names are empty.
Positions positions_of(const StressInputs& in) {
  if (!in.symbol) return {{}, {}, or_empty(in.lots), or_empty(in.lot_value)};
  return {in.symbol->id, in.symbol->names, or_empty(in.lots), or_empty(in.lot_value)};
}

Result<std::span<const double>> read_profits(const InputSource& src) {
  KOVRA_TRY(const Series p, src.series("profit_net"));
  // A missing profit_net is no fault here; it counts as zero trades.
  return p.value_or(std::span<const double>());
}

// profit_net, symbol and lots, then their length checks in the order replays report them.
Result<StressInputs> read_trades(const InputSource& src) {
  StressInputs in;
  KOVRA_TRY(in.profit_net, read_profits(src));
  KOVRA_TRY(in.symbol, src.symbols());
  KOVRA_TRY(in.lots, src.series("lots"));
  KOVRA_TRY(in.lot_value, src.series("lot_value"));
  const std::size_t n = in.profit_net.size();
  // The symbol length is checked before the lots, while the summary checks it last. If both are
  // wrong, a replay reports the symbol and the summary reports the lots, so reordering these lines
  // changes the fault a caller sees.
  if (auto e = symbol_matches(n, in.symbol)) return *e;
  if (auto e = length_matches(n, in.lots, "lots")) return *e;
  if (auto e = length_matches(n, in.lot_value, "lot_value")) return *e;
  KOVRA_TRY(in.initial_balance, src.number("initial_balance", 10000.0, 1.0, 1e15));
  return in;
}

// Reads and checks all inputs first, then runs the analyses in one expression. The first bad input
// ends the call, so there is no partial summary.
JsonResult summary_of(const InputSource& src) {
  StressInputs in;
  KOVRA_TRY(in.profit_net, read_profits(src));
  KOVRA_TRY(in.symbol, src.symbols());
  KOVRA_TRY(in.lots, src.series("lots"));
  KOVRA_TRY(in.lot_value, src.series("lot_value"));
  KOVRA_TRY(in.commission, src.series("commission"));
  const std::size_t n = in.profit_net.size();
  if (auto e = length_matches(n, in.lots, "lots")) return *e;
  if (auto e = length_matches(n, in.lot_value, "lot_value")) return *e;
  if (auto e = length_matches(n, in.commission, "commission")) return *e;
  if (auto e = symbol_matches(n, in.symbol)) return *e;
  // Daily values are one per day and not per trade, so neither this nor the margin-call method
  // compares their length with profit_net.
  KOVRA_TRY(in.daily_pnl, src.series("daily_pnl"));
  KOVRA_TRY(in.daily_pnl_by_symbol, src.daily_by_symbol());
  KOVRA_TRY(in.initial_balance, src.number("initial_balance", 10000.0, 1.0, 1e15));
  KOVRA_TRY(in.leverage, src.number("leverage", 100.0, 1.0, 1000000.0));
  // The summary reads neither the crisis factor, the margin level, the spread multiplier nor the
  // slippage. It passes 1.0, 50.0, 3.0 and 0.5, the defaults the single methods give to the JSON
  // reader. Change them in both places, or the summary and a plain single call will drift apart.
  return Json{{"black_swans", replay_all_scenarios(n, positions_of(in), in.initial_balance)},
              {"correlation_breakdown",
               analyze_correlation_breakdown(in.daily_pnl_by_symbol, in.initial_balance, 1.0)},
              {"margin_call_forecast", forecast_margin_call(in.profit_net, or_empty(in.daily_pnl),
                                                            in.initial_balance, in.leverage, 50.0)},
              {"liquidity_drought",
               analyze_liquidity_drought(in.profit_net, or_empty(in.commission), 3.0, 0.5)},
              {"scenarios_library", scenario_library()}};
}

JsonResult replay_one_of(const InputSource& src) {
  KOVRA_TRY(const StressInputs in, read_trades(src));
  // The key is read after the trades, so a bad column is reported before a bad scenario.
  KOVRA_TRY(const std::string key, src.scenario_key());
  const StressScenario* s = find_scenario(key);
  // The key has passed its length check by now, so this fault means a well-formed key that the
  // scenario table does not hold. The test also guards the dereference below.
  if (s == nullptr) return invalid_params_owned("未知压力情景: " + key);
  return replay_scenario(in.profit_net.size(), positions_of(in), *s, in.initial_balance);
}

JsonResult replay_all_of(const InputSource& src) {
  KOVRA_TRY(const StressInputs in, read_trades(src));
  return replay_all_scenarios(in.profit_net.size(), positions_of(in), in.initial_balance);
}

// Reads the numbers before the per-symbol series, so an out-of-range factor is reported ahead of a
// bad series. The profit column is not read at all.
JsonResult correlation_of(const InputSource& src) {
  KOVRA_TRY(const double b, src.number("initial_balance", 10000.0, 1.0, 1e15));
  KOVRA_TRY(const double factor, src.number("crisis_factor", 1.0, 0.0, 100.0));
  KOVRA_TRY(const auto symbols, src.daily_by_symbol());
  return analyze_correlation_breakdown(symbols, b, factor);
}

JsonResult margin_call_of(const InputSource& src) {
  KOVRA_TRY(const std::span<const double> pnl, read_profits(src));
  KOVRA_TRY(const auto daily, src.series("daily_pnl"));
  KOVRA_TRY(const double b, src.number("initial_balance", 10000.0, 1.0, 1e15));
  KOVRA_TRY(const double lev, src.number("leverage", 100.0, 1.0, 1000000.0));
  KOVRA_TRY(const double level, src.number("margin_call_level_pct", 50.0, 0.0, 100.0));
  return forecast_margin_call(pnl, or_empty(daily), b, lev, level);
}

JsonResult liquidity_of(const InputSource& src) {
  KOVRA_TRY(const std::span<const double> pnl, read_profits(src));
  KOVRA_TRY(const auto commission, src.series("commission"));
  // Comes before the two numbers are read, so a commission of the wrong length is reported ahead
  // of an out-of-range multiplier or slippage.
  if (auto e = length_matches(pnl.size(), commission, "commission")) return *e;
  KOVRA_TRY(const double spread, src.number("spread_multiplier", 3.0, 1.0, 100.0));
  KOVRA_TRY(const double slip, src.number("slippage_pct_per_trade", 0.5, 0.0, 100.0));
  return analyze_liquidity_drought(pnl, or_empty(commission), spread, slip);
}

// The method is a template argument, so each instance is an ordinary function whose address can
// stand in the constexpr table of rows.
template <JsonResult (*Method)(const InputSource&)>
JsonResult handle(const Json& params) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  // The temporary source lives until Method returns, which covers the spans into its storage. The
  // result must hold its own values, because those spans end with this statement.
  return Method(JsonSource(params));
}

}  // namespace

// The typed entries run the same bodies as the JSON ones and differ only in the source. A change
// to the reading order or a range in a body therefore reaches both roads.
JsonResult stress_scenarios::summary(const Request& r) { return summary_of(TypedSource(r)); }
JsonResult stress_scenarios::replay_one(const Request& r) { return replay_one_of(TypedSource(r)); }
JsonResult stress_scenarios::replay_all(const Request& r) { return replay_all_of(TypedSource(r)); }
JsonResult stress_scenarios::correlation_breakdown(const Request& r) {
  return correlation_of(TypedSource(r));
}
JsonResult stress_scenarios::margin_call(const Request& r) {
  return margin_call_of(TypedSource(r));
}
JsonResult stress_scenarios::liquidity_drought(const Request& r) {
  return liquidity_of(TypedSource(r));
}

namespace {

// The "stress_scenarios.*" methods, in the table's order.
constexpr SharedReadRow<stress_scenarios::Request> kStressScenarioRows[] = {
    {"stress_scenarios.summary", "profit_net", &handle<summary_of>, stress_scenarios::summary,
     always_engine_benched(BenchClass::Capped, R"({"leverage": 100.0})")},
    {"stress_scenarios.replay_one", "profit_net", &handle<replay_one_of>,
     stress_scenarios::replay_one,
     always_engine_benched(BenchClass::Capped, R"({"scenario": "chf_2015"})")},
    {"stress_scenarios.replay_all", "profit_net", &handle<replay_all_of>,
     stress_scenarios::replay_all, always_engine_benched(BenchClass::Capped)},
    {"stress_scenarios.correlation_breakdown", "profit_net", &handle<correlation_of>,
     stress_scenarios::correlation_breakdown,
     always_engine_benched(BenchClass::Capped, R"({"crisis_factor": 1.0})")},
    {"stress_scenarios.margin_call", "profit_net", &handle<margin_call_of>,
     stress_scenarios::margin_call,
     always_engine_benched(BenchClass::Capped,
                           R"({"leverage": 100.0, "margin_call_level_pct": 50.0})")},
    {"stress_scenarios.liquidity_drought", "profit_net", &handle<liquidity_of>,
     stress_scenarios::liquidity_drought,
     always_engine_benched(BenchClass::Capped,
                           R"({"spread_multiplier": 3.0, "slippage_pct_per_trade": 0.5})")},
};

}  // namespace

// Gives a null pointer for a method name that is not in the rows, so the caller has to test it
// before calling.
stress_scenarios::TypedRun stress_scenarios::typed_run(std::string_view method) {
  const auto* row = find_typed_row(kStressScenarioRows, method);
  return row == nullptr ? nullptr : row->run;
}

std::span<const MethodEntry> stress_scenarios_method_rows() {
  // Static storage keeps the entries alive after the return, as the span only views them.
  static constexpr auto kEntries = method_entries<kStressScenarioRows>();
  return kEntries;
}

}  // namespace kovra::compute
