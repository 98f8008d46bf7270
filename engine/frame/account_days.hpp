// The UTC offset stored with each selected account, which sets where its days begin.
#pragma once

#include <string>
#include <vector>

#include "common/method_context.hpp"
#include "common/result.hpp"
#include "frame/account_clock.hpp"

namespace kovra::engine::methods {

Result<analysis::DayOffsets> day_offsets(MethodContext& ctx,
                                         const std::vector<std::string>& accounts);

}  // namespace kovra::engine::methods
