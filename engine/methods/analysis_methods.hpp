#pragma once

#include "methods/method_table.hpp"

namespace kovra::engine::methods {

// metrics.basic, metrics.drawdown, metrics.distribution, metrics.sessions,
// metrics.monthly_returns
void add_metrics_methods(MethodTable& table);

// packs.core, packs.risk, packs.daily, packs.strategy, packs.portfolio
void add_packs_methods(MethodTable& table);

}  // namespace kovra::engine::methods
