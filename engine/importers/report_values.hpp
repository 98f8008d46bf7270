// Numbers and times as real exports print them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kovra/text.hpp"

namespace kovra::engine::importers {

// "1 234.56", "-2 067", "1,234.56", "1 234,56", "0.88683999999999996", "−5.00", "12.5%" (sign and
// thousands separators of any kind: space, no-break space, thin space, apostrophe).
// Empty or non-numeric text gives nullopt.
std::optional<double> parse_number(std::string_view text);

// A money or price cell: 0 when empty, NaN when it holds text that is no number, so the checks
// of check_report refuse the row instead of storing a made-up 0.
double amount_or_zero(std::string_view text);
// A cell that must hold a number (lots, profit): NaN when empty or unreadable.
double required_number(std::string_view text);
// A stop or target level: absent when empty or 0, NaN when unreadable.
std::optional<double> price_level(std::string_view text);

// A whole number that fits in 64 bits (counts, magic numbers); nullopt for fractions, NaN or
// values out of range, whose conversion would be undefined.
std::optional<std::int64_t> as_int64(std::optional<double> value);

// Calendar time of a report ("2020.02.11 13:45:07", "2020.02.11 13:45", "2020-02-11T13:45:07",
// "2020/02/11", "11.02.2020 13:45") as seconds since the epoch, reading the fields as UTC.
std::optional<std::int64_t> parse_report_time(std::string_view text);

// Seconds since the epoch to "YYYY-MM-DD HH:MM:SS".
std::string format_utc(std::int64_t seconds);

// Trims ASCII and Unicode spaces (incl. U+00A0, U+3000) from both ends.
std::string_view trim(std::string_view text);
using compute::ascii_lower;

}  // namespace kovra::engine::importers
