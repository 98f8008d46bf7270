// Account commands: the engine's account methods, and the local list read from meta.sqlite.
#include <array>

#include "app/app_state.hpp"
#include "commands/forwarding.hpp"
#include "commands/local_accounts.hpp"

namespace kovra::commands {
namespace {

using Fill = ForwardParam::Fill;

// Declares the account commands as constant tables: one kind lists a command's arguments, another
// maps argument positions to engine parameter names, and the command rows tie an argument table to
// a body. Five commands go through forward_body with an engine method name; the local list calls
// read_local_accounts with a database path instead. Arguments are found by index, so reordering a
// table means changing the numbers that refer to it.
constexpr ParamSpec kIdArg{"id", ArgKind::Required, ArgType::Text};
constexpr std::array<ParamSpec, 2> kDeleteArgs{kIdArg,
                                               ParamSpec{"hard", ArgKind::Optional, ArgType::Bool}};
// The numbers are positions in kDeleteArgs: "hard" comes from argument 1.
constexpr std::array<ForwardParam, 2> kDeleteParams{ForwardParam{"id", 0},
                                                    ForwardParam{"hard", 1, Fill::Boolean}};
constexpr std::array<ParamSpec, 1> kIdArgs{kIdArg};
constexpr std::array<ForwardParam, 1> kIdParams{ForwardParam{"id", 0}};
constexpr std::array<ParamSpec, 2> kUpdateArgs{
    kIdArg, ParamSpec{"patch", ArgKind::Required, ArgType::Json}};
constexpr std::array<ForwardParam, 2> kUpdateParams{ForwardParam{"id", 0},
                                                    ForwardParam{"patch", 1}};
constexpr std::array<ParamSpec, 1> kPayloadArgs{
    ParamSpec{"payload", ArgKind::Required, ArgType::Json}};
constexpr std::array<ParamSpec, 2> kListArgs{
    ParamSpec{"archived", ArgKind::Optional, ArgType::Bool},
    ParamSpec{"includeLibrary", ArgKind::Optional, ArgType::Bool}};
// The command's includeLibrary is renamed to include_library for the engine, and the two flags use
// different fill rules.
constexpr std::array<ForwardParam, 2> kListParams{
    ForwardParam{"archived", 0, Fill::Boolean},
    ForwardParam{"include_library", 1, Fill::OnlyWhenTrue}};

// These rows serve as template arguments of forward_body, so each must be a compile-time constant.
constexpr ForwardRow kDelete{"accounts.delete", kDeleteParams};
constexpr ForwardRow kArchive{"accounts.archive", kIdParams};
constexpr ForwardRow kUpdate{"accounts.update", kUpdateParams};
constexpr ForwardRow kCreate{"accounts.create", {}, ParamsShape::Argument};
constexpr ForwardRow kList{"accounts.list", kListParams};

Result<nlohmann::json> list_accounts_local(const CommandContext& ctx) {
  const auto db = ctx.state->data_dir()->path / "meta.sqlite";
  // Positions 0 and 1 are archived and includeLibrary in kListArgs; a flag without a value reads
  // as false.
  return read_local_accounts(db, ctx.args.opt_boolean(0).value_or(false),
                             ctx.args.opt_boolean(1).value_or(false));
}

// The size is written out, so a new command needs a higher number: too many rows fail to compile,
// too few leave an empty row at the end.
constexpr std::array<CommandRow, 6> kAccountsCommands{{
    {"kovra_delete_account", true, kDeleteArgs, &forward_body<kDelete>},
    {"kovra_archive_account", true, kIdArgs, &forward_body<kArchive>},
    {"kovra_update_account", true, kUpdateArgs, &forward_body<kUpdate>},
    {"kovra_create_account", true, kPayloadArgs, &forward_body<kCreate>},
    {"kovra_list_accounts", true, kListArgs, &forward_body<kList>},
    {"kovra_list_accounts_local", true, kListArgs, &list_accounts_local},
}};

}  // namespace

// The array has static storage, so the returned span stays valid for the whole run.
std::span<const CommandRow> accounts_commands() { return kAccountsCommands; }

}  // namespace kovra::commands
