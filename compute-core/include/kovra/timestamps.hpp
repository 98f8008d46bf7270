// The one timestamp form the core accepts (YYYY-MM-DDThh:mm:ss with an ignored suffix), day
// numbers and epoch seconds. No time zones: the wall-clock fields written in the text are used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kovra/error.hpp"

namespace kovra::compute {

// Stands for "no time known"; skipped wherever times are compared or grouped.
inline constexpr std::string_view kMissingTime = "1970-01-01T00:00:00Z";
inline constexpr std::size_t kMaxTimestampBytes = 64;

struct CivilTime {
  int year, month, day, hour, minute, second;
};

std::optional<std::uint64_t> parse_decimal_digits(std::string_view bytes);
std::optional<CivilTime> parse_timestamp(std::string_view text);
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d);
std::optional<std::int64_t> timestamp_epoch_day(std::string_view text);
std::optional<std::int64_t> timestamp_epoch_seconds(std::string_view text);
// "{label} 最多允许 64 字节" / "{label} 必须是有效 ISO 日期时间".
Check validate_timestamp_text(std::string_view label, std::string_view text);
// Smallest / largest epoch seconds, skipping the marker and unparsable texts.
std::optional<std::int64_t> earliest_timestamp(std::span<const std::string> texts);
std::optional<std::int64_t> latest_timestamp(std::span<const std::string> texts);
// YYYY-MM-DDThh:mm:ssZ.
std::string format_epoch_seconds(std::int64_t seconds);
// The epoch seconds of 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z, the instants a timestamp
// text can name.
inline constexpr std::int64_t kFirstTimestampSeconds = -62135596800;
inline constexpr std::int64_t kLastTimestampSeconds = 253402300799;
// Whether epoch seconds fall within the years 1 to 9999. Inline: column checks call it per row.
inline bool within_timestamp_range(std::int64_t seconds) {
  return seconds >= kFirstTimestampSeconds && seconds <= kLastTimestampSeconds;
}
// The day number (days since 1970-01-01) of epoch seconds, rounded towards the past. Inline:
// daily figures call it per trade.
inline std::int64_t epoch_day_of(std::int64_t seconds) {
  const std::int64_t q = seconds / 86400;
  return q - (seconds % 86400 < 0 ? 1 : 0);
}

}  // namespace kovra::compute
