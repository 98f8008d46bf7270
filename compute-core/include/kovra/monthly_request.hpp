// The typed requests of the monthly methods, for callers that hold the series in memory.
#pragma once

#include <cstdint>
#include <span>

#include "kovra/error.hpp"
#include "kovra/int_column.hpp"

namespace kovra::compute::monthly {

// Each member holds what the JSON member of the same name would carry; an absent list is empty.
// The columns are read in place, never copied, and have no limit on their length. The period
// labels of the JSON form follow from the columns: "YYYY-MM" from year and month, and the week
// "YYYY-MM-DD/YYYY-MM-DD" (Monday to Sunday) from `week_monday`, the epoch day of the Monday of
// each trade's week, which only the frequency trend reads.
struct Request {
  std::span<const double> profit_net;
  IntColumn year;
  IntColumn month;
  double initial_balance = 10000;
  std::int64_t max_lag = 3;
  IntColumn week_monday;
};

// The checks and the computations of "monthly_returns.compute", "monthly_autocorr.compute",
// "frequency_trend.compute" and "monthly_full.compute": the same errors and the same results as
// the methods given these values and their labels as JSON parameters, except that the
// 250000-item limit of the JSON form does not apply.
JsonResult compute_returns(const Request& request);
JsonResult compute_autocorr(const Request& request);
JsonResult compute_frequency_trend(const Request& request);
JsonResult compute_full(const Request& request);

}  // namespace kovra::compute::monthly
