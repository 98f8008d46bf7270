// The one way a float goes into an answer: JSON has no NaN or infinity.
#pragma once

#include <cmath>
#include <nlohmann/json.hpp>

namespace kovra::engine {

// Every float goes out through here: JSON has no NaN or infinity, so those become null.
inline nlohmann::json json_number(double v) {
  return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
}

}  // namespace kovra::engine
