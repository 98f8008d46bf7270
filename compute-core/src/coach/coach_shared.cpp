// The numeric rules the coach analyses share.
#include <algorithm>
#include <cmath>

#include "coach/coach_analyses.hpp"
#include "kovra/numeric.hpp"

namespace kovra::compute::coach {

Json unavailable(std::string_view reason) { return Json{{"available", false}, {"reason", reason}}; }

const char* confidence_label(std::size_t count) {
  if (count < 50) return "low";
  if (count < 200) return "medium";
  return "high";
}

double percentile_sorted(std::span<const double> v, double q) {
  if (v.empty()) return 0.0;
  if (v.size() == 1) return v[0];
  const double rank = static_cast<double>(v.size() - 1) * (q / 100.0);
  const std::size_t lo = static_cast<std::size_t>(std::floor(rank));
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return (v[hi] - v[lo]) * (rank - static_cast<double>(lo)) + v[lo];
}

std::vector<double> linspace(double start, double end, std::size_t count) {
  if (count <= 1) return {start};
  const double step = (end - start) / static_cast<double>(count - 1);
  std::vector<double> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<double>(i) * step + start;
  return out;
}

double historical_total(std::span<const double> profits) {
  double sum = -0.0;
  for (double p : profits) sum += p;
  return sum;
}

double pct_of_total(double delta, double total) {
  if (total == 0) return 0.0;
  const double pct = delta / std::fabs(total) * 100.0;
  return std::isfinite(pct) ? pct : 0.0;
}

Json r2(double x) { return json_f64(round2_away(x)); }

Json potential_improvement(const Json& sl, const Json& symbols, const Json& sessions,
                           const Json& cooldown) {
  double total = 0.0;
  for (const Json* result : {&sl, &symbols, &sessions, &cooldown}) {
    if (!result->is_object()) continue;
    const auto v = result->find("expected_improvement_usd");
    if (v == result->end() || !v->is_number()) continue;
    const double x = v->get<double>();
    if (std::isfinite(x) && x > 0) total += x;
  }
  return r2(total);
}

PerLot::PerLot(std::span<const double> profits, std::span<const double> lots) {
  volume_.resize(profits.size());
  per_lot_.resize(profits.size());
  for (std::size_t i = 0; i < profits.size(); ++i) {
    volume_[i] = std::max(lots[i], 1e-6);
    per_lot_[i] = profits[i] / volume_[i];
  }
}

// Both lists hold values above zero only (a NaN passes neither test), so the radix order on
// their bits is their numeric order.
std::vector<double> PerLot::sorted_losses() const {
  std::vector<double> out;
  out.reserve(per_lot_.size());
  for (double x : per_lot_) {
    if (x < 0) out.push_back(std::fabs(x));
  }
  sort_non_negative(out);
  return out;
}

std::vector<double> PerLot::sorted_wins() const {
  std::vector<double> out;
  out.reserve(per_lot_.size());
  for (double x : per_lot_) {
    if (x > 0) out.push_back(x);
  }
  sort_non_negative(out);
  return out;
}

double PerLot::capped_total(double cap) const {
  double sum = -0.0;
  for (std::size_t i = 0; i < per_lot_.size(); ++i) {
    sum += volume_[i] * std::max(per_lot_[i], -cap);
  }
  return sum;
}

}  // namespace kovra::compute::coach
