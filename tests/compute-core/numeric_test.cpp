// Tests of numeric helpers shared by the analyses.
#include "kovra/numeric.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "kovra/parallel.hpp"

namespace kovra::compute {
namespace {

// Pins down the shared numeric helpers: running sums and maxima, deviation, two rounding rules,
// percentiles, sorts, order statistics, JSON output and parallel_map. Small cases carry values
// worked out by hand; long ones build a repeatable series, sort a copy with the standard library
// and compare element by element. Where bits matter, signbit or memcmp is added, because == treats
// 0.0 and -0.0 as equal and never matches NaN with NaN. One test takes its expected values from a
// JSON fixture.
const double kNaN = std::nan("");

// Comparing as text lets series with NaN be checked, since NaN becomes null and null equals null.
std::string dump(const std::vector<double>& v) { return json_f64_array(v).dump(); }

TEST(Cummax, NaNPoisonsTheRest) {
  // The 5 after the NaN does not restart the maximum; once a NaN is met, every later entry is NaN
  // as well.
  EXPECT_EQ(dump(cummax(std::vector<double>{1, 3, 2, kNaN, 5})), "[1.0,3.0,3.0,null,null]");
  EXPECT_EQ(dump(cummax(std::vector<double>{kNaN, 1})), "[null,null]");
  EXPECT_TRUE(cummax(std::vector<double>{}).empty());
}

TEST(Cumsum, LeftToRight) {
  EXPECT_TRUE(cumsum(std::vector<double>{}).empty());
  EXPECT_EQ(dump(cumsum(std::vector<double>{1, 2, 3})), "[1.0,3.0,6.0]");
  // Left-to-right order shows in the last bit.
  EXPECT_EQ(cumsum(std::vector<double>{0.1, 0.2, 0.3})[2], (0.1 + 0.2) + 0.3);
}

// The divisor is the count minus the second argument. For 1 to 4 the squares add up to 5, and
// sqrt(5 / 3) is 1.29099. A divisor of zero gives NaN, but one value with argument 0 gives 0.
TEST(StdDev, DegreesOfFreedom) {
  EXPECT_TRUE(std::isnan(std_dev(std::vector<double>{}, 0)));
  EXPECT_TRUE(std::isnan(std_dev(std::vector<double>{5}, 1)));
  EXPECT_EQ(std_dev(std::vector<double>{5}, 0), 0.0);
  EXPECT_EQ(std_dev(std::vector<double>{1, 2, 3, 4}, 1), 1.2909944487358056);
  EXPECT_TRUE(std::isnan(std_dev(std::vector<double>{1, kNaN}, 0)));
}

TEST(Rounding, DecimalTextAgainstScaledAway) {
  struct Case {
    double x;
    int d;
    double to, away;
  } cases[] = {
      {2.5, 0, 2, 3},          {3.5, 0, 4, 4},         {1.005, 2, 1.0, 1.0},
      {0.125, 2, 0.12, 0.13},  {0.375, 2, 0.38, 0.38}, {2.675, 2, 2.67, 2.68},
      {-0.001, 2, -0.0, -0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_to(c.x, c.d), c.to) << c.x;
    EXPECT_EQ(round_away(c.x, c.d), c.away) << c.x;
  }
  // The table's == accepts 0.0 for -0.0, so the sign of a small negative rounded to zero needs its
  // own check.
  EXPECT_TRUE(std::signbit(round_to(-0.001, 2)));
  EXPECT_TRUE(std::isnan(round_to(kNaN, 2)));
  EXPECT_TRUE(std::isinf(round2_away(INFINITY)));
  // A double this large has no decimals to drop and must come back unchanged rather than overflow
  // on scaling.
  EXPECT_EQ(round_to(1e300, 2), 1e300);
}

// The rank is q / 100 * (n - 1): for four values q = 25 gives 0.75, three quarters of the way from
// 1 to 2, so 1.75. Unsorted input gives the same result as sorted input.
TEST(Percentile, LinearInterpolation) {
  struct Case {
    std::vector<double> v;
    double q, expected;
  } cases[] = {
      {{1, 2, 3, 4}, 50, 2.5}, {{1, 2, 3, 4}, 25, 1.75}, {{1, 2, 3, 4}, 100, 4},
      {{1, 2, 3, 4}, 0, 1},    {{3, 1, 2}, 50, 2},       {{7}, 13, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(percentile(c.v, c.q), c.expected);
  EXPECT_TRUE(std::isnan(percentile(std::vector<double>{1, kNaN}, 50)));
  EXPECT_TRUE(std::isnan(percentile(std::vector<double>{}, 50)));
  std::vector<double> v{3, 1, 2};
  percentile(v, 50);
  EXPECT_EQ(v[0], 3);                // the caller's series is never reordered
  EXPECT_EQ(percentile(v, 1e9), 3);  // out-of-range q never reads outside
}

// NaN compares false with everything, so a plain < is not the strict weak order std::sort
// requires; NaN has to be handled apart.
TEST(SortedCopy, NaNGoesLastWithoutBreakingTheSort) {
  EXPECT_EQ(dump(sorted_copy(std::vector<double>{3, kNaN, 1, kNaN, 2})), "[1.0,2.0,3.0,null,null]");
}

// Long lists take the linear-pass sort: the order must be the stable comparison sort's to the
// bit, equal values (and the two zeros) in their first order and every NaN last.
TEST(SortedCopy, LongListsKeepTheStableOrder) {
  for (std::size_t n : {1023U, 1024U, 5000U, 70001U, 300007U}) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Yields 613 different values from -75 to 78, so every length here contains repeats.
      const auto k = static_cast<double>((i * 7919) % 613) - 300.0;
      v[i] = i % 11 == 0 ? (i % 22 == 0 ? -0.0 : 0.0) : k * 0.25;
      // The special values overwrite one another in this order. Index 0 meets every condition and
      // ends as -1e-310; a multiple of 401 becomes -1e-310, 0 or 1e-310 according to i % 3.
      if (i % 97 == 0) v[i] = kNaN;
      if (i % 389 == 0) v[i] = i % 2 == 0 ? INFINITY : -INFINITY;
      if (i % 401 == 0) v[i] = 1e-310 * static_cast<double>(i % 3) - 1e-310;  // subnormals
    }
    std::vector<double> want = v;
    // NaN comes after every number and two NaNs count as equal, which keeps this a valid order for
    // the stable sort.
    std::stable_sort(want.begin(), want.end(), [](double a, double b) {
      if (std::isnan(a)) return false;
      if (std::isnan(b)) return true;
      return a < b;
    });
    const std::vector<double> got = sorted_copy(v);
    const HugeBuffer<double> buffer = sorted_buffer(v);
    ASSERT_EQ(got.size(), n);
    ASSERT_EQ(buffer.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(std::signbit(got[i]), std::signbit(want[i])) << n << " at " << i;
      ASSERT_TRUE(got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i])))
          << n << " at " << i;
      // sorted_buffer must match sorted_copy in every bit, the NaNs' included.
      ASSERT_EQ(std::memcmp(&buffer[i], &got[i], sizeof(double)), 0) << n << " at " << i;
    }
  }
}

// Short lists take the comparison sort, long ones the radix on the bits: both must give the
// values std::sort gives, zeros, subnormals, repeats and infinity included.
TEST(SortNonNegative, EqualsTheComparisonSortBitForBit) {
  for (std::size_t n : {0U, 1U, 4096U, 4097U, 70001U}) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) {
      v[i] = static_cast<double>((i * 7919) % 613) * 0.25;
      if (i % 11 == 0) v[i] = 0.0;
      if (i % 389 == 0) v[i] = INFINITY;
      if (i % 401 == 0) v[i] = 1e-310 * static_cast<double>(i % 3);  // subnormals
      // The largest value, 4e300, is still finite. The series holds no NaN and no negative number,
      // which keeps within what the sort's name asks.
      if (i % 503 == 0) v[i] = 1e300 * static_cast<double>(i % 5);
    }
    std::vector<double> want = v;
    // std::sort is not stable, but this series has no -0.0, so equal values have equal bits and
    // the bitwise comparison holds.
    std::sort(want.begin(), want.end());
    sort_non_negative(v);
    ASSERT_EQ(v.size(), n);
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_EQ(std::memcmp(&v[i], &want[i], sizeof(double)), 0) << n << " at " << i;
  }
}

// JSON has no spelling for NaN or infinity. A whole number keeps its .0, so readers still see a
// float.
TEST(JsonF64, NonFiniteIsNull) {
  EXPECT_EQ(json_f64(kNaN).dump(), "null");
  EXPECT_EQ(json_f64(-INFINITY).dump(), "null");
  EXPECT_EQ(json_f64(0.0).dump(), "0.0");
}

TEST(NumericGolden, PercentileRunningSumsAndRoundingMatchTheReference) {
  std::ifstream in(KOVRA_COMPUTE_FIXTURES "/numeric_vectors.json");
  const auto data = nlohmann::json::parse(in);
  // An empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(data["percentiles"].empty());
  for (const auto& c : data["percentiles"]) {
    const auto v = c["values"].get<std::vector<double>>();
    for (std::size_t i = 0; i < c["q"].size(); ++i) {
      EXPECT_EQ(percentile(v, c["q"][i].get<double>()), c["expected"][i].get<double>())
          << "n " << v.size() << " q " << c["q"][i];
    }
    // Values read from JSON numbers cannot be NaN, so comparing whole vectors with == works.
    EXPECT_EQ(cumsum(v), c["cumsum"].get<std::vector<double>>());
    EXPECT_EQ(cummax(v), c["cummax"].get<std::vector<double>>());
  }
  for (const auto& c : data["round_to"]) {
    const double x = c["x"].get<double>();
    EXPECT_EQ(round_to(x, c["digits"].get<int>()), c["expected"].get<double>()) << x;
  }
}

TEST(OrderStatistics, EqualTheStablySortedValuesBitForBit) {
  // Many zeros of both signs, repeated values and every position asked for at least once.
  std::vector<double> v;
  for (int i = 0; i < 997; ++i) {
    const int k = (i * 7919) % 23;
    // Residues 0 to 5 give zeros of alternating sign and 14 one more 0.0; the others run from -4
    // to 4. The zeros thus sit in the middle of the sorted series.
    v.push_back(k < 6 ? (k % 2 == 0 ? 0.0 : -0.0) : static_cast<double>(k - 14) * 0.5);
  }
  std::vector<double> sorted = v;
  std::stable_sort(sorted.begin(), sorted.end());
  std::vector<std::size_t> positions;
  // Steps to 988, then adds the last position, 996, and 0 a second time: requests may be out of
  // order and repeated, and answers follow the order asked.
  for (std::size_t p = 0; p < v.size(); p += 13) positions.push_back(p);
  positions.push_back(v.size() - 1);
  positions.push_back(0);
  std::vector<double> scratch;
  const std::vector<double> at = order_statistics(v, positions, scratch);
  ASSERT_EQ(at.size(), positions.size());
  for (std::size_t k = 0; k < positions.size(); ++k) {
    EXPECT_EQ(at[k], sorted[positions[k]]) << positions[k];
    EXPECT_EQ(std::signbit(at[k]), std::signbit(sorted[positions[k]])) << positions[k];
  }
  for (double q : {0.0, 1.0, 25.0, 50.0, 62.5, 99.0, 100.0}) {
    const PercentileRanks r = percentile_ranks(v.size(), q);
    // A percentile needs just the two values around its rank. Of 997 values, q = 50 lands on
    // position 498 itself and 62.5 halfway between 622 and 623.
    const auto pair = order_statistics(v, std::vector<std::size_t>{r.lo, r.hi}, scratch);
    const double expected = percentile_of_sorted(sorted, q);
    EXPECT_EQ(percentile_between(pair[0], pair[1], r), expected) << q;
    EXPECT_EQ(std::signbit(percentile_between(pair[0], pair[1], r)), std::signbit(expected)) << q;
  }
}

// Long series are selected from buckets of keys, in parts side by side; values crowded into a
// few buckets and a constant series take the other roads. Each must give the stably sorted
// values, zeros' signs included.
TEST(OrderStatistics, LongSeriesEqualTheStablySortedValues) {
  struct Case {
    const char* name;
    double (*value)(std::size_t);
  } cases[] = {
      {"spread",
       [](std::size_t i) { return static_cast<double>((i * 7919) % 100003) * 0.37 - 9e3; }},
      {"zeros",
       [](std::size_t i) {
         return i % 5 == 0 ? (i % 10 == 0 ? -0.0 : 0.0)
                           : 1.0 / (1.0 + static_cast<double>(i % 977));
       }},
      {"crowded", [](std::size_t i) { return static_cast<double>(i % 3) - 1.0; }},
      {"constant", [](std::size_t) { return 2.5; }},
  };
  for (std::size_t n : {20000U, 200003U}) {
    for (const Case& c : cases) {
      std::vector<double> v(n);
      for (std::size_t i = 0; i < n; ++i) v[i] = c.value(i);
      std::vector<double> sorted = v;
      std::stable_sort(sorted.begin(), sorted.end());
      // Includes neighbours such as n / 2 and n / 2 + 1, the kind of pair an interpolated
      // percentile needs; the loop below repeats position 0.
      std::vector<std::size_t> positions{0, n - 1, n / 2, n / 2 + 1, n / 4, n / 4 + 1, 3 * n / 4};
      for (std::size_t p = 0; p < n; p += n / 9) positions.push_back(p);
      std::vector<double> scratch;
      const std::vector<double> at = order_statistics(v, positions, scratch);
      for (std::size_t k = 0; k < positions.size(); ++k) {
        EXPECT_EQ(at[k], sorted[positions[k]]) << c.name << " " << n << " " << positions[k];
        EXPECT_EQ(std::signbit(at[k]), std::signbit(sorted[positions[k]]))
            << c.name << " " << n << " " << positions[k];
      }
    }
  }
}

// Result i must sit at index i whichever task finishes first.
TEST(ParallelMap, ResultsInIndexOrder) {
  auto out = parallel_map(1000, [](std::size_t i) { return i * i; });
  ASSERT_EQ(out.size(), 1000U);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], i * i);
}

}  // namespace
}  // namespace kovra::compute
