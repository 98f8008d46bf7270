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

namespace {

// Where percentile_sorted reads a series of `n` values at `q`: the two ranks and the place
// between them.
struct Ranks {
  std::size_t lo = 0, hi = 0;
  double rank = 0.0;
};

Ranks ranks_of(std::size_t n, double q) {
  const double rank = static_cast<double>(n - 1) * (q / 100.0);
  const std::size_t lo = static_cast<std::size_t>(std::floor(rank));
  return {lo, std::min(lo + 1, n - 1), rank};
}

double between(double at_lo, double at_hi, const Ranks& r) {
  return (at_hi - at_lo) * (r.rank - static_cast<double>(r.lo)) + at_lo;
}

}  // namespace

double percentile_sorted(std::span<const double> v, double q) {
  if (v.empty()) return 0.0;
  if (v.size() == 1) return v[0];
  const Ranks r = ranks_of(v.size(), q);
  return between(v[r.lo], v[r.hi], r);
}

std::vector<double> percentiles_in_place(std::vector<double>& values, std::span<const double> qs) {
  if (values.size() < 2) return std::vector<double>(qs.size(), values.empty() ? 0.0 : values[0]);
  std::vector<Ranks> ranks;
  std::vector<std::size_t> order;
  for (const double q : qs) {
    ranks.push_back(ranks_of(values.size(), q));
    order.push_back(ranks.back().lo);
    order.push_back(ranks.back().hi);
  }
  // Ascending ranks, each selected among the values right of the one before: every value left of
  // a selected rank is at most it, so each search narrows the next.
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  std::size_t from = 0;
  for (const std::size_t k : order) {
    std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(from),
                     values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    from = k + 1;
  }
  std::vector<double> out;
  for (const Ranks& r : ranks) out.push_back(between(values[r.lo], values[r.hi], r));
  return out;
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

// Both lists hold values above zero only (a NaN passes neither test): their selected ranks and
// the radix order of their bits are their numeric order.
std::vector<double> PerLot::losses() const {
  std::vector<double> out;
  out.reserve(profits_.size());
  for (std::size_t i = 0; i < profits_.size(); ++i) {
    const double x = per_lot(i);
    if (x < 0) out.push_back(std::fabs(x));
  }
  return out;
}

std::vector<double> PerLot::sorted_wins() const {
  std::vector<double> out;
  out.reserve(profits_.size());
  for (std::size_t i = 0; i < profits_.size(); ++i) {
    const double x = per_lot(i);
    if (x > 0) out.push_back(x);
  }
  sort_non_negative(out);
  return out;
}

// A block of trades is replayed at every cap before the next: each total still adds its terms
// in trade order, and the block's volumes and per-lot figures stay in cache over the caps.
std::vector<double> PerLot::capped_totals(std::span<const double> caps) const {
  constexpr std::size_t kBlock = 2048;
  std::vector<double> sums(caps.size(), -0.0), volumes(kBlock), per_lots(kBlock);
  const std::size_t n = profits_.size();
  for (std::size_t begin = 0; begin < n; begin += kBlock) {
    const std::size_t count = std::min(n - begin, kBlock);
    for (std::size_t j = 0; j < count; ++j) {
      volumes[j] = volume(begin + j);
      per_lots[j] = profits_[begin + j] / volumes[j];
    }
    for (std::size_t k = 0; k < caps.size(); ++k) {
      const double floor = -caps[k];
      double sum = sums[k];
      for (std::size_t j = 0; j < count; ++j) sum += volumes[j] * std::max(per_lots[j], floor);
      sums[k] = sum;
    }
  }
  return sums;
}

}  // namespace kovra::compute::coach
