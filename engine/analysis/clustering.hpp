// Grouping trades by their features: z-score scaling, k-means (k-means++ seeding, Lloyd's
// iterations) and DBSCAN (density-based, Euclidean distance in the scaled space).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kovra::engine::analysis {

// Row-major points: `rows` points of `dims` features each.
struct FeatureMatrix {
  std::size_t rows = 0, dims = 0;
  std::vector<double> values;
  double at(std::size_t r, std::size_t d) const { return values[r * dims + d]; }
};

// Scales each feature to mean 0 and (population) standard deviation 1; a feature that does not
// vary becomes 0 everywhere, so that it weighs nothing in the distances.
struct Scaling {
  std::vector<double> mean, scale;  // scale 0 where the feature does not vary
};
Scaling z_score_scaling(const FeatureMatrix& m);
FeatureMatrix scaled(const FeatureMatrix& m, const Scaling& s);

struct KMeansResult {
  std::vector<int> labels;                   // 0 .. k-1 per point
  std::vector<std::vector<double>> centers;  // in the scaled space
  double inertia = 0.0;                      // sum of squared distances to the centers
  int iterations = 0;
  bool converged = false;
};
// The work bound of k-means: at most this many assignment passes, each linear in the points
// (k distances a point at most, and none for a point whose bounds show its centre unchanged),
// then one mean pass each; a run that has not settled by then reports converged = false.
inline constexpr int kKMeansMaxIterations = 100;

// Lloyd's algorithm from k-means++ seeds drawn with `seed`; needs 1 <= k <= rows. With no pass
// allowed the centres are the seeds and no point is labelled.
KMeansResult kmeans(const FeatureMatrix& m, std::size_t k, std::uint64_t seed,
                    int max_iterations = kKMeansMaxIterations);

inline constexpr int kNoise = -1;
// DBSCAN: a point with at least `min_samples` points (itself included) within `eps` is a core
// point; clusters are the core points reachable from one another and the points within `eps` of
// them; every other point is noise (kNoise). Clusters are numbered in order of their first point.
std::vector<int> dbscan(const FeatureMatrix& m, double eps, std::size_t min_samples);

}  // namespace kovra::engine::analysis
