// Metric and dashboard-pack commands: forwarding rows over the selection.
#include <array>

#include "commands/forwarding.hpp"
#include "commands/selection_args.hpp"

namespace kovra::commands {
namespace {

using Fill = ForwardParam::Fill;

// Each row joins an engine method name to the parameter list sent with it. The seven rows with a
// starting balance share one list, so a change to kSelectionBalanceParams reaches them all;
// sessions uses the shorter list because its command takes no balance.
constexpr ForwardRow kMetricsBasic{"metrics.basic", kSelectionBalanceParams};
constexpr ForwardRow kMetricsDrawdown{"metrics.drawdown", kSelectionBalanceParams};
constexpr ForwardRow kMetricsMonthly{"metrics.monthly_returns", kSelectionBalanceParams};
constexpr ForwardRow kPacksCore{"packs.core", kSelectionBalanceParams};
constexpr ForwardRow kPacksRisk{"packs.risk", kSelectionBalanceParams};
constexpr ForwardRow kPacksDaily{"packs.daily", kSelectionBalanceParams};
constexpr ForwardRow kPacksStrategy{"packs.strategy", kSelectionBalanceParams};
constexpr ForwardRow kMetricsSessions{"metrics.sessions", kSelectionParams};

// Repeats the selection triple at positions 0 to 2, so the shared parameters still point at the
// right arguments and the two extra ones follow at 3 and 4.
constexpr std::array<ParamSpec, 5> kDistributionArgs{
    kAccountIdArg, kProjectIdArg, kFilterArg, ParamSpec{"bins", ArgKind::Optional, ArgType::UInt32},
    ParamSpec{"by", ArgKind::Optional, ArgType::Text}};
// The second member is a position in kDistributionArgs: 3 is "bins", 4 is "by". The text fill
// "profit" is the fifth member, so the numeric slot before it has to be given, here as 0.
constexpr std::array<ForwardParam, 5> kDistributionParams{
    kAccountIdParam, kProjectIdParam, kFilterParam, ForwardParam{"bins", 3, Fill::Integer, 50},
    ForwardParam{"by", 4, Fill::Text, 0, "profit"}};
constexpr ForwardRow kMetricsDistribution{"metrics.distribution", kDistributionParams};

// The required account list takes position 0 and there is no project, so "filter" moves up to
// position 1.
constexpr std::array<ParamSpec, 4> kPortfolioArgs{
    ParamSpec{"accountIds", ArgKind::Required, ArgType::TextList}, kFilterArg, kInitialBalanceArg,
    ParamSpec{"initialBalances", ArgKind::Optional, ArgType::Json}};
// The shared kFilterParam reads position 2, which is the balance here, so the filter has an entry
// of its own with position 1.
constexpr std::array<ForwardParam, 4> kPortfolioParams{
    ForwardParam{"account_ids", 0}, ForwardParam{"filter", 1},
    ForwardParam{"initial_balance", 2, Fill::Float, 10000.0}, ForwardParam{"initial_balances", 3}};
constexpr ForwardRow kPacksPortfolio{"packs.portfolio", kPortfolioParams};

// The argument list and the forwarding row of an entry must agree: the row finds its values by
// position in that list, so reordering one means renumbering the other.
constexpr std::array<CommandRow, 10> kMetricsCommands{{
    {"kovra_get_metrics", true, kSelectionBalanceArgs, &forward_body<kMetricsBasic>},
    {"kovra_get_drawdown", true, kSelectionBalanceArgs, &forward_body<kMetricsDrawdown>},
    {"kovra_get_distribution", true, kDistributionArgs, &forward_body<kMetricsDistribution>},
    {"kovra_get_sessions", true, kSelectionArgs, &forward_body<kMetricsSessions>},
    {"kovra_get_monthly_returns", true, kSelectionBalanceArgs, &forward_body<kMetricsMonthly>},
    {"kovra_get_core_pack", true, kSelectionBalanceArgs, &forward_body<kPacksCore>},
    {"kovra_get_risk_pack", true, kSelectionBalanceArgs, &forward_body<kPacksRisk>},
    {"kovra_get_daily_pack", true, kSelectionBalanceArgs, &forward_body<kPacksDaily>},
    {"kovra_get_strategy_pack", true, kSelectionBalanceArgs, &forward_body<kPacksStrategy>},
    {"kovra_get_portfolio_pack", true, kPortfolioArgs, &forward_body<kPacksPortfolio>},
}};

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const CommandRow> metrics_commands() { return kMetricsCommands; }

}  // namespace kovra::commands
