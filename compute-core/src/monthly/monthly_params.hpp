// The parameter record shared by the four monthly methods, validated as a whole before use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/monthly_request.hpp"
#include "kovra/readers.hpp"

namespace kovra::compute {

using MonthlyParams = monthly::Request;

// Decodes the JSON form, then checks it.
Result<MonthlyParams> read_monthly_params(const Json& params);
// Every check of a decoded record, in reading order.
Check check_monthly_params(const MonthlyParams& p);

// Ten bytes "YYYY-MM-DD" naming a real calendar date (proleptic Gregorian, years 1..9999).
bool is_valid_ymd(std::string_view ten);

}  // namespace kovra::compute
