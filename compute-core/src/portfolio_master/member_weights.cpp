// Weighting methods, the capped normalisation and the risk-parity transfer search. Sums run in
// index order; those started from −0.0 keep the sign of an all-zero sum.
#include "portfolio_master/member_weights.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "kovra/equity_floor.hpp"

namespace kovra::compute::portfolio_master {
namespace {

// Turns the statistics of a combination's members into portfolio weights. row_stats is run ahead
// on each account's row; member_weights then maps a method name to raw weights and passes them
// through normalize_capped_weights, which enforces the cap and the sum of 1. Risk parity goes
// further: it starts from normalised inverse volatility and shifts share between pairs of members
// while risk_parity_objective improves. The functions share no mutable state, so tasks may call
// them at the same time.
constexpr double kFloor = 1e-9;
constexpr double kCapTolerance = 1e-15;
constexpr double kAdjustTolerance = 1e-12;
constexpr double kFlatSumOfSquares = 1e-12;
constexpr double kMinVariance = 1e-18;
constexpr double kMinTransfer = 1e-12;
// A transfer has to gain more than this, so rounding noise does not pass for progress.
constexpr double kMinImprovement = 1e-14;
// Shares moved per transfer, coarse to fine: 10, 2.5 and 0.5 points of the portfolio.
constexpr double kTransferSteps[] = {0.1, 0.025, 0.005};
// Three steps of six passes make the 18 in the risk-parity work limit of the search; change them
// together.
constexpr int kPassesPerStep = 6;

double sum_from_negative_zero(std::span<const double> x) {
  double s = -0.0;
  for (double v : x) s += v;
  return s;
}

std::vector<double> inverse_vol(std::span<const RowStats> m) {
  std::vector<double> raw(m.size());
  // The floor keeps a flat row from dividing by zero. Volatilities 0.01 and 0.02 give 100 and 50,
  // a flat row 1e9, which the cap then holds back.
  for (std::size_t i = 0; i < m.size(); ++i) raw[i] = 1.0 / std::max(m[i].vol, kFloor);
  return raw;
}

std::vector<double> inverse_drawdown(std::span<const RowStats> m) {
  std::vector<double> raw(m.size());
  for (std::size_t i = 0; i < m.size(); ++i) raw[i] = 1.0 / std::max(m[i].drawdown, kFloor);
  return raw;
}

bool any_positive(std::span<const double> x) {
  return std::any_of(x.begin(), x.end(), [](double v) { return v > 0.0; });
}

// A greedy search: a transfer that improves the objective is kept at once and the next pair is
// tried from there.
std::vector<double> risk_parity(std::span<const RowStats> m, std::span<const double> cov) {
  const std::size_t k = m.size();
  std::vector<double> w = normalize_capped_weights(inverse_vol(m));
  if (cov.empty()) return w;  // rows of at most one value
  // May be −inf for a vanishing variance; then the first trial with a finite score wins.
  double best = risk_parity_objective(w, cov, k);
  std::vector<double> trial(k);
  for (double step : kTransferSteps) {
    for (int pass = 0; pass < kPassesPerStep; ++pass) {
      bool improved = false;
      for (std::size_t a = 0; a < k; ++a) {
        for (std::size_t b = 0; b < k; ++b) {
          if (b == a) continue;
          // Limited by what a holds and by b's room under the cap, so weights stay within 0 and
          // 0.6 and their sum is kept. With w[a] = 0.3, w[b] = 0.55 and a step of 0.1, the move is
          // 0.05.
          double move = std::min(w[a], step);
          move = std::min(move, std::max(kWeightCap - w[b], 0.0));
          if (move <= kMinTransfer) continue;
          // Copied afresh for each trial, since a rejected trial or the swap leaves other weights
          // behind.
          std::copy(w.begin(), w.end(), trial.begin());
          trial[a] = w[a] - move;
          trial[b] = move + w[b];
          const double score = risk_parity_objective(trial, cov, k);
          if (score > best + kMinImprovement) {
            w.swap(trial);
            best = score;
            improved = true;
          }
        }
      }
      // A pass without gain has tried the pairs on unchanged weights, so another at this step
      // would repeat it.
      if (!improved) break;
    }
  }
  return normalize_capped_weights(w);
}

}  // namespace

double sample_std(std::span<const double> x) {
  if (x.size() < 2) return 0.0;
  const double n = static_cast<double>(x.size());
  const double m = sum_from_negative_zero(x) / n;
  double sq = -0.0;
  for (double v : x) sq += (v - m) * (v - m);
  return std::sqrt(sq / (n - 1.0));
}

double pearson_corr(std::span<const double> x, std::span<const double> y) {
  const std::size_t m = std::min(x.size(), y.size());
  if (m <= 1) return 0.0;
  x = x.first(m);
  y = y.first(m);
  const double mx = sum_from_negative_zero(x) / static_cast<double>(m);
  const double my = sum_from_negative_zero(y) / static_cast<double>(m);
  double sxy = 0.0, sxx = 0.0, syy = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    const double dx = x[i] - mx, dy = y[i] - my;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  // A flat row would divide by zero or turn rounding noise into a correlation.
  if (sxx <= kFlatSumOfSquares || syy <= kFlatSumOfSquares) return 0.0;
  const double r = sxy / std::sqrt(syy * sxx);
  // Rounding can carry r slightly past ±1.
  return std::min(std::max(r, -1.0), 1.0);
}

double member_max_drawdown(std::span<const double> row) {
  double e = 1.0, peak = 1.0, worst = 0.0;
  const auto visit = [&] {
    peak = std::max(peak, e);
    if (const auto fall = drawdown_fraction(peak, e)) worst = std::max(worst, *fall);
  };
  // Visits the start value too, so a first-day loss is measured from 1.
  visit();
  for (double r : row) {
    e = e * (r + 1.0);
    visit();
  }
  // The same trip through percent that evaluate makes with its own drawdown; it can alter the last
  // bit.
  return worst * 100.0 / 100.0;
}

// A member contributes its weight times its row of cov · w, and the contributions add up to the
// portfolio variance v. Equal contributions score 0, the best value. Contributions 1 and 3 have v
// = 4 and a target of 2, hence −2 / 16 = −0.125.
double risk_parity_objective(std::span<const double> w, std::span<const double> cov,
                             std::size_t k) {
  double v = -0.0;
  // The contributions are kept to score their spread once v is known.
  double contributions[128];
  // Used above 128 members; below that the stack array spares an allocation in the search's
  // innermost call.
  std::vector<double> spill;
  double* c = contributions;
  if (k > std::size(contributions)) {
    spill.resize(k);
    c = spill.data();
  }
  for (std::size_t i = 0; i < k; ++i) {
    double p = 0.0;
    const double* row = cov.data() + i * k;
    for (std::size_t j = 0; j < k; ++j) p = row[j] * w[j] + p;
    c[i] = w[i] * p;
    v += c[i];
  }
  // Written as a negation so that a NaN variance is caught too.
  if (!(v > kMinVariance) || !std::isfinite(v)) return -std::numeric_limits<double>::infinity();
  const double target = v / static_cast<double>(k);
  double d = -0.0;
  for (std::size_t i = 0; i < k; ++i) d += (c[i] - target) * (c[i] - target);
  return -d / (v * v);
}

// Shares out what remains in rounds, fixing members over the cap. Raw {8, 1, 1} gives 0.8, 0.1,
// 0.1; the first is held at 0.6 and the other 0.4 is split into 0.2 and 0.2.
std::vector<double> normalize_capped_weights(std::span<const double> raw) {
  const std::size_t n = raw.size();
  if (n <= 1) return std::vector<double>(n, 1.0);
  // A cap below 1/n could not add up to 1; from two members on, 0.6 is the larger.
  const double cap = std::min(std::max(1.0 / static_cast<double>(n), kWeightCap), 1.0);
  std::vector<double> r(n);
  for (std::size_t i = 0; i < n; ++i) r[i] = std::isfinite(raw[i]) && raw[i] > 0.0 ? raw[i] : 0.0;
  if (const double s = sum_from_negative_zero(r); !(std::isfinite(s) && s > 0.0)) {
    std::fill(r.begin(), r.end(), 1.0);
  }
  std::vector<double> out(n, 0.0), share(n, 0.0);
  std::vector<bool> active(n, true);
  double remaining = 1.0;
  for (std::size_t round = 0;; ++round) {
    std::size_t count = 0;
    double u = -0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!active[i]) continue;
      ++count;
      u += r[i];
    }
    if (count == 0) break;
    // The members left may all have raw weight 0: {5, 0} caps the first at 0.6 and the second
    // receives the remaining 0.4 by equal split.
    const bool proportional = std::isfinite(u) && u > 0.0;
    bool over = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!active[i]) continue;
      share[i] = proportional ? r[i] * remaining / u : remaining / static_cast<double>(count);
      over = over || share[i] > cap + kCapTolerance;
    }
    if (!over) {
      for (std::size_t i = 0; i < n; ++i) {
        if (active[i]) out[i] = share[i];
      }
      break;
    }
    // Capping waits until all shares of the round are known, as they rest on the same remainder
    // and sum.
    std::size_t capped = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (active[i] && share[i] > cap + kCapTolerance) {
        out[i] = cap;
        active[i] = false;
        ++capped;
      }
    }
    if (round >= n) break;
    remaining = std::max(remaining - static_cast<double>(capped) * cap, 0.0);
  }
  // Settles the rounding left over: a shortfall fills members with room in index order, a surplus
  // is taken from the largest weights first and never below 0.
  double excess = 1.0 - sum_from_negative_zero(out);
  if (excess > kAdjustTolerance) {
    for (std::size_t i = 0; i < n && excess > kAdjustTolerance; ++i) {
      const double room = cap - out[i];
      if (room <= 0.0) continue;
      const double add = std::min(room, excess);
      out[i] += add;
      excess -= add;
    }
  } else if (excess < -kAdjustTolerance) {
    excess = -excess;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&out](std::size_t a, std::size_t b) { return out[a] > out[b]; });
    for (std::size_t i : order) {
      if (excess <= kAdjustTolerance) break;
      const double take = std::min(excess, out[i]);
      out[i] -= take;
      excess -= take;
    }
  }
  return out;
}

RowStats row_stats(std::span<const double> row) {
  RowStats s;
  s.vol = sample_std(row);
  if (!row.empty()) {
    s.mean = sum_from_negative_zero(row) / static_cast<double>(row.size());
    if (std::isnan(s.mean)) s.mean = 0.0;
  }
  s.drawdown = member_max_drawdown(row);
  double product = 1.0;
  for (double r : row) product = product * (1.0 + r);
  // fmax returns its other argument when one is NaN, so an undefined product counts as no growth.
  // Returns 0.1 and −0.05 give 1.1 × 0.95 − 1 = 0.045.
  s.growth = row.empty() ? 0.0 : std::fmax(product - 1.0, 0.0);
  return s;
}

std::vector<double> member_weights(std::string_view method, std::span<const RowStats> m,
                                   std::span<const double> cov) {
  const std::size_t k = m.size();
  if (method == "inverse_vol") return normalize_capped_weights(inverse_vol(m));
  if (method == "min_drawdown") return normalize_capped_weights(inverse_drawdown(m));
  if (method == "max_sharpe") {
    std::vector<double> s(k);
    for (std::size_t i = 0; i < k; ++i)
      s[i] = std::max(m[i].mean, 0.0) / std::max(m[i].vol, kFloor);
    // Members with a mean of 0 or less get raw weight 0. When that leaves nobody, volatility alone
    // decides.
    return normalize_capped_weights(any_positive(s) ? s : inverse_vol(m));
  }
  if (method == "return_drawdown") {
    std::vector<double> raw(k);
    for (std::size_t i = 0; i < k; ++i) raw[i] = m[i].growth / std::max(m[i].drawdown, kFloor);
    // Without a single growing member the drawdowns decide.
    return normalize_capped_weights(any_positive(raw) ? raw : inverse_drawdown(m));
  }
  if (method == "risk_parity") return risk_parity(m, cov);
  // Reached by "equal" and by any name not handled above.
  return normalize_capped_weights(std::vector<double>(k, 1.0));
}

}  // namespace kovra::compute::portfolio_master
