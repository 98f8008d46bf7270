// The typed request of "stress_test.run", for callers that hold the trades in memory.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::stress_test {

// Each member holds what the JSON member of the same name would carry once read; the lists are
// not copied. Every check of the JSON method is made here too, with the same messages, in the
// same order: profits, lots, initial balance, scenario names, settings.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const double>> lots;
  double initial_balance = 10000.0;
  std::optional<std::vector<std::string>> scenarios;
  std::map<std::string, double> custom_params;
  std::uint64_t seed = 42;
};

// The request with every member but the two lists read from the method's JSON parameters, with
// the method's checks and messages (the lists' own checks first, as the method makes them).
Result<Request> with_options(Request request, const nlohmann::json& params);

JsonResult run(const Request& request);

}  // namespace kovra::compute::stress_test
