// Project commands: saved selections kept by the engine.
#include <array>

#include "commands/forwarding.hpp"

namespace kovra::commands {
namespace {

// Maps the four project commands onto engine methods with forwarding rows, without a body of its
// own. The argument lists say what the page must supply, and the rows say how it is sent on: as
// null for the list, as the payload for a creation, as named keys for update and delete. The
// command table ties each pair together.
constexpr std::array<ParamSpec, 1> kPayloadArgs{
    ParamSpec{"payload", ArgKind::Required, ArgType::Json}};
constexpr std::array<ParamSpec, 2> kUpdateArgs{
    ParamSpec{"id", ArgKind::Required, ArgType::Text},
    ParamSpec{"patch", ArgKind::Required, ArgType::Json}};
constexpr std::array<ParamSpec, 1> kIdArgs{ParamSpec{"id", ArgKind::Required, ArgType::Text}};
// Positions refer to kUpdateArgs: 0 is the id and 1 the patch.
constexpr std::array<ForwardParam, 2> kUpdateParams{ForwardParam{"id", 0},
                                                    ForwardParam{"patch", 1}};
constexpr std::array<ForwardParam, 1> kIdParams{ForwardParam{"id", 0}};

constexpr ForwardRow kList{"projects.list", {}, ParamsShape::Null};
// No key list is given, since the single payload argument makes up the parameters.
constexpr ForwardRow kCreate{"projects.create", {}, ParamsShape::Argument};
constexpr ForwardRow kUpdate{"projects.update", kUpdateParams};
constexpr ForwardRow kDelete{"projects.delete", kIdParams};

constexpr std::array<CommandRow, 4> kProjectsCommands{{
    {"kovra_list_projects", true, {}, &forward_body<kList>},
    {"kovra_create_project", true, kPayloadArgs, &forward_body<kCreate>},
    {"kovra_update_project", true, kUpdateArgs, &forward_body<kUpdate>},
    {"kovra_delete_project", true, kIdArgs, &forward_body<kDelete>},
}};

}  // namespace

std::span<const CommandRow> projects_commands() { return kProjectsCommands; }

}  // namespace kovra::commands
