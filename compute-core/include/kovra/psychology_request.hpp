// The typed request of "psychology.summary", for callers that hold the trade columns in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "kovra/error.hpp"

namespace kovra::compute::psychology {

// Each member holds what the JSON member of the same name would carry; an empty optional stands
// for an absent key. The columns are read in place, never copied. The thresholds are the values
// after their compatible aliases were resolved.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const double>> lots;
  std::optional<std::span<const double>> duration_sec;
  std::optional<std::span<const double>> gap_minutes;
  std::optional<std::span<const std::int64_t>> open_hour;     // 0..23
  std::optional<std::span<const std::int64_t>> open_weekday;  // 0 = Monday .. 6
  std::optional<std::span<const std::int64_t>> open_dom;      // 1..31
  std::optional<std::span<const std::int64_t>> intraday_idx;  // 1-based within the day
  double daily_count_pnl_corr = 0.0;
  double revenge_loss_threshold_usd = 50.0;
  double revenge_cooldown_minutes = 30.0;
  double revenge_position_jump_pct = 50.0;
  std::uint64_t overconfidence_streak_min = 3;
  double overconfidence_position_jump_pct = 50.0;
};

// The checks and the computation of "psychology.summary": the same errors and the same result as
// the method given these values as JSON parameters, of any count (the 250000-item limit bounds
// only what comes as JSON).
JsonResult compute(const Request& request);

// The request with the thresholds and the correlation read from the method's JSON parameters,
// with the method's checks and messages (the columns' own checks first, as the method makes
// them). A key that is absent leaves its member as it is, so a request made with the defaults
// reads exactly as the method.
Result<Request> with_options(Request request, const nlohmann::json& params);

// Whether trade `i` (from 1) is a revenge trade: opened within `cooldown_minutes` after a loss
// beyond `loss_threshold`, its lots up by at least `jump_pct` percent. The summary counts these;
// a caller that knows the trades can name them.
bool is_revenge_trade(std::span<const double> profit, std::span<const double> lots,
                      std::span<const double> gap_minutes, std::size_t i, double loss_threshold,
                      double cooldown_minutes, double jump_pct);

}  // namespace kovra::compute::psychology
