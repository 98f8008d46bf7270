// Readers shared by the segment analyses of a trade sequence (walk-forward and the temporal
// decay proxy): the bounded profit series and the whole-number parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute {

inline constexpr std::size_t kMaxSegmentTrades = 250000;

// Absent: empty. Otherwise an array ("{} 必须为数组") of at most 250,000 elements, each read by
// value_as_f64 ("{}[{}] 必须是数字") and finite with |x| <= 1e100 ("{}[{}] 必须是有限数字且绝对值
// 不超过 1e100"); the first faulty element is reported.
Result<std::vector<double>> read_bounded_profit(const Json& params);
// The element checks of a column held in memory, of any count: the count bounds what comes as JSON.
Check check_bounded_profit(std::span<const double> profit);

// A JSON integer (one above 2^63 - 1 read as a float), a whole float of magnitude at most 2^63
// (saturated), or a text of an optionally signed decimal integer; anything else is none.
std::optional<std::int64_t> read_whole_number(const Json& value);

}  // namespace kovra::compute
