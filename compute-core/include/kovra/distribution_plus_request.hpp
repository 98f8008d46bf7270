// The typed requests of the "distribution_plus.*" methods, for callers that hold the trade
// columns in memory.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kovra/error.hpp"

namespace kovra::compute::distribution_plus {

// Each member holds what the JSON member of the same name would carry; an empty optional stands
// for an absent key. The values are read in place, with the JSON form's checks except the
// element count.
struct Request {
  std::span<const double> profit_net;
  std::optional<std::span<const double>> duration_sec, lots, open_hour, open_minute, r_multiple,
      sl_pips, tp_pips, wait_hours;
  std::string by = "profit";
};

// The request with `by` read from the methods' JSON parameters: a text there, else "profit" (as
// the methods read it); absent, `by` stays as it is. The methods read no other setting.
Request with_options(Request request, const nlohmann::json& params);

// Each gives the same errors and result as the method of the same name given these columns as
// JSON parameters; the single-analysis methods read only the members their JSON form reads.
JsonResult summary(const Request& request);
// The typed entry of a "distribution_plus.*" method, by its name; null for a name of no such
// method.
using TypedRun = JsonResult (*)(const Request& request);
TypedRun typed_run(std::string_view method);
JsonResult qq_plot(const Request& request);
JsonResult lift_curve(const Request& request);
JsonResult streak_depth(const Request& request);
JsonResult normality_test(const Request& request);
JsonResult transition_matrix(const Request& request);
JsonResult martingale(const Request& request);

}  // namespace kovra::compute::distribution_plus
