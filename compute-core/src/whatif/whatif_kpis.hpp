// The fixed set of performance figures the what-if scenarios are compared by.
#pragma once

#include <span>
#include <string_view>

#include "kovra/readers.hpp"

namespace kovra::compute::whatif {

Json compute_whatif_kpis(std::span<const double> profits, double initial_balance);
// The member as a number (integers converted); 0 when missing, not a number, or no object.
double kpi_value(const Json& kpis, std::string_view key);

}  // namespace kovra::compute::whatif
