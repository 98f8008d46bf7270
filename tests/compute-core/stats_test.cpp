// The shared paired statistics against SciPy's pearsonr and linregress on committed series.
#include "kovra/stats.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace kovra::compute::stats {
namespace {

using Json = nlohmann::json;

Json load_reference() {
  std::ifstream in(std::string(KOVRA_COMPUTE_FIXTURES) + "/stats_reference.json");
  return Json::parse(in);
}

// Both sides sum in a different order, so agreement is to a few units in the last place of the
// result's magnitude.
void expect_close(double got, double want, const char* what, std::size_t n) {
  const double tol = 1e-12 * std::max(1.0, std::fabs(want));
  EXPECT_NEAR(got, want, tol) << what << " n=" << n;
}

TEST(Stats, AgreesWithScipyOnCommittedSeries) {
  const Json ref = load_reference();
  ASSERT_GE(ref["cases"].size(), 8u);
  for (const Json& c : ref["cases"]) {
    const auto x = c["x"].get<std::vector<double>>();
    const auto y = c["y"].get<std::vector<double>>();
    expect_close(mean(x), c["mean_x"], "mean", x.size());
    expect_close(stddev(x, 0), c["std_x_ddof0"], "std ddof 0", x.size());
    expect_close(stddev(x, 1), c["std_x_ddof1"], "std ddof 1", x.size());
    expect_close(pearson(x, y), c["pearson"], "pearson", x.size());
    const LinearFit fit = linear_regression(x, y);
    expect_close(fit.slope, c["slope"], "slope", x.size());
    // The intercept of the offset series is a difference of large terms: compare at their scale.
    const double scale = std::fabs(c["slope"].get<double>() * c["mean_x"].get<double>());
    EXPECT_NEAR(fit.intercept, c["intercept"].get<double>(),
                1e-12 * std::max({1.0, scale, std::fabs(c["intercept"].get<double>())}));
    expect_close(fit.r, c["r"], "r", x.size());
  }
}

TEST(Stats, DegenerateInputsGiveNaN) {
  const std::vector<double> one{1.0}, flat{2.0, 2.0, 2.0}, rising{1.0, 2.0, 3.0};
  EXPECT_TRUE(std::isnan(mean({})));
  EXPECT_TRUE(std::isnan(stddev(one, 1)));
  EXPECT_EQ(stddev(one, 0), 0.0);
  EXPECT_TRUE(std::isnan(pearson(one, one)));
  EXPECT_TRUE(std::isnan(pearson(flat, rising)));
  EXPECT_TRUE(std::isnan(pearson(rising, flat)));
  EXPECT_TRUE(std::isnan(pearson(rising, one)));  // lengths differ
  const LinearFit vertical = linear_regression(flat, rising);
  EXPECT_TRUE(std::isnan(vertical.slope) && std::isnan(vertical.intercept));
  const LinearFit level = linear_regression(rising, flat);
  EXPECT_EQ(level.slope, 0.0);
  EXPECT_EQ(level.intercept, 2.0);
  EXPECT_TRUE(std::isnan(level.r));
  const std::vector<double> nan_in{1.0, std::numeric_limits<double>::quiet_NaN(), 3.0};
  EXPECT_TRUE(std::isnan(pearson(nan_in, rising)));
}

TEST(Stats, PerfectLinesStayWithinTheUnitInterval) {
  std::vector<double> x, y, z;
  for (int i = 0; i < 1000; ++i) {
    x.push_back(0.1 * i);
    y.push_back(0.3 * i + 7.0);
    z.push_back(-0.7 * i);
  }
  EXPECT_LE(pearson(x, y), 1.0);
  EXPECT_GT(pearson(x, y), 1.0 - 1e-14);
  EXPECT_GE(pearson(x, z), -1.0);
  EXPECT_LT(pearson(x, z), -1.0 + 1e-14);
}

}  // namespace
}  // namespace kovra::compute::stats
