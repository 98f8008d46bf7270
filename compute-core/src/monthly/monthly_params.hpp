// The parameter record shared by the four monthly methods, validated as a whole before use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/monthly_request.hpp"
#include "kovra/readers.hpp"

namespace kovra::compute {

// The JSON form decoded: the typed request's members and the period labels.
struct MonthlyParams {
  std::vector<double> profit_net;
  std::vector<std::int64_t> year;
  std::vector<std::int64_t> month;
  std::vector<std::string> month_period;  // "YYYY-MM" of year and month
  std::vector<std::string> week_period;   // "YYYY-MM-DD/YYYY-MM-DD"
  double initial_balance = 10000;
  std::int64_t max_lag = 3;

  // The typed request reading these members; valid while they live.
  monthly::Request request() const {
    return {profit_net, year, month, initial_balance, max_lag, {}};
  }
};

// Decodes the JSON form, then checks it.
Result<MonthlyParams> read_monthly_params(const Json& params);
// Every check of a typed request, in reading order.
Check check_monthly_request(const monthly::Request& r);
// The typed request's weeks, which the frequency trend reads: one Monday of years 1..9999 per
// trade.
Check check_week_mondays(const monthly::Request& r);

// "YYYY-MM" of a year 1..9999 and a month 1..12.
std::string month_label(std::int64_t year, std::int64_t month);

// Ten bytes "YYYY-MM-DD" naming a real calendar date (proleptic Gregorian, years 1..9999).
bool is_valid_ymd(std::string_view ten);

}  // namespace kovra::compute
