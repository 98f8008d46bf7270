// Readers shared by the segment analyses of a trade sequence (walk-forward and the temporal decay
// proxy): the bounded profit series and the whole-number parameter.
#include "walkforward/segment_readers.hpp"

#include <cmath>
#include <limits>

namespace kovra::compute {
namespace {

// Reads the caller's profit column and whole-number options, turning a bad value into an error or
// none before an analysis sees it. The JSON reader and the in-memory check share one element test,
// so both roads accept the same values. Whole numbers come as integers, floats or text and end in
// one 64-bit type.
constexpr double kMaxMagnitude = 1e100;

bool usable_profit(double x) { return std::isfinite(x) && std::fabs(x) <= kMaxMagnitude; }

ComputeError profit_fault(std::size_t i) {
  return invalid_params_owned(fill_template("{}[{}] 必须是有限数字且绝对值不超过 {}",
                                            {"profit_net", uint_text(i), "1e100"}));
}

// The bound lets 2^63 itself through, one above the largest std::int64_t, so the conversion has to
// saturate; 7.0 gives 7, while 7.5 or NaN gives none.
std::optional<std::int64_t> whole_float(double x) {
  if (std::isfinite(x) && std::trunc(x) == x && std::fabs(x) <= 9223372036854775808.0)
    return saturating_i64(x);
  return std::nullopt;
}

}  // namespace

Result<std::vector<double>> read_bounded_profit(const Json& params) {
  std::vector<double> out;
  const Json* v = find_member(params, "profit_net");
  if (v == nullptr) return out;
  if (!v->is_array()) return invalid_params("profit_net 必须为数组");
  // The size is bounded before reserve, so an oversized array costs no memory here.
  if (auto e = check_max_items("profit_net", v->size(), kMaxSegmentTrades)) return *e;
  out.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto x = value_as_f64((*v)[i]);
    if (!x)
      return invalid_params_owned(fill_template("{}[{}] 必须是数字", {"profit_net", uint_text(i)}));
    if (!usable_profit(*x)) return profit_fault(i);
    out.push_back(*x);
  }
  return out;
}

Check check_bounded_profit(std::span<const double> p) {
  for (std::size_t i = 0; i < p.size(); ++i)
    if (!usable_profit(p[i])) return profit_fault(i);
  return std::nullopt;
}

std::optional<std::int64_t> read_whole_number(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(u);
    // Rounding to double decides here: 2^63 + 1 becomes 2^63 and saturates, while 2^63 + 4096
    // stays above the bound and gives none.
    return whole_float(static_cast<double>(u));
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) return whole_float(v.get<double>());
  if (v.is_string()) return parse_i64_text(v.get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace kovra::compute
