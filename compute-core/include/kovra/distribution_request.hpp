// The typed request of "distribution.compute", for callers that hold the values in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kovra/error.hpp"

namespace kovra::compute::distribution {

// Each member holds what the JSON member of the same name would carry. The values are not
// copied; NaN stands where the JSON form sends null. No limit on their count.
struct Request {
  std::span<const double> values;
  std::string by = "profit";
  std::int64_t bins = 50;
};

// The checks and the computation of "distribution.compute": the same errors and the same result
// as the method given these values as JSON parameters.
JsonResult compute(const Request& request);

}  // namespace kovra::compute::distribution
