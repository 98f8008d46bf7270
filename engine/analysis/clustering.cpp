// Grouping trades by their features: z-score scaling, k-means (k-means++ seeding, Lloyd's
// iterations) and DBSCAN (density-based, Euclidean distance in the scaled space).
#include "analysis/clustering.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <kovra/huge_pages.hpp>
#include <kovra/parallel.hpp>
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

// The assignment and mean passes run on the pool in blocks of rows; each block writes only its
// own rows, so the result does not depend on the threads.
constexpr std::size_t kRowsPerBlock = 8192;

template <class Fn>
void for_row_blocks(std::size_t rows, Fn&& fn) {
  const std::size_t blocks = (rows + kRowsPerBlock - 1) / kRowsPerBlock;
  compute::compute_pool().execute([&] {
    tbb::parallel_for(std::size_t{0}, blocks, [&](std::size_t b) {
      fn(b * kRowsPerBlock, std::min(rows, (b + 1) * kRowsPerBlock));
    });
  });
}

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
    for_row_blocks(m.rows, [&](std::size_t begin, std::size_t end) {
      for (std::size_t r = begin; r < end; ++r)
        nearest[r] =
            std::min(nearest[r], squared_distance(row(m, r), centers.back().data(), m.dims));
    });
    double total = 0.0;
    for (double d : nearest) total += d;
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

const double* centre(const std::vector<double>& centers, int c, std::size_t dims) {
  return centers.data() + std::size_t(c) * dims;
}

// Bounds are widened by this share before a point is judged to keep its centre, far above the
// rounding of a distance, so that a point skipped is one whose nearest centre no rounding could
// change: the labels are those of a full scan.
constexpr double kBoundSlack = 1e-9;

// The scaled features are of order 1, so the slack is taken both relative and absolute.
bool keeps_centre(double upper, double bound) {
  return upper + kBoundSlack * (1.0 + upper) < bound;
}

// Lloyd's assignment step with Hamerly's bounds: `upper` bounds the distance of each point to its
// centre and `lower` its distance to any other, both kept across iterations by how far the
// centres `moved`; a point whose bounds show its centre is still the nearest is not scanned. A
// scanned point takes the first centre at the smallest squared distance, as a plain scan does.
// True when some label changed.
bool assign_nearest(const FeatureMatrix& m, const std::vector<double>& centers, std::size_t k,
                    bool first, const std::vector<double>& moved, std::vector<int>& labels,
                    std::vector<double>& upper, std::vector<double>& lower) {
  const std::size_t dims = m.dims;
  // Half the distance from each centre to its nearest other centre: a point closer than that to
  // its centre is nearer to it than to any other.
  std::vector<double> half_gap(k, std::numeric_limits<double>::infinity());
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = 0; b < k; ++b)
      if (a != b)
        half_gap[a] = std::min(
            half_gap[a], 0.5 * std::sqrt(squared_distance(centre(centers, int(a), dims),
                                                          centre(centers, int(b), dims), dims)));
  // The largest move of any centre, and the largest of the others for the centre that made it.
  std::size_t fastest = 0;
  for (std::size_t c = 1; c < k; ++c)
    if (moved[c] > moved[fastest]) fastest = c;
  double runner_up = 0.0;
  for (std::size_t c = 0; c < k; ++c)
    if (c != fastest) runner_up = std::max(runner_up, moved[c]);
  std::atomic<bool> changed = false;
  for_row_blocks(m.rows, [&](std::size_t begin, std::size_t end) {
    bool block_changed = false;
    for (std::size_t r = begin; r < end; ++r) {
      const double* p = row(m, r);
      if (!first) {
        const auto a = std::size_t(labels[r]);
        upper[r] += moved[a] * (1.0 + kBoundSlack);
        lower[r] -= (a == fastest ? runner_up : moved[fastest]) * (1.0 + kBoundSlack);
        const double bound = std::max(half_gap[a], lower[r]);
        if (keeps_centre(upper[r], bound)) continue;
        upper[r] = std::sqrt(squared_distance(p, centre(centers, int(a), dims), dims));
        if (keeps_centre(upper[r], bound)) continue;
      }
      int best = 0;
      double best_d = std::numeric_limits<double>::infinity();
      double second_d = std::numeric_limits<double>::infinity();
      for (std::size_t c = 0; c < k; ++c) {
        const double d = squared_distance(p, centre(centers, int(c), dims), dims);
        if (d < best_d) {
          second_d = best_d;
          best_d = d, best = int(c);
        } else if (d < second_d) {
          second_d = d;
        }
      }
      upper[r] = std::sqrt(best_d);
      lower[r] = std::sqrt(second_d);
      if (labels[r] != best) labels[r] = best, block_changed = true;
    }
    if (block_changed) changed.store(true, std::memory_order_relaxed);
  });
  return changed.load();
}

// Each centre moved to the mean of its points; a centre left without points keeps its place.
// One pass in point order: the sums add their points in that order, and the pass is bound by
// reading the points, which one thread does as fast as several reading them once each.
void move_to_means(const FeatureMatrix& m, const std::vector<int>& labels, std::size_t k,
                   std::vector<double>& centers) {
  const std::size_t dims = m.dims;
  std::vector<double> sums(k * dims, 0.0);
  std::vector<std::size_t> counts(k, 0);
  for (std::size_t r = 0; r < m.rows; ++r) {
    const auto c = std::size_t(labels[r]);
    ++counts[c];
    for (std::size_t d = 0; d < dims; ++d) sums[c * dims + d] += m.values[r * dims + d];
  }
  for (std::size_t c = 0; c < k; ++c)
    if (counts[c] > 0)
      for (std::size_t d = 0; d < dims; ++d)
        centers[c * dims + d] = sums[c * dims + d] / double(counts[c]);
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
  // As large as the matrix it scales, and as fresh on every call: on huge pages.
  FeatureMatrix out{m.rows, m.dims, compute::reserved_on_huge_pages<double>(m.values.size())};
  out.values.resize(m.values.size(), 0.0);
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
  std::vector<double> centers(k * m.dims);
  for (std::size_t c = 0; c < k; ++c)
    std::copy(out.centers[c].begin(), out.centers[c].end(), centers.begin() + c * m.dims);
  std::vector<double> previous(centers.size());
  out.labels.assign(m.rows, -1);
  std::vector<double> upper(m.rows, 0.0), lower(m.rows, 0.0);
  std::vector<double> moved(k, 0.0);
  bool first = true;
  for (out.iterations = 1; out.iterations <= max_iterations; ++out.iterations) {
    const bool changed = assign_nearest(m, centers, k, first, moved, out.labels, upper, lower);
    first = false;
    if (!changed) {
      out.converged = true;
      break;
    }
    previous = centers;
    move_to_means(m, out.labels, k, centers);
    for (std::size_t c = 0; c < k; ++c)
      moved[c] = std::sqrt(
          squared_distance(previous.data() + c * m.dims, centers.data() + c * m.dims, m.dims));
  }
  out.iterations = std::min(out.iterations, max_iterations);
  for (std::size_t c = 0; c < k; ++c)
    out.centers[c].assign(centers.begin() + c * m.dims, centers.begin() + (c + 1) * m.dims);
  // Summed in point order, as the definition reads.
  std::vector<double> distance(m.rows);
  for_row_blocks(m.rows, [&](std::size_t begin, std::size_t end) {
    for (std::size_t r = begin; r < end; ++r)
      distance[r] =
          out.labels[r] < 0
              ? 0.0
              : squared_distance(row(m, r), centre(centers, out.labels[r], m.dims), m.dims);
  });
  out.inertia = 0.0;
  for (double d : distance) out.inertia += d;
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
