// The "cluster.*" methods: k-means and DBSCAN over the selection's trade features.
#include <algorithm>
#include <cmath>
#include <kovra/huge_pages.hpp>

#include "analysis/analysis_rows.hpp"
#include "analysis/clustering.hpp"
#include "common/params.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

namespace {

using analysis::FeatureMatrix;

// The features a trade is grouped by, in the units shown for the cluster centres.
constexpr const char* kFeatures[] = {"profit_net", "duration_hours", "lots", "open_hour_utc",
                                     "is_sell"};
constexpr std::size_t kDims = std::size(kFeatures);
constexpr std::size_t kMaxClusters = 50;
// DBSCAN compares every pair of points: longer histories are thinned to this many evenly spaced
// trades so that a call stays within its time-out.
constexpr std::size_t kDbscanPoints = 5000;
constexpr std::uint64_t kSeed = 42;

FeatureMatrix trade_features(const store::TradeFrame& f, std::size_t stride) {
  FeatureMatrix m;
  m.dims = kDims;
  // Room for every row at once: a growing matrix of a long history would copy itself into fresh
  // memory (and its page faults) several times over. A million trades' matrix is larger than
  // the heap hands out from memory it keeps, so it is mapped afresh on every call: on huge pages
  // that costs a fault per 2 MiB rather than per 4 KiB.
  m.values = compute::reserved_on_huge_pages<double>((f.size() + stride - 1) / stride * kDims);
  for (std::size_t i = 0; i < f.size(); i += stride) {
    const double hours = double(f.close_time[i] - f.open_time[i]) / 3600.0;
    const auto day_seconds = ((f.open_time[i] % 86400) + 86400) % 86400;
    const double row[kDims] = {f.profit_net[i], std::max(0.0, hours), f.lots[i],
                               double(day_seconds / 3600), double(f.sell[i])};
    bool finite = true;
    for (double v : row) finite = finite && std::isfinite(v);
    if (!finite) continue;
    m.values.insert(m.values.end(), row, row + kDims);
    ++m.rows;
  }
  return m;
}

double round_to(double v, double unit) { return std::round(v / unit) * unit; }

Json scaling_json(const analysis::Scaling& s) {
  Json mean = Json::object(), sd = Json::object();
  for (std::size_t d = 0; d < kDims; ++d) {
    mean[kFeatures[d]] = s.mean[d];
    sd[kFeatures[d]] = s.scale[d];
  }
  return {{"method", "z_score"}, {"mean", mean}, {"std", sd}};
}

// Size, share, centre (mean of each feature in its own units) and results of each group.
Json cluster_summaries(const FeatureMatrix& m, const std::vector<int>& labels, int groups) {
  Json out = Json::array();
  for (int c = 0; c < groups; ++c) {
    std::size_t n = 0, wins = 0;
    std::vector<double> sums(kDims, 0.0);
    for (std::size_t r = 0; r < m.rows; ++r) {
      if (labels[r] != c) continue;
      ++n;
      if (m.at(r, 0) > 0.0) ++wins;
      for (std::size_t d = 0; d < kDims; ++d) sums[d] += m.at(r, d);
    }
    Json centre = Json::object();
    for (std::size_t d = 0; d < kDims; ++d)
      centre[kFeatures[d]] = n ? Json(sums[d] / double(n)) : Json();
    out.push_back({{"cluster", c},
                   {"size", n},
                   {"share", m.rows ? double(n) / double(m.rows) : 0.0},
                   {"centroid", centre},
                   {"net_profit", round_to(sums[0], 0.01)},
                   {"avg_profit", n ? Json(sums[0] / double(n)) : Json()},
                   {"win_rate", n ? Json(double(wins) / double(n) * 100.0) : Json()}});
  }
  return out;
}

Json unavailable(const char* reason, std::size_t trades) {
  return {{"available", false}, {"unavailable_reason", reason}, {"trade_count", trades}};
}

Result<std::size_t> cluster_count(const Json& p) {
  KOVRA_TRY(const auto k, methods::integer(p, "n_clusters", 5, 1, kMaxClusters));
  return std::size_t(k);
}

Result<Json> kmeans_of_selection(const analysis::AnalysisData& data, const std::size_t& k) {
  const FeatureMatrix m = trade_features(data.frame(), 1);
  if (m.rows == 0) return unavailable("trade_data_required", m.rows);
  if (m.rows < k) return unavailable("fewer_trades_than_clusters", m.rows);
  const analysis::Scaling s = analysis::z_score_scaling(m);
  const analysis::KMeansResult r = analysis::kmeans(analysis::scaled(m, s), k, kSeed);
  return Json{{"available", true},
              {"method", "kmeans"},
              {"algorithm", "k-means++ seeding, Lloyd iterations"},
              {"n_clusters", k},
              {"seed", kSeed},
              {"features", kFeatures},
              {"scaling", scaling_json(s)},
              {"trade_count", m.rows},
              {"inertia", r.inertia},
              {"iterations", r.iterations},
              {"converged", r.converged},
              {"clusters", cluster_summaries(m, r.labels, int(k))}};
}

struct DbscanSettings {
  double eps;
  std::size_t min_samples;
};

Result<DbscanSettings> dbscan_settings(const Json& p) {
  KOVRA_TRY(const double eps, methods::number(p, "eps", 0.5, 0.0, 1e6));
  if (eps <= 0.0) return invalid_params("eps must be greater than 0");
  KOVRA_TRY(const auto min_samples, methods::integer(p, "min_samples", 5, 1, 100000));
  return DbscanSettings{eps, std::size_t(min_samples)};
}

Result<Json> dbscan_of_selection(const analysis::AnalysisData& data, const DbscanSettings& s) {
  const store::TradeFrame& f = data.frame();
  const std::size_t stride =
      std::max<std::size_t>(1, (f.size() + kDbscanPoints - 1) / kDbscanPoints);
  const FeatureMatrix m = trade_features(f, stride);
  if (m.rows == 0) return unavailable("trade_data_required", m.rows);
  const analysis::Scaling scaling = analysis::z_score_scaling(m);
  const std::vector<int> labels =
      analysis::dbscan(analysis::scaled(m, scaling), s.eps, s.min_samples);
  const int groups = labels.empty() ? 0 : *std::max_element(labels.begin(), labels.end()) + 1;
  const auto noise = std::size_t(std::count(labels.begin(), labels.end(), analysis::kNoise));
  return Json{{"available", true},
              {"method", "dbscan"},
              {"eps", s.eps},
              {"min_samples", s.min_samples},
              {"features", kFeatures},
              {"scaling", scaling_json(scaling)},
              {"trade_count", f.size()},
              {"sampled", stride > 1},
              {"sample_size", m.rows},
              {"n_clusters", groups},
              {"noise_count", noise},
              {"noise_share", double(noise) / double(m.rows)},
              {"clusters", cluster_summaries(m, labels, groups)}};
}

}  // namespace

KOVRA_ANALYSIS_ROWS(cluster) {
  return {
      {"cluster.kmeans", methods::over_selection(cluster_count, kmeans_of_selection),
       capped_bench(R"({"n_clusters": 5})")},
      {"cluster.dbscan", methods::over_selection(dbscan_settings, dbscan_of_selection),
       capped_bench(R"({"eps": 0.5, "min_samples": 5})")},
  };
}

}  // namespace kovra::engine::analysis
