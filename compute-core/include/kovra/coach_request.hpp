// The typed requests of the "coach.*" methods, for callers that hold the trade columns in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute::coach {

// Each member holds what the JSON member of the same name would carry; an empty optional stands
// for an absent key. The columns are read in place, never copied. Each method reads only the
// members its JSON form reads.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const double>> lots;
  std::optional<std::span<const double>> duration_sec;
  std::optional<std::span<const double>> gap_minutes;
  std::optional<std::span<const std::string_view>> symbol;
  std::optional<std::span<const std::int64_t>> open_hour;  // 0..23, UTC
  std::int64_t n_buckets = 6;
  std::int64_t n_points = 30;
  // `min_count` of the two blacklist methods; empty: their own default (10 symbols, 20 sessions).
  std::optional<std::int64_t> min_count;
  std::int64_t min_count_symbol = 10;
  std::int64_t min_count_session = 20;
  // Empty: the default list 0, 5, 15, 30, 60, 120.
  std::optional<std::span<const double>> candidate_minutes;
};

// The checks and the computation of the method of the same name: the same errors and the same
// result as the method given these values as JSON, of any count (the 250000-item limit bounds
// only what comes as JSON).
JsonResult summary(const Request& request);

// The request with the settings `method` (a "coach.*" name) reads taken from its JSON parameters,
// with the method's checks and messages (the columns' own checks first, as the method makes
// them); candidate_minutes, when given, are read into `candidates`, which the request then views.
// A key that is absent (or a null candidate list) leaves its member as it is, so a request made
// with the defaults reads exactly as the method.
Result<Request> with_options(std::string_view method, Request request, const nlohmann::json& params,
                             std::vector<double>& candidates);
// The typed entry of a "coach.*" method, by its name; null for a name of no coach method.
using TypedRun = JsonResult (*)(const Request& request);
TypedRun typed_run(std::string_view method);
JsonResult optimal_sl(const Request& request);
JsonResult optimal_tp(const Request& request);
JsonResult optimal_holding(const Request& request);
JsonResult sl_curve(const Request& request);
JsonResult symbol_blacklist(const Request& request);
JsonResult session_blacklist(const Request& request);
JsonResult entry_cooldown(const Request& request);

}  // namespace kovra::compute::coach
