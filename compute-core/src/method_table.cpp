// The fixed method table. A row whose module is not built holds a null handler and declines.
#include <array>

#include "kovra/compute_core.hpp"

namespace kovra::compute {
namespace {

constexpr std::string_view kNone = "";
constexpr std::string_view kProfitNet = "profit_net";
constexpr std::string_view kProfits = "profits";
constexpr std::string_view kValues = "values";
constexpr std::string_view kMfePips = "mfe_pips";

// clang-format off
constexpr std::array<MethodEntry, 55> kTable{{
    {"computecore.ping", kNone, &handle_computecore_ping},
    {"computecore.echo", kNone, &handle_computecore_echo},
    {"montecarlo.run_montecarlo", kProfits, nullptr},
    {"risk_of_ruin.compute_ror_full", kProfitNet, nullptr},
    {"stress_test.run", kProfitNet, nullptr},
    {"robustness.run_suite", kProfitNet, nullptr},
    {"robustness.walk_forward_plus", kProfitNet, nullptr},
    {"strategy_meta.pbo", kProfitNet, nullptr},
    {"distribution.compute", kValues, &handle_distribution_compute},
    {"sessions.compute", kProfitNet, &handle_sessions_compute},
    {"risk_metrics.compute", kProfitNet, &handle_risk_metrics_compute},
    {"rolling.compute", kProfitNet, &handle_rolling_compute},
    {"monthly_returns.compute", kProfitNet, &handle_monthly_returns_compute},
    {"monthly_autocorr.compute", kProfitNet, &handle_monthly_autocorr_compute},
    {"frequency_trend.compute", kProfitNet, &handle_frequency_trend_compute},
    {"monthly_full.compute", kProfitNet, &handle_monthly_full_compute},
    {"drawdown_behavior.compute", kProfitNet, &handle_drawdown_behavior_compute},
    {"compounding.compute", kProfitNet, nullptr},
    {"position_sizing.simulate", kProfitNet, nullptr},
    {"position_sizing.compare_all", kProfitNet, nullptr},
    {"equity_control.simulate", kProfitNet, nullptr},
    {"whatif.run", kProfitNet, nullptr},
    {"stress_scenarios.summary", kProfitNet, nullptr},
    {"stress_scenarios.replay_one", kProfitNet, nullptr},
    {"stress_scenarios.replay_all", kProfitNet, nullptr},
    {"stress_scenarios.correlation_breakdown", kProfitNet, nullptr},
    {"stress_scenarios.margin_call", kProfitNet, nullptr},
    {"stress_scenarios.liquidity_drought", kProfitNet, nullptr},
    {"psychology.summary", kProfitNet, nullptr},
    {"coach.summary", kProfitNet, nullptr},
    {"coach.optimal_sl", kProfitNet, nullptr},
    {"coach.optimal_tp", kProfitNet, nullptr},
    {"coach.optimal_holding", kProfitNet, nullptr},
    {"coach.symbol_blacklist", kProfitNet, nullptr},
    {"coach.session_blacklist", kProfitNet, nullptr},
    {"coach.entry_cooldown", kProfitNet, nullptr},
    {"coach.sl_curve", kProfitNet, nullptr},
    {"portfolio_master.search", kProfitNet, nullptr},
    {"distribution_plus.summary", kProfitNet, nullptr},
    {"distribution_plus.qq_plot", kProfitNet, nullptr},
    {"distribution_plus.lift_curve", kProfitNet, nullptr},
    {"distribution_plus.streak_depth", kProfitNet, nullptr},
    {"distribution_plus.normality_test", kProfitNet, nullptr},
    {"distribution_plus.transition_matrix", kProfitNet, nullptr},
    {"distribution_plus.martingale", kProfitNet, nullptr},
    {"strategy_degradation.warning", kProfitNet, nullptr},
    {"mfe_mae.full", kMfePips, &handle_mfe_mae_full},
    {"mfe_mae.mfe_histogram", kMfePips, &handle_mfe_mae_mfe_histogram},
    {"mfe_mae.mae_histogram", kMfePips, &handle_mfe_mae_mae_histogram},
    {"mfe_mae.stop_loss_diag", kMfePips, &handle_mfe_mae_stop_loss_diag},
    {"mfe_mae.take_profit_diag", kMfePips, &handle_mfe_mae_take_profit_diag},
    {"mfe_mae.scatter", kMfePips, &handle_mfe_mae_scatter},
    {"mfe_mae.sl_simulation", kMfePips, &handle_mfe_mae_sl_simulation},
    {"trader_rating.rating", kProfitNet, &handle_trader_rating_rating},
    {"basic.compute_metrics", kProfits, &handle_basic_compute_metrics},
}};
// clang-format on

}  // namespace

std::span<const MethodEntry> method_table() { return kTable; }

}  // namespace kovra::compute
