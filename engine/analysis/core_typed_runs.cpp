// Each core family run on the frame's columns through its typed entry, the caller's settings read
// as the JSON method reads them. A run gives way (nullopt) when the caller sends a series of its
// own, or a setting the typed entry does not take: the JSON road then runs with the caller's values
// in place of the frame's.
#include <initializer_list>
#include <kovra/risk_of_ruin_request.hpp>
#include <kovra/stress_test_request.hpp>

#include "analysis/core_family_rows.hpp"
#include "analysis/core_requests.hpp"
#include "analysis/portfolio_requests.hpp"

namespace kovra::engine::analysis::typed {

namespace {

using namespace compute;

// Serves analysis methods straight from the stored trades. A run that can be overridden first
// looks at the keys sent and returns nullopt when one of them would replace a trade series or
// cannot be carried by the typed request. Otherwise it builds the request from the AnalysisData,
// reads the settings into it where the family has them, and calls the compute function. A settings
// error is a finished outcome, not nullopt, so it does not fall through to the JSON road. Families
// with several methods choose by the part of the method name after the dot. No state is kept
// between calls.
bool sends_any(const Json& caller, std::initializer_list<const char*> keys) {
  // Anything but an object, such as null, holds no keys and so overrides nothing.
  if (!caller.is_object()) return false;
  // Presence alone decides: a key sent with a null value still makes the run give way.
  for (const char* k : keys)
    if (caller.contains(k)) return true;
  return false;
}

// Whether the caller sends nothing but the selection, the balance and `allowed`: the entries
// without settings of their own take no other value.
bool selection_only(const Json& caller, std::initializer_list<std::string_view> allowed = {}) {
  if (!caller.is_object()) return true;
  // One key outside both lists is enough to refuse. A caller sending filter and bins passes where
  // bins is allowed and fails with the default empty list.
  for (const auto& [key, value] : caller.items()) {
    if (key == "account_id" || key == "project_id" || key == "filter" || key == "initial_balance") {
      continue;
    }
    bool known = false;
    for (std::string_view a : allowed) known |= key == a;
    if (!known) return false;
  }
  return true;
}

// The request with the caller's settings read into it, then the method on it; a settings error is
// the outcome.
template <class Owned, class Read, class Run>
JsonResult with_settings(Owned owned, Read&& read, const Json& settings, Run&& run) {
  // The request is moved out, so owned.request must not be read until the assignment below puts
  // the finished one back. The rest of owned stays alive until run returns, which matters for
  // whatever the request refers to in it.
  auto request = read(std::move(owned.request), settings);
  if (!request) return JsonResult(std::move(request).take_error());
  owned.request = std::move(*request);
  return run(owned.request);
}

}  // namespace

Outcome basic(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller)) return std::nullopt;
  return basic::compute_metrics(basic_request(d));
}

// Only by and bins may come from the caller; they are passed to the request builder rather than
// through a settings reader.
Outcome distribution(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller, {"by", "bins"})) return std::nullopt;
  // A missing key falls back to profit or 50 bins. A key sent as null is not missing: value
  // returns that null, and the type check below gives way.
  const Json by = caller.is_object() ? caller.value("by", Json("profit")) : Json("profit");
  const Json bins = caller.is_object() ? caller.value("bins", Json(50)) : Json(50);
  // An integer bins goes on as int64, while 50.0 counts as a floating-point number and gives way.
  // The range of bins is not checked here.
  if (!by.is_string() || !bins.is_number_integer()) return std::nullopt;
  return distribution::compute(
      distribution_request(d, by.get<std::string>(), bins.get<std::int64_t>()));
}

Outcome sessions(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller)) return std::nullopt;
  return sessions::compute(sessions_request(d));
}

Outcome monthly_returns(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller)) return std::nullopt;
  return monthly::compute_returns(monthly_request(d));
}

Outcome risk_metrics(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (!selection_only(caller)) return std::nullopt;
  return risk_metrics::compute(risk_request(d));
}

// Does not look at the caller and has no way back to the JSON road. with_options hands back a
// request directly, so there is no settings error to pass on.
Outcome montecarlo(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  return montecarlo::run(montecarlo::with_options(montecarlo_request(d), settings));
}

Outcome risk_of_ruin(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  // The test is on the settings, not the caller, because this run leaves its caller argument
  // unused.
  if (settings.contains("r_multiple")) return std::nullopt;
  return with_settings(
      risk_of_ruin_request(d),
      [](auto r, const Json& s) { return risk_of_ruin::with_options(std::move(r), s); }, settings,
      [](const auto& r) { return risk_of_ruin::compute(r); });
}

// Here with_options takes the whole built request instead of a request member inside an owner, so
// the error check is written out rather than left to with_settings.
Outcome stress_test(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  if (settings.contains("lots")) return std::nullopt;
  auto request = stress_test::with_options(stress_test_request(d), settings);
  if (!request) return JsonResult(std::move(request).take_error());
  return stress_test::run(*request);
}

// Only lots makes this run give way. The other caller values are read by position_sizing_request
// together with the frame, so there is no separate settings step.
Outcome position_sizing_simulate(std::string_view, const AnalysisData& d, const Json& caller,
                                 const Json&) {
  if (sends_any(caller, {"lots"})) return std::nullopt;
  return position_sizing::simulate(position_sizing_request(d, caller));
}

// Uses the same request builder as position_sizing_simulate, so a key that must send one of them
// to the JSON road belongs in both lists.
Outcome position_sizing_compare_all(std::string_view, const AnalysisData& d, const Json& caller,
                                    const Json&) {
  if (sends_any(caller, {"lots"})) return std::nullopt;
  return position_sizing::compare_all(position_sizing_request(d, caller));
}

// The listed keys are per-trade series. Other caller values go to whatif_request and do not stop
// the typed run.
Outcome whatif(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller, {"open_hour", "close_weekday", "close_month", "side"})) return std::nullopt;
  return whatif::run(whatif_request(d, caller));
}

Outcome equity_control(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller, {"close_day", "close_month", "elapsed_years"})) return std::nullopt;
  return equity_control::simulate(equity_control_request(d, caller));
}

Outcome compounding(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller, {"lots", "close_times"})) return std::nullopt;
  return compounding::compute(compounding_request(d, caller));
}

// Any of these keys would replace what is derived from the frame per account, so a single one is
// enough to give way.
Outcome portfolio_master(std::string_view, const AnalysisData& d, const Json& caller, const Json&) {
  if (sends_any(caller,
                {"account_ids", "daily_returns_matrix", "account_balances", "account_stats"}))
    return std::nullopt;
  return portfolio_master::search(portfolio_master_request(d, caller));
}

Outcome stress_scenarios(std::string_view method, const AnalysisData& d, const Json& caller,
                         const Json&) {
  if (sends_any(caller, {"symbol", "lots", "commission", "daily_pnl", "daily_pnl_by_symbol"}))
    return std::nullopt;
  const auto r = stress_scenarios_request(d, caller);
  // For a name with a dot this keeps what follows the first one. Without a dot, find returns npos,
  // npos + 1 wraps to 0, and the whole name is compared.
  const std::string_view name = method.substr(method.find('.') + 1);
  if (name == "summary") return stress_scenarios::summary(r);
  if (name == "replay_one") return stress_scenarios::replay_one(r);
  if (name == "replay_all") return stress_scenarios::replay_all(r);
  if (name == "correlation_breakdown") return stress_scenarios::correlation_breakdown(r);
  if (name == "margin_call") return stress_scenarios::margin_call(r);
  if (name == "liquidity_drought") return stress_scenarios::liquidity_drought(r);
  // An unknown name gives way instead of failing, so a method added to this family needs its own
  // branch above to run typed.
  return std::nullopt;
}

Outcome distribution_plus(std::string_view method, const AnalysisData& d, const Json& caller,
                          const Json& settings) {
  if (sends_any(caller, {"duration_sec", "lots", "open_hour", "open_minute", "r_multiple",
                         "sl_pips", "tp_pips", "wait_hours"}))
    return std::nullopt;
  // r is kept whole because the methods below take the owner, not just its request. Only the
  // request member passes through with_options, which returns no error to check here.
  auto r = distribution_plus_request(d);
  r.request = distribution_plus::with_options(std::move(r.request), settings);
  const std::string_view name = method.substr(method.find('.') + 1);
  if (name == "summary") return distribution_plus::summary(r);
  if (name == "qq_plot") return distribution_plus::qq_plot(r);
  if (name == "lift_curve") return distribution_plus::lift_curve(r);
  if (name == "streak_depth") return distribution_plus::streak_depth(r);
  if (name == "normality_test") return distribution_plus::normality_test(r);
  if (name == "transition_matrix") return distribution_plus::transition_matrix(r);
  if (name == "martingale") return distribution_plus::martingale(r);
  return std::nullopt;
}

// The key check comes before the request is built, so a call that gives way does not pay for
// building columns.
Outcome robustness_suite(std::string_view, const AnalysisData& d, const Json& caller,
                         const Json& settings) {
  if (sends_any(caller, {"lots", "pip_value_per_lot", "commission", "open_time_hour"}))
    return std::nullopt;
  return with_settings(
      robustness_request(d),
      [](auto r, const Json& s) { return robustness::with_options(std::move(r), s); }, settings,
      [](const auto& r) { return robustness::run_suite(r); });
}

// Only close_time_iso gives way; the window settings and the like are left to with_options, whose
// error becomes the outcome.
Outcome walk_forward(std::string_view, const AnalysisData& d, const Json& caller,
                     const Json& settings) {
  if (sends_any(caller, {"close_time_iso"})) return std::nullopt;
  return with_settings(
      walk_forward_request(d),
      [](auto r, const Json& s) { return walkforward::with_options(std::move(r), s); }, settings,
      [](const auto& r) { return walkforward::walk_forward_plus(r); });
}

Outcome psychology(std::string_view, const AnalysisData& d, const Json& caller,
                   const Json& settings) {
  if (sends_any(caller, {"lots", "duration_sec", "gap_minutes", "open_hour", "open_weekday",
                         "open_dom", "intraday_idx"}))
    return std::nullopt;
  return with_settings(
      psychology_request(d),
      [](auto r, const Json& s) { return psychology::with_options(std::move(r), s); }, settings,
      [](const auto& r) { return psychology::compute(r); });
}

// Unlike the other families, the full method name goes into with_options, so the settings are read
// for the method being called. An unknown name gives way only after that, so a settings error is
// reported first.
Outcome coach(std::string_view method, const AnalysisData& d, const Json& caller,
              const Json& settings) {
  if (sends_any(caller, {"lots", "duration_sec", "gap_minutes", "symbol", "open_hour"}))
    return std::nullopt;
  auto r = coach_request(d);
  std::vector<double> candidates;
  auto request = coach::with_options(method, std::move(r.request), settings, candidates);
  if (!request) return JsonResult(std::move(request).take_error());
  // Must precede the dispatch: the request was moved out above, and the coach methods read it
  // through r.
  r.request = std::move(*request);
  const std::string_view name = method.substr(method.find('.') + 1);
  if (name == "summary") return coach::summary(r);
  if (name == "optimal_sl") return coach::optimal_sl(r);
  if (name == "optimal_tp") return coach::optimal_tp(r);
  if (name == "optimal_holding") return coach::optimal_holding(r);
  if (name == "sl_curve") return coach::sl_curve(r);
  if (name == "symbol_blacklist") return coach::symbol_blacklist(r);
  if (name == "session_blacklist") return coach::session_blacklist(r);
  if (name == "entry_cooldown") return coach::entry_cooldown(r);
  return std::nullopt;
}

// Like degradation below, this run ignores the caller and either computes or returns the settings
// error; it never gives way.
Outcome pbo(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  auto request = strategy_meta::with_options(pbo_request(d), settings);
  if (!request) return JsonResult(std::move(request).take_error());
  return strategy_meta::pbo(*request);
}

Outcome degradation(std::string_view, const AnalysisData& d, const Json&, const Json& settings) {
  auto request = strategy_degradation::with_options(degradation_request(d), settings);
  if (!request) return JsonResult(std::move(request).take_error());
  return strategy_degradation::warning(*request);
}

}  // namespace kovra::engine::analysis::typed
