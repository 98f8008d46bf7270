// The parameter record shared by the four monthly methods, validated as a whole before use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/readers.hpp"

namespace kovra::compute {

struct MonthlyParams {
  std::vector<double> profit_net;
  std::vector<std::int64_t> year;
  std::vector<std::int64_t> month;
  std::vector<std::string> month_period;  // "YYYY-MM" of year and month
  std::vector<std::string> week_period;   // "YYYY-MM-DD/YYYY-MM-DD"
  double initial_balance = 10000;
  std::int64_t max_lag = 3;
};

Result<MonthlyParams> read_monthly_params(const Json& params);

// Ten bytes "YYYY-MM-DD" naming a real calendar date (proleptic Gregorian, years 1..9999).
bool is_valid_ymd(std::string_view ten);

}  // namespace kovra::compute
