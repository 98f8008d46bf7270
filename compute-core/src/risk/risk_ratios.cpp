// Sterling and Burke ratios on the calendar growth rate, and the zero-benchmark information ratio.
#include <algorithm>
#include <cmath>

#include "kovra/numeric.hpp"
#include "risk_groups.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;

// Square root of 252. The mean of the daily returns is scaled by 252 and their deviation by its
// root, so the two factors must change together.
constexpr double kSqrt252 = 15.874507866387544;

// A fraction as a percentage with two decimals, halves away from zero.
double pct2(double fraction) { return std::round(fraction * 100.0 * 100.0) / 100.0; }

// The deepest fall (as a fraction of its peak) between each peak and the next value that reaches
// or exceeds it; a fall still open at the end counts too.
std::vector<double> drawdown_events(std::span<const double> b) {
  std::vector<double> events;
  // Needs at least one value; the only caller comes with ten or more. For 100, 90, 80, 100, 95 the
  // events are 0.2, closed by the return to 100, and 0.05, still open at the end.
  double peak = b[0], depth = 0.0;
  bool open = false;
  for (std::size_t i = 1; i < b.size(); ++i) {
    const double v = b[i];
    if (v >= peak) {
      if (depth > 0 && open) events.push_back(depth);
      peak = v;
      depth = 0.0;
      open = false;
    } else if (peak > 0) {
      depth = std::max(depth, (peak - v) / peak);
      open = true;
    }
  }
  if (open && depth > 0) events.push_back(depth);
  return events;
}

// Writes only what it could compute. Each early return leaves the remaining fields at the null and
// false values set by risk_sterling_burke_ir.
void add_growth_ratios(Json& out, std::span<const double> b, double years, double risk_free) {
  const std::size_t m = b.size();
  // Written as a negation so that NaN is refused as well as zero and negative spans.
  if (!(years > 0)) return;
  for (double v : b) {
    if (!std::isfinite(v) || !(v > 0)) return;
  }
  // Compound growth per year as a fraction: 10000 to 12100 over 2 years is 1.21 to the power 0.5,
  // minus 1, or 0.10.
  const double cagr = std::pow(b[m - 1] / b[0], 1.0 / years) - 1.0;
  if (!std::isfinite(cagr)) return;
  out["annualized_return"] = json_f64(pct2(cagr));
  out["annualized_return_available"] = true;
  const double excess = cagr - risk_free;
  std::vector<double> events = drawdown_events(b);
  out["drawdown_count"] = events.size();
  // Without a drawdown both ratios lack a denominator; the annualized return written above stays.
  if (events.empty()) return;
  std::sort(events.begin(), events.end());
  // Sterling averages the five deepest events, or all if there are fewer, which the ascending sort
  // puts at the end: with seven events, indices 2 to 6. Burke uses the squares of all events.
  const std::size_t top = std::min<std::size_t>(events.size(), 5);
  double top_sum = 0.0, ss = 0.0;
  for (std::size_t i = events.size() - top; i < events.size(); ++i) top_sum += events[i];
  for (double d : events) ss += d * d;
  const double avg5 = top_sum / static_cast<double>(top);
  if (avg5 > 0) {
    out["sterling"] = json_f64(round4_away(excess / avg5));
    out["sterling_available"] = true;
  }
  if (ss > 0) {
    out["burke"] = json_f64(round4_away(excess / std::sqrt(ss)));
    out["burke_available"] = true;
  }
}

void add_information_ratio(Json& out, std::span<const double> daily, double risk_free) {
  std::vector<double> d;
  for (double r : daily) {
    if (std::isfinite(r)) d.push_back(r);
  }
  // The sample deviation divides by the count less one, so two finite returns are the minimum.
  if (d.size() < 2) return;
  const double sd = std_dev(d, 1);
  const double active = (sum_left(d) / static_cast<double>(d.size())) * 252.0 - risk_free;
  out["active_return_annualized"] = json_f64(pct2(active));
  const double vol = sd * kSqrt252;
  // Constant returns have no volatility; the ratio then stays null while the active return is
  // still reported.
  if (vol > 0 && std::isfinite(vol)) {
    out["information_ratio"] = json_f64(round4_away(active / vol));
    out["information_ratio_available"] = true;
  }
}

}  // namespace

Json risk_sterling_burke_ir(std::span<const double> b, std::span<const double> daily_returns,
                            double elapsed_years, double risk_free_rate) {
  // Every field starts with its unavailable value, so the keys are present whichever step stops
  // early. The curve must not be empty, or the unsigned sample_count would wrap around.
  Json out{
      {"active_return_annualized", nullptr},
      {"annualized_return", nullptr},
      {"annualized_return_available", false},
      {"burke", nullptr},
      {"burke_available", false},
      {"drawdown_basis", "distinct_peak_to_trough_events"},
      {"drawdown_count", 0},
      {"elapsed_years", json_f64(round_away(elapsed_years, 6))},
      {"information_ratio", nullptr},
      {"information_ratio_available", false},
      {"information_ratio_basis", "calendar_daily_returns_zero_benchmark_proxy"},
      {"is_true_information_ratio", false},
      {"method_note",
       "Sterling/Burke 使用真实日历跨度 CAGR 与独立峰谷回撤事件；Information Ratio "
       "兼容字段以零收益为基准，仅是代理值，不能替代带真实基准序列的标准 IR。"},
      {"return_basis", "calendar_span_cagr"},
      {"risk_free_rate_pct", json_f64(round4_away(100.0 * risk_free_rate))},
      {"sample_count", b.size() - 1},
      {"sterling", nullptr},
      {"sterling_available", false},
  };
  if (b.size() < 10) {
    out["unavailable_reason"] = "too_few_equity_observations";
    return out;
  }
  add_growth_ratios(out, b, elapsed_years, risk_free_rate);
  add_information_ratio(out, daily_returns, risk_free_rate);
  // This reason concerns growth only; the information ratio needs no time span and may still be
  // available.
  if (!out["annualized_return_available"].get<bool>()) {
    out["unavailable_reason"] = "calendar_span_or_positive_equity_unavailable";
  }
  return out;
}

}  // namespace kovra::compute
