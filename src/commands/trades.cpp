// Trade commands: the paged trade list, one trade, and a trade's tag, note and outlier flag.
#include <array>

#include "commands/forwarding.hpp"
#include "commands/selection_args.hpp"

namespace kovra::commands {
namespace {

using Fill = ForwardParam::Fill;

// Describes three trade commands as constant tables and holds no logic of its own. Each command
// has an argument table and a parameter table; a ForwardRow joins the parameters to a method name,
// and forward_body is instantiated on that row. The number in a ForwardParam is an index into the
// same command's argument table, so reordering one table means renumbering the other.
constexpr std::array<ParamSpec, 6> kListArgs{
    kAccountIdArg,
    kProjectIdArg,
    kFilterArg,
    ParamSpec{"page", ArgKind::Optional, ArgType::UInt32},
    ParamSpec{"pageSize", ArgKind::Optional, ArgType::UInt32},
    ParamSpec{"sort", ArgKind::Optional, ArgType::Json}};
// The three shared arguments occupy positions 0 to 2, so page is 3, pageSize 4 and sort 5. Page
// and page size carry integer fills of 1 and 100; sort has none.
constexpr std::array<ForwardParam, 6> kListParams{kAccountIdParam,
                                                  kProjectIdParam,
                                                  kFilterParam,
                                                  ForwardParam{"page", 3, Fill::Integer, 1},
                                                  ForwardParam{"page_size", 4, Fill::Integer, 100},
                                                  ForwardParam{"sort", 5}};
constexpr ForwardRow kList{"trades.list", kListParams};

constexpr std::array<ParamSpec, 1> kGetArgs{
    ParamSpec{"tradeId", ArgKind::Required, ArgType::Int64}};
constexpr std::array<ForwardParam, 1> kGetParams{ForwardParam{"trade_id", 0}};
constexpr ForwardRow kGet{"trades.get", kGetParams};

// Only tradeId is required, so a call may name any combination of the other three.
constexpr std::array<ParamSpec, 4> kTagArgs{
    ParamSpec{"tradeId", ArgKind::Required, ArgType::Int64},
    ParamSpec{"tag", ArgKind::Optional, ArgType::Text},
    ParamSpec{"noteMd", ArgKind::Optional, ArgType::Text},
    ParamSpec{"isOutlier", ArgKind::Optional, ArgType::Bool}};
constexpr std::array<ForwardParam, 4> kTagParams{ForwardParam{"trade_id", 0},
                                                 ForwardParam{"tag", 1}, ForwardParam{"note_md", 2},
                                                 ForwardParam{"is_outlier", 3}};
constexpr ForwardRow kTag{"trades.update_tag", kTagParams};

// The rows serve as template arguments, so they must be compile-time constants.
constexpr std::array<CommandRow, 3> kTradesCommands{{
    {"kovra_list_trades", true, kListArgs, &forward_body<kList>},
    {"kovra_get_trade", true, kGetArgs, &forward_body<kGet>},
    {"kovra_update_trade_tag", true, kTagArgs, &forward_body<kTag>},
}};

}  // namespace

// The span points at a static table and stays valid for the life of the program.
std::span<const CommandRow> trades_commands() { return kTradesCommands; }

}  // namespace kovra::commands
