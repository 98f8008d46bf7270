// The what-if building blocks: transform names, value transforms, trade filters and the trade
// side spelling they compare by.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute::whatif {

// The trade attributes the filters test. A column may be shorter or longer than the trades; a
// trade beyond a column's end is never dropped by that column's filter.
struct WhatIfTrades {
  std::vector<double> profits;
  std::vector<std::int32_t> open_hour, close_weekday, close_month;
  std::vector<std::string> side;  // as supplied, lower-cased
};

using KeepMask = std::vector<std::uint8_t>;

// Trimmed, lower-cased, and long / short in their several spellings as buy / sell.
std::string normalize_trade_side(std::string_view text);
std::optional<std::string> trade_side_from_value(const Json& value);

// Trimmed, with the accepted aliases replaced by their canonical names.
std::string canonical_transform_type(std::string_view type);

// New copies of both, changed as `type` says; unknown types leave them as they are.
std::pair<std::vector<double>, KeepMask> apply_transform(std::vector<double> profits, KeepMask keep,
                                                         const Json& transform,
                                                         std::string_view type);
// Clears the flags of the trades opened in the rule's `session` ("off_hours" by default, "asia",
// "london" or "ny"), by their opening hour; an unknown session leaves them as they are.
void skip_session(KeepMask& keep, std::span<const std::int32_t> open_hour, const Json& rule);
// Clears the flags of the trades the filter object leaves out.
void apply_filters(KeepMask& keep, const WhatIfTrades& trades, const Json& filters);

// The low 32 bits of a JSON integer within the signed 64-bit range; none for anything else.
std::optional<std::int32_t> int32_of(const Json& value);

}  // namespace kovra::compute::whatif
