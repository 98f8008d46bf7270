// Diagnostics of a strategy's per-trade results: the statistical evidence of an edge, the shape of
// the distribution and the dependence of each result on the ones before it
// ("strategy.diagnostics").
#include "analysis/strategy_diagnostics.hpp"

#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/statistical_evidence.hpp"
#include "common/json_number.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Measures the shape and the serial dependence of a series of trade results and adds both to the
// object statistical_evidence returns. The row's handler first drops non-finite profits, then
// passes the remaining values in frame order together with the full trade count. shape_of works
// from central moments and ignores order, while serial_of depends on it through the
// autocorrelations. Each section checks its own minimum size and spread, so one can be unavailable
// while the other is filled.
constexpr std::size_t kMinShape = 3, kMinSerial = 20, kMaxLags = 10;

double mean_of(std::span<const double> v) {
  double s = 0.0;
  for (const double x : v) s += x;
  return s / static_cast<double>(v.size());
}

// Sample autocorrelation at `lag` (the biased estimator of the Box-Jenkins texts).
double autocorrelation(std::span<const double> v, double mean, double denominator,
                       std::size_t lag) {
  double s = 0.0;
  // Starting at t = lag keeps the unsigned index t - lag from wrapping.
  for (std::size_t t = lag; t < v.size(); ++t) s += (v[t] - mean) * (v[t - lag] - mean);
  return s / denominator;
}

double chi_squared_upper(double statistic, double df) {
  if (!std::isfinite(statistic) || statistic < 0.0) return std::nan("");
  try {
    // The upper tail of a chi-squared distribution is the regularised gamma function Q(df / 2,
    // statistic / 2). With df 2 and statistic 2 it is Q(1, 1) = exp(-1), about 0.368.
    return boost::math::gamma_q(df / 2.0, statistic / 2.0);
  } catch (...) {
    return std::nan("");
  }
}

Json shape_of(std::span<const double> v) {
  // This check must come before mean_of, which divides by the size.
  if (v.size() < kMinShape) return {{"available", false}, {"reason", "insufficient_trades"}};
  const double m = mean_of(v);
  double m2 = 0.0, m3 = 0.0, m4 = 0.0;
  for (const double x : v) {
    const double d = x - m;
    m2 += d * d;
    m3 += d * d * d;
    m4 += d * d * d * d;
  }
  const double n = static_cast<double>(v.size());
  // The moments divide by n, not n - 1. For 0, 0, 3 the mean is 1 and m2, m3, m4 are 2, 2, 6,
  // which gives skewness 2 / 2^1.5 = 0.707 and excess kurtosis 6 / 4 - 3 = -1.5.
  m2 /= n;
  m3 /= n;
  m4 /= n;
  // Written as a negation so that a NaN moment is turned away along with zero spread.
  if (!(m2 > 0.0)) return {{"available", false}, {"reason", "no_spread"}};
  return {{"available", true},
          {"skewness", json_number(m3 / std::pow(m2, 1.5))},
          {"excess_kurtosis", json_number(m4 / (m2 * m2) - 3.0)}};
}

Json serial_of(std::span<const double> v) {
  if (v.size() < kMinSerial) return {{"available", false}, {"reason", "insufficient_trades"}};
  const double m = mean_of(v);
  double denominator = 0.0;
  for (const double x : v) denominator += (x - m) * (x - m);
  if (!(denominator > 0.0)) return {{"available", false}, {"reason", "no_spread"}};
  const std::size_t n = v.size();
  // 20 trades give 4 lags and 50 or more give 10. The minimum of 20 means that lag 1 is always
  // computed.
  const std::size_t lags = std::min(kMaxLags, n / 5);
  const double dn = static_cast<double>(n);
  double q = 0.0, lag1 = 0.0;
  for (std::size_t k = 1; k <= lags; ++k) {
    const double r = autocorrelation(v, m, denominator, k);
    if (k == 1) lag1 = r;
    // Each squared autocorrelation is divided by its number of pairs, n - k; the common factor n(n
    // + 2) follows once after the loop. With n = 20 and r = 0.3 at lag 1 the term adds 0.09 / 19 *
    // 440, about 2.08.
    q += r * r / (dn - static_cast<double>(k));
  }
  q *= dn * (dn + 2.0);
  return {{"available", true},
          {"lag1_autocorrelation", json_number(lag1)},
          {"ljung_box",
           {{"statistic", json_number(q)},
            {"lags", lags},
            {"p_value", json_number(chi_squared_upper(q, static_cast<double>(lags)))}}}};
}

}  // namespace

Json strategy_diagnostics(std::span<const double> values, std::size_t raw_count) {
  Json out = statistical_evidence(values, raw_count, EvidenceSettings{});
  out["shape"] = shape_of(values);
  out["serial"] = serial_of(values);
  return out;
}

namespace {

Result<Json> strategy_diagnostics_of_selection(const AnalysisData& d, const Json&) {
  const store::TradeFrame& f = d.frame();
  std::vector<double> values;
  values.reserve(f.size());
  for (const double p : f.profit_net)
    if (std::isfinite(p)) values.push_back(p);
  // The values left after filtering close up, so results on either side of a dropped one count as
  // neighbours in the serial section.
  return analysis::strategy_diagnostics(values, f.size());
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(strategy_diagnostics, strategy, 2) {
  return {
      // A bootstrap: its work is counted in draws (at least 200 resamples of the n trades).
      {"strategy.diagnostics", methods::over_selection(strategy_diagnostics_of_selection),
       capped_bench()},
  };
}

}  // namespace kovra::engine::analysis
