// The single error value of the compute core and the result type every handler returns.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "kovra/expected.hpp"

namespace kovra::compute {

inline constexpr std::string_view kInvalidParamsCode = "COMPUTE.INVALID_PARAMS";

struct ComputeError {
  std::string code;
  std::string message;

  friend bool operator==(const ComputeError&, const ComputeError&) = default;
};

// A value or the error that stopped its computation.
template <class T>
using Result = kovra::Expected<T, ComputeError>;

using JsonResult = Result<nlohmann::json>;

// Outcome of a check that produces nothing on success: empty means it passed.
using Check = std::optional<ComputeError>;

// Error with a fixed message.
ComputeError invalid_params(std::string_view message);
// Error taking over a message just formatted from a template.
ComputeError invalid_params_owned(std::string message);

}  // namespace kovra::compute
