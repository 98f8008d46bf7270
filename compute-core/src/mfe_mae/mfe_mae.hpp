// The excursion analyses behind the MFE/MAE methods. Inputs are validated finite lists in pips;
// each analysis works on the common prefix of its two lists and never fails.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute {

// Percentile on an ascending list with this family's own rule; 0 for an empty list.
double sorted_percentile(std::span<const double> sorted, double q);

nlohmann::json excursion_histogram(std::span<const double> values);
nlohmann::json stop_loss_diagnostics(std::span<const double> mae, std::span<const double> sl);
nlohmann::json take_profit_diagnostics(std::span<const double> mfe, std::span<const double> pips);
nlohmann::json excursion_scatter(std::span<const double> mfe, std::span<const double> pips);
// Replays the history under each distance of "sl_pips_test"; fails only on that parameter.
JsonResult stop_loss_replay(std::span<const double> mae, std::span<const double> pips,
                            const nlohmann::json& params);

}  // namespace kovra::compute
