// The trade inputs every sizing model replays, and the readers that build them from the JSON
// parameters or from a typed request.
#pragma once

#include <optional>
#include <vector>

#include "kovra/position_sizing_request.hpp"
#include "kovra/readers.hpp"

namespace kovra::compute::position_sizing {

struct SizingInputs {
  std::vector<double> pnl_per_lot;
  std::vector<double> profits;  // non-finite values replaced by 0
  std::vector<double> pip_value_per_lot;
  std::optional<std::vector<double>> risk_per_lot;
  std::optional<Json> stop_risk_coverage;
  double initial_balance = 10000.0;

  std::size_t size() const { return pnl_per_lot.size(); }
};

Result<SizingInputs> read_sizing_inputs(const Json& params);
Result<SizingInputs> sizing_inputs_of(const Request& request);

}  // namespace kovra::compute::position_sizing
