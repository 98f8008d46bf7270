// The argument lists shared by the analysis commands: the selection triple, with and without
// the starting balance.
#pragma once

#include <array>

#include "app/command_row.hpp"
#include "commands/forwarding.hpp"

namespace kovra::commands {

// Holds two parallel sets of constants: what the analysis commands accept from the page, and how
// those values are named for the engine. They are linked by position alone, so the order of the
// argument lists and the numbers in the parameters must change together. The balance comes last,
// which keeps positions 0 to 2 the same in both lists.
inline constexpr ParamSpec kAccountIdArg{"accountId", ArgKind::Optional, ArgType::Text};
inline constexpr ParamSpec kProjectIdArg{"projectId", ArgKind::Optional, ArgType::Text};
inline constexpr ParamSpec kFilterArg{"filter", ArgKind::Optional, ArgType::Json};
inline constexpr ParamSpec kInitialBalanceArg{"initialBalance", ArgKind::Optional, ArgType::Number};

inline constexpr std::array<ParamSpec, 3> kSelectionArgs{kAccountIdArg, kProjectIdArg, kFilterArg};
inline constexpr std::array<ParamSpec, 4> kSelectionBalanceArgs{kAccountIdArg, kProjectIdArg,
                                                                kFilterArg, kInitialBalanceArg};

inline constexpr ForwardParam kAccountIdParam{"account_id", 0};
inline constexpr ForwardParam kProjectIdParam{"project_id", 1};
inline constexpr ForwardParam kFilterParam{"filter", 2};
inline constexpr std::array<ForwardParam, 3> kSelectionParams{kAccountIdParam, kProjectIdParam,
                                                              kFilterParam};
// Position 3 exists only in kSelectionBalanceArgs, so this list must not be paired with
// kSelectionArgs. The balance carries a fill value of 10000.
inline constexpr std::array<ForwardParam, 4> kSelectionBalanceParams{
    kAccountIdParam, kProjectIdParam, kFilterParam,
    ForwardParam{"initial_balance", 3, ForwardParam::Fill::Float, 10000.0}};

}  // namespace kovra::commands
