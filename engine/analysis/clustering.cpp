#include "analysis/clustering.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace kovra::engine::analysis {

namespace {

double squared_distance(const double* a, const double* b, std::size_t dims) {
  double s = 0.0;
  for (std::size_t d = 0; d < dims; ++d) s += (a[d] - b[d]) * (a[d] - b[d]);
  return s;
}

const double* row(const FeatureMatrix& m, std::size_t r) { return m.values.data() + r * m.dims; }

// k-means++: the first center uniformly, each next one with probability proportional to the
// squared distance to the nearest center chosen so far.
std::vector<std::vector<double>> seed_centers(const FeatureMatrix& m, std::size_t k,
                                              std::mt19937_64& rng) {
  std::vector<std::vector<double>> centers;
  std::uniform_int_distribution<std::size_t> pick(0, m.rows - 1);
  const double* first = row(m, pick(rng));
  centers.emplace_back(first, first + m.dims);
  std::vector<double> nearest(m.rows, std::numeric_limits<double>::infinity());
  while (centers.size() < k) {
    double total = 0.0;
    for (std::size_t r = 0; r < m.rows; ++r) {
      nearest[r] = std::min(nearest[r], squared_distance(row(m, r), centers.back().data(), m.dims));
      total += nearest[r];
    }
    std::size_t chosen = 0;
    if (total > 0.0) {
      double target = std::uniform_real_distribution<double>(0.0, total)(rng);
      for (chosen = 0; chosen + 1 < m.rows; ++chosen) {
        target -= nearest[chosen];
        if (target < 0.0) break;
      }
    } else {
      chosen = pick(rng);  // every point sits on a center already: any point will do
    }
    const double* c = row(m, chosen);
    centers.emplace_back(c, c + m.dims);
  }
  return centers;
}

}  // namespace

Scaling z_score_scaling(const FeatureMatrix& m) {
  Scaling s{std::vector<double>(m.dims, 0.0), std::vector<double>(m.dims, 0.0)};
  if (m.rows == 0) return s;
  for (std::size_t d = 0; d < m.dims; ++d) {
    double mean = 0.0;
    for (std::size_t r = 0; r < m.rows; ++r) mean += (m.at(r, d) - mean) / double(r + 1);
    double ss = 0.0;
    for (std::size_t r = 0; r < m.rows; ++r) ss += (m.at(r, d) - mean) * (m.at(r, d) - mean);
    const double sd = std::sqrt(ss / double(m.rows));
    s.mean[d] = mean;
    s.scale[d] = sd > 1e-12 * std::max(1.0, std::fabs(mean)) ? sd : 0.0;
  }
  return s;
}

FeatureMatrix scaled(const FeatureMatrix& m, const Scaling& s) {
  FeatureMatrix out{m.rows, m.dims, std::vector<double>(m.values.size(), 0.0)};
  for (std::size_t r = 0; r < m.rows; ++r)
    for (std::size_t d = 0; d < m.dims; ++d)
      if (s.scale[d] > 0.0) out.values[r * m.dims + d] = (m.at(r, d) - s.mean[d]) / s.scale[d];
  return out;
}

KMeansResult kmeans(const FeatureMatrix& m, std::size_t k, std::uint64_t seed, int max_iterations) {
  KMeansResult out;
  if (k == 0 || k > m.rows) return out;
  std::mt19937_64 rng(seed);
  out.centers = seed_centers(m, k, rng);
  out.labels.assign(m.rows, -1);
  std::vector<double> sums(k * m.dims);
  std::vector<std::size_t> counts(k);
  for (out.iterations = 1; out.iterations <= max_iterations; ++out.iterations) {
    bool changed = false;
    for (std::size_t r = 0; r < m.rows; ++r) {
      int best = 0;
      double best_d = std::numeric_limits<double>::infinity();
      for (std::size_t c = 0; c < k; ++c) {
        const double d = squared_distance(row(m, r), out.centers[c].data(), m.dims);
        if (d < best_d) best_d = d, best = int(c);
      }
      if (out.labels[r] != best) out.labels[r] = best, changed = true;
    }
    if (!changed) {
      out.converged = true;
      break;
    }
    std::fill(sums.begin(), sums.end(), 0.0);
    std::fill(counts.begin(), counts.end(), 0);
    for (std::size_t r = 0; r < m.rows; ++r) {
      const auto c = std::size_t(out.labels[r]);
      ++counts[c];
      for (std::size_t d = 0; d < m.dims; ++d) sums[c * m.dims + d] += m.at(r, d);
    }
    // A center left without points keeps its place.
    for (std::size_t c = 0; c < k; ++c)
      if (counts[c] > 0)
        for (std::size_t d = 0; d < m.dims; ++d)
          out.centers[c][d] = sums[c * m.dims + d] / double(counts[c]);
  }
  out.iterations = std::min(out.iterations, max_iterations);
  out.inertia = 0.0;
  for (std::size_t r = 0; r < m.rows; ++r)
    out.inertia +=
        squared_distance(row(m, r), out.centers[std::size_t(out.labels[r])].data(), m.dims);
  return out;
}

std::vector<int> dbscan(const FeatureMatrix& m, double eps, std::size_t min_samples) {
  constexpr int kUnseen = -2;
  std::vector<int> labels(m.rows, kUnseen);
  const double eps2 = eps * eps;
  auto neighbours = [&](std::size_t p) {
    std::vector<std::size_t> out;
    for (std::size_t q = 0; q < m.rows; ++q)
      if (squared_distance(row(m, p), row(m, q), m.dims) <= eps2) out.push_back(q);
    return out;
  };
  // Each point enters a cluster's frontier at most once, so the work stays one neighbour scan
  // per point.
  std::vector<char> queued(m.rows, 0);
  int cluster = 0;
  for (std::size_t p = 0; p < m.rows; ++p) {
    if (labels[p] != kUnseen) continue;
    const std::vector<std::size_t> around = neighbours(p);
    if (around.size() < min_samples) {
      labels[p] = kNoise;
      continue;
    }
    labels[p] = cluster;
    std::vector<std::size_t> frontier;
    auto enqueue = [&](const std::vector<std::size_t>& points) {
      for (std::size_t q : points) {
        if (queued[q] || (labels[q] != kUnseen && labels[q] != kNoise)) continue;
        queued[q] = 1;
        frontier.push_back(q);
      }
    };
    enqueue(around);
    for (std::size_t i = 0; i < frontier.size(); ++i) {
      const std::size_t q = frontier[i];
      const bool unseen = labels[q] == kUnseen;
      labels[q] = cluster;  // a noise point reached here is a border point
      if (!unseen) continue;
      const std::vector<std::size_t> more = neighbours(q);
      if (more.size() >= min_samples) enqueue(more);
    }
    for (std::size_t q : frontier) queued[q] = 0;
    ++cluster;
  }
  return labels;
}

}  // namespace kovra::engine::analysis
