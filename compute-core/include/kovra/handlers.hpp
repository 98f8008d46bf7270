// Handlers of the compute-core methods. Each takes the parameters value the dispatcher received
// and returns a JSON result or a ComputeError. A handler is defined in its module's source file;
// the method table (src/method_table.cpp) points at those that are built.
#pragma once

#include "kovra/error.hpp"

namespace kovra::compute {

using Handler = JsonResult (*)(const nlohmann::json& params);

// All handlers share one signature, so a row of the method table can hold any of them as a plain
// pointer. dispatch_method finds the row by name, checks that the parameters are an object
// carrying the row's primary key, then returns the handler's result or error unchanged; a direct
// call skips those checks. A declaration alone costs nothing, but a row naming a handler that is
// defined nowhere fails to link, so such a row must hold null. The Handler alias is also declared
// in compute_core.hpp, and the two must stay identical or a source including both will not
// compile.
JsonResult handle_computecore_ping(const nlohmann::json& params);
JsonResult handle_computecore_echo(const nlohmann::json& params);
JsonResult handle_montecarlo_run_montecarlo(const nlohmann::json& params);
JsonResult handle_risk_of_ruin_compute_ror_full(const nlohmann::json& params);
JsonResult handle_stress_test_run(const nlohmann::json& params);
JsonResult handle_robustness_run_suite(const nlohmann::json& params);
JsonResult handle_robustness_walk_forward_plus(const nlohmann::json& params);
JsonResult handle_strategy_meta_pbo(const nlohmann::json& params);
JsonResult handle_distribution_compute(const nlohmann::json& params);
JsonResult handle_sessions_compute(const nlohmann::json& params);
JsonResult handle_risk_metrics_compute(const nlohmann::json& params);
JsonResult handle_rolling_compute(const nlohmann::json& params);
JsonResult handle_monthly_returns_compute(const nlohmann::json& params);
JsonResult handle_monthly_autocorr_compute(const nlohmann::json& params);
JsonResult handle_frequency_trend_compute(const nlohmann::json& params);
JsonResult handle_monthly_full_compute(const nlohmann::json& params);
// A missing lots or duration_sec column does not stop the call, so an average of 0 can mean that
// no data was sent.
JsonResult handle_drawdown_behavior_compute(const nlohmann::json& params);
// For three trades, a lots list of two is refused, while one of five is read for its first three
// entries. An initial balance of 0 is replayed as 1.
JsonResult handle_compounding_compute(const nlohmann::json& params);
JsonResult handle_position_sizing_simulate(const nlohmann::json& params);
JsonResult handle_position_sizing_compare_all(const nlohmann::json& params);
// The number of rules and the work of their windows are bounded separately, so a few rules with
// long windows over many trades can still be refused.
JsonResult handle_equity_control_simulate(const nlohmann::json& params);
JsonResult handle_whatif_run(const nlohmann::json& params);
JsonResult handle_stress_scenarios_summary(const nlohmann::json& params);
JsonResult handle_stress_scenarios_replay_one(const nlohmann::json& params);
JsonResult handle_stress_scenarios_replay_all(const nlohmann::json& params);
JsonResult handle_stress_scenarios_correlation_breakdown(const nlohmann::json& params);
JsonResult handle_stress_scenarios_margin_call(const nlohmann::json& params);
JsonResult handle_stress_scenarios_liquidity_drought(const nlohmann::json& params);
JsonResult handle_psychology_summary(const nlohmann::json& params);
JsonResult handle_coach_summary(const nlohmann::json& params);
JsonResult handle_coach_optimal_sl(const nlohmann::json& params);
JsonResult handle_coach_optimal_tp(const nlohmann::json& params);
JsonResult handle_coach_optimal_holding(const nlohmann::json& params);
// The min_count key has a different default in each blacklist method: when absent it is 10 here
// and 20 for sessions.
JsonResult handle_coach_symbol_blacklist(const nlohmann::json& params);
JsonResult handle_coach_session_blacklist(const nlohmann::json& params);
JsonResult handle_coach_entry_cooldown(const nlohmann::json& params);
JsonResult handle_coach_sl_curve(const nlohmann::json& params);
JsonResult handle_portfolio_master_search(const nlohmann::json& params);
JsonResult handle_distribution_plus_summary(const nlohmann::json& params);
JsonResult handle_distribution_plus_qq_plot(const nlohmann::json& params);
JsonResult handle_distribution_plus_lift_curve(const nlohmann::json& params);
JsonResult handle_distribution_plus_streak_depth(const nlohmann::json& params);
JsonResult handle_distribution_plus_normality_test(const nlohmann::json& params);
JsonResult handle_distribution_plus_transition_matrix(const nlohmann::json& params);
JsonResult handle_distribution_plus_martingale(const nlohmann::json& params);
JsonResult handle_strategy_degradation_warning(const nlohmann::json& params);
JsonResult handle_mfe_mae_full(const nlohmann::json& params);
JsonResult handle_mfe_mae_mfe_histogram(const nlohmann::json& params);
JsonResult handle_mfe_mae_mae_histogram(const nlohmann::json& params);
JsonResult handle_mfe_mae_stop_loss_diag(const nlohmann::json& params);
JsonResult handle_mfe_mae_take_profit_diag(const nlohmann::json& params);
JsonResult handle_mfe_mae_scatter(const nlohmann::json& params);
JsonResult handle_mfe_mae_sl_simulation(const nlohmann::json& params);
JsonResult handle_trader_rating_rating(const nlohmann::json& params);
// A list of 250001 items is refused in this JSON form, while the typed compute_metrics accepts it;
// otherwise the two must give the same results and errors.
JsonResult handle_basic_compute_metrics(const nlohmann::json& params);

}  // namespace kovra::compute
