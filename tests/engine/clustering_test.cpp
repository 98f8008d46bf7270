// Trade clustering: splits obvious by construction, the scaling, refused settings and a real
// export.
#include "analysis/clustering.hpp"

#include <gtest/gtest.h>

#include <random>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using analysis::FeatureMatrix;
using testing::json;

// Two tight groups around (0, 0) and (10, 10), three points each, and one point far off.
FeatureMatrix two_groups_and_an_outlier() {
  return {7, 2, {0, 0, 0.1, 0, 0, 0.1, 10, 10, 10.1, 10, 10, 10.1, 50, -50}};
}

TEST(Clustering, SplitsObviousGroups) {
  const FeatureMatrix m = two_groups_and_an_outlier();
  const auto k = analysis::kmeans({6, 2, {m.values.begin(), m.values.begin() + 12}}, 2, 42);
  ASSERT_EQ(k.labels.size(), 6u);
  EXPECT_TRUE(k.converged);
  EXPECT_EQ(k.labels[0], k.labels[1]);
  EXPECT_EQ(k.labels[1], k.labels[2]);
  EXPECT_EQ(k.labels[3], k.labels[4]);
  EXPECT_NE(k.labels[0], k.labels[3]);
  // Each group's squared distances to its mean: 2 x (0.1^2 x 2/3 + 0.1^2 / 3 ... ) summed.
  EXPECT_NEAR(k.inertia, 2 * (4.0 / 3.0) * 0.01, 1e-12);

  const auto d = analysis::dbscan(m, 0.5, 3);
  EXPECT_EQ(d, (std::vector<int>{0, 0, 0, 1, 1, 1, analysis::kNoise}));
  // Too few neighbours everywhere: every point is noise.
  EXPECT_EQ(analysis::dbscan(m, 0.05, 2), std::vector<int>(7, analysis::kNoise));
  EXPECT_TRUE(analysis::kmeans(m, 8, 42).labels.empty());  // more groups than points
}

// Lloyd's algorithm as written in the textbook, from the same k-means++ seeds: every point
// scanned against every centre at every pass, sums in point order.
analysis::KMeansResult plain_lloyd(const FeatureMatrix& m, std::vector<std::vector<double>> c,
                                   int max_iterations) {
  analysis::KMeansResult out;
  out.labels.assign(m.rows, -1);
  auto dist = [&](std::size_t r, const std::vector<double>& centre) {
    double s = 0.0;
    for (std::size_t d = 0; d < m.dims; ++d)
      s += (m.at(r, d) - centre[d]) * (m.at(r, d) - centre[d]);
    return s;
  };
  for (out.iterations = 1; out.iterations <= max_iterations; ++out.iterations) {
    bool changed = false;
    for (std::size_t r = 0; r < m.rows; ++r) {
      int best = 0;
      for (std::size_t k = 1; k < c.size(); ++k)
        if (dist(r, c[k]) < dist(r, c[std::size_t(best)])) best = int(k);
      if (out.labels[r] != best) out.labels[r] = best, changed = true;
    }
    if (!changed) {
      out.converged = true;
      break;
    }
    std::vector<std::vector<double>> sums(c.size(), std::vector<double>(m.dims, 0.0));
    std::vector<std::size_t> counts(c.size(), 0);
    for (std::size_t r = 0; r < m.rows; ++r) {
      ++counts[std::size_t(out.labels[r])];
      for (std::size_t d = 0; d < m.dims; ++d) sums[std::size_t(out.labels[r])][d] += m.at(r, d);
    }
    for (std::size_t k = 0; k < c.size(); ++k)
      if (counts[k] > 0)
        for (std::size_t d = 0; d < m.dims; ++d) c[k][d] = sums[k][d] / double(counts[k]);
  }
  out.iterations = std::min(out.iterations, max_iterations);
  for (std::size_t r = 0; r < m.rows; ++r) out.inertia += dist(r, c[std::size_t(out.labels[r])]);
  out.centers = std::move(c);
  return out;
}

// The bounded passes skip points and run in blocks on the pool; labels, centres, inertia and the
// pass count must be those of the plain algorithm to the last bit. The sets span several blocks
// and hold exact ties (repeated points, a feature of few values) and overlapping groups.
TEST(Clustering, BoundedPassesMatchThePlainAlgorithm) {
  struct Case {
    std::size_t rows, k;
    int max_iterations;
  };
  for (const Case& c :
       {Case{30000, 5, 100}, Case{20011, 7, 3}, Case{5000, 2, 100}, Case{40000, 12, 100}}) {
    std::mt19937_64 rng(c.rows);
    std::normal_distribution<double> noise(0.0, 1.0);
    FeatureMatrix m{c.rows, 4, {}};
    for (std::size_t r = 0; r < c.rows; ++r) {
      const double group = double(r % 3) * 1.5;
      m.values.push_back(group + noise(rng));
      m.values.push_back(r % 5 == 0 ? 0.0 : noise(rng) - group);
      m.values.push_back(double(r % 4));  // few values: many exact ties
      m.values.push_back(r % 97 == 0 ? 3.0 : noise(rng) * 0.1);
    }
    const analysis::KMeansResult fast = analysis::kmeans(m, c.k, 42, c.max_iterations);
    // The same seeds: a run stopped before its first move still holds them.
    const analysis::KMeansResult seeds = analysis::kmeans(m, c.k, 42, 0);
    const analysis::KMeansResult plain = plain_lloyd(m, seeds.centers, c.max_iterations);
    EXPECT_EQ(fast.labels, plain.labels) << c.rows;
    EXPECT_EQ(fast.centers, plain.centers) << c.rows;
    EXPECT_EQ(fast.inertia, plain.inertia) << c.rows;
    EXPECT_EQ(fast.iterations, plain.iterations) << c.rows;
    EXPECT_EQ(fast.converged, plain.converged) << c.rows;
  }
}

TEST(Clustering, ZScoreScalingLeavesAConstantFeatureOut) {
  const FeatureMatrix m{4, 2, {1, 5, 2, 5, 3, 5, 4, 5}};
  const auto s = analysis::z_score_scaling(m);
  EXPECT_DOUBLE_EQ(s.mean[0], 2.5);
  EXPECT_DOUBLE_EQ(s.scale[0], std::sqrt(1.25));
  EXPECT_EQ(s.scale[1], 0.0);
  const FeatureMatrix z = analysis::scaled(m, s);
  EXPECT_NEAR(z.at(0, 0), -1.5 / std::sqrt(1.25), 1e-12);
  EXPECT_EQ(z.at(3, 1), 0.0);
}

class ClusterMethods : public testing::EngineFixture {};

TEST_F(ClusterMethods, GroupTradesOfTwoKinds) {
  importers::ImportedReport r;
  r.source_type = "mt4_html";
  const std::int64_t start = 1705276800;
  for (int i = 0; i < 20; ++i) {
    const bool quick_win = i % 2 == 0;
    const auto open = start + i * 86400 + 9 * 3600;
    r.trades.push_back(trade(std::to_string(i + 1), "EURUSD", quick_win ? "buy" : "sell", open,
                             open + (quick_win ? 600 : 36000), quick_win ? 50.0 + i : -80.0 - i));
  }
  const std::string id = (*store(r, "kinds"))["account_id"];
  const json k = ok("cluster.kmeans", {{"account_id", id}, {"n_clusters", 2}});
  ASSERT_EQ(k["available"], true) << k.dump();
  ASSERT_EQ(k["clusters"].size(), 2u);
  for (const auto& c : k["clusters"]) {
    EXPECT_EQ(c["size"], 10);
    EXPECT_TRUE(c["win_rate"] == 100.0 || c["win_rate"] == 0.0) << c.dump();
  }
  EXPECT_EQ(k["scaling"]["method"], "z_score");

  const json d = ok("cluster.dbscan", {{"account_id", id}, {"eps", 1.0}, {"min_samples", 3}});
  ASSERT_EQ(d["available"], true) << d.dump();
  EXPECT_EQ(d["n_clusters"], 2);
  EXPECT_EQ(d["noise_count"], 0);

  EXPECT_EQ(ok("cluster.kmeans", {{"account_id", id}, {"n_clusters", 21}})["unavailable_reason"],
            "fewer_trades_than_clusters");
  const std::string empty = ok("accounts.create", {{"name", "Empty"}})["id"];
  EXPECT_EQ(ok("cluster.kmeans", {{"account_id", empty}, {"n_clusters", 2}})["unavailable_reason"],
            "trade_data_required");
  EXPECT_EQ(call("cluster.kmeans", {{"account_id", "none"}, {"n_clusters", 2}}).error().code,
            "NOT_FOUND");
  const std::vector<std::pair<const char*, json>> refused = {
      {"cluster.kmeans", {{"n_clusters", 0}}},
      {"cluster.kmeans", {{"n_clusters", 51}}},
      {"cluster.dbscan", {{"eps", 0.0}}},
      {"cluster.dbscan", {{"min_samples", 0}}},
  };
  for (const auto& [method, p] : refused) {
    const auto got = call(method, p);
    ASSERT_FALSE(got.has_value()) << method << p.dump();
    EXPECT_EQ(got.error().code, "RPC.INVALID_PARAMS");
  }
}

TEST_F(ClusterMethods, EveryTradeOfARealExportFallsInOneGroup) {
  const std::string file = KOVRA_REAL_FIXTURES "/mt4_html/rawtrading-gbk-small-pending.html";
  const std::string id = ok("imports.run", {{"file_path", file}})["account_id"];
  const json k = ok("cluster.kmeans", {{"account_id", id}, {"n_clusters", 3}});
  ASSERT_EQ(k["available"], true) << k.dump();
  std::int64_t total = 0;
  for (const auto& c : k["clusters"]) total += c["size"].get<std::int64_t>();
  EXPECT_EQ(total, k["trade_count"]);
  const json d = ok("cluster.dbscan", {{"account_id", id}});
  std::int64_t members = d["noise_count"];
  for (const auto& c : d["clusters"]) members += c["size"].get<std::int64_t>();
  EXPECT_EQ(members, d["sample_size"]);
}

}  // namespace
}  // namespace kovra::engine
