// The histogram of the distribution module on stated values: edges, counts and centres.
#include <gtest/gtest.h>

#include "call.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Expected edges show the range the histogram covers. For 1 to 10 it runs from 2 to 9, so 1 and 10
// fall outside and the counts add up to 8, not 10. A single value 5 has no width of its own and
// gets 4.5 to 5.5. Bins include their left edge, which puts 5 in the third of four, and the last
// bin includes its right edge too, which keeps the 9.
TEST(Distribution, StatedFigures) {
  struct Case {
    json values;
    int bins;
    const char *edges, *counts, *centers;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       3,
       "[2.0,4.3333,6.6667,9.0]",
       "[3,2,3]",
       "[3.1667,5.5,7.8333]"},
      {{1, 3}, 2, "[1.0,2.0,3.0]", "[1,1]", "[1.5,2.5]"},
      {{5}, 4, "[4.5,4.75,5.0,5.25,5.5]", "[0,0,1,0]", "[4.625,4.875,5.125,5.375]"},
      {{-2, -1, 0, 1, 2, 100},
       5,
       "[-1.0,-0.4,0.2,0.8,1.4,2.0]",
       "[1,1,0,1,1]",
       "[-0.7,-0.1,0.5,1.1,1.7]"},
  };
  for (const auto& c : cases) {
    json r = call_ok("distribution.compute", {{"values", c.values}, {"bins", c.bins}});
    EXPECT_EQ(r["edges"].dump(), c.edges) << c.values.dump();
    EXPECT_EQ(r["counts"].dump(), c.counts) << c.values.dump();
    EXPECT_EQ(r["bins"].dump(), c.centers) << c.values.dump();
    // No "by" was sent, so the reply names the default.
    EXPECT_EQ(r["by"], "profit");
  }
}

TEST(Distribution, SummaryStatistics) {
  json s = call_ok("distribution.compute",
                   {{"values", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"bins", 3}})["stat"];
  // The statistics use the whole input, not the trimmed range: min is 1 and max is 10. Quartiles
  // interpolate between sorted values: p25 sits at position 0.25 * 9 = 2.25, giving 3 + 0.25. The
  // deviation divides by n - 1: sqrt(82.5 / 9) = 3.0277.
  EXPECT_EQ(s.dump(),
            R"({"count":10,"kurtosis":-1.2000000000000002,"max":10.0,"mean":5.5,"median":5.5,)"
            R"("min":1.0,"p25":3.25,"p75":7.75,"skew":0.0,"std":3.0276503540974917})");
  json t =
      call_ok("distribution.compute", {{"values", {-2, -1, 0, 1, 2, 100}}, {"bins", 5}})["stat"];
  // The outlier 100 counts here although the histogram of the same values ends at 2.
  EXPECT_EQ(t["max"].dump(), "100.0");
  EXPECT_EQ(t["skew"].dump(), "2.4428866870828254");
  EXPECT_EQ(t["kurtosis"].dump(), "5.974851321043589");
  json u = call_ok("distribution.compute", {{"values", {1, 3}}, {"bins", 2}})["stat"];
  // Two values are too few for skew or kurtosis, and one is too few for a deviation; the reply is
  // 0.0 in these cases, not null.
  EXPECT_EQ(u["skew"].dump(), "0.0");
  EXPECT_EQ(u["kurtosis"].dump(), "0.0");
  EXPECT_EQ(call_ok("distribution.compute", {{"values", {5}}})["stat"]["std"].dump(), "0.0");
}

TEST(Distribution, BinCountRules) {
  for (const json& bins : {json(0), json(1), json(-5)}) {
    EXPECT_EQ(
        call_ok("distribution.compute", {{"values", {1, 2, 3}}, {"bins", bins}})["counts"].size(),
        1U);
  }
  // A count sent as text is not parsed: "7" yields 50 bins, not 7.
  EXPECT_EQ(
      call_ok("distribution.compute", {{"values", {1, 2, 3}}, {"bins", "7"}})["counts"].size(),
      50U);
  // Huge bin counts are refused instead of exhausting memory.
  EXPECT_FALSE(call_error("distribution.compute", {{"values", {1}}, {"bins", 1e30}}).empty());
  EXPECT_FALSE(
      call_error("distribution.compute", {{"values", {1}}, {"bins", 9223372036854775807LL}})
          .empty());
}

TEST(Distribution, NaNAndEmptyInput) {
  json r = call_ok("distribution.compute", {{"values", {1, nullptr, 3}}, {"bins", 2}});
  for (const char* k : {"min", "max", "mean", "median", "p25", "p75"}) {
    EXPECT_TRUE(r["stat"][k].is_null()) << k;
  }
  // With a NaN among the values the range becomes 0 to 1, so the 3 lies outside it and is not
  // counted.
  EXPECT_EQ(r["edges"].dump(), "[0.0,0.5,1.0]");
  EXPECT_EQ(r["counts"].dump(), "[1,1]");  // NaN lands in the first bin, 1 on the last edge
  const char* empty =
      R"({"bins":[],"by":"x","counts":[],"edges":[],"stat":{"count":0,"kurtosis":0.0,"max":0.0,)"
      R"("mean":0.0,"median":0.0,"min":0.0,"p25":0.0,"p75":0.0,"skew":0.0,"std":0.0}})";
  // Null and an empty array must give the same bytes, with "by" still echoed.
  EXPECT_EQ(call_ok("distribution.compute", {{"values", nullptr}, {"by", "x"}}).dump(), empty);
  EXPECT_EQ(call_ok("distribution.compute", {{"values", json::array()}, {"by", "x"}}).dump(),
            empty);
  // Infinities fall back to the 0..1 range rather than breaking the bins.
  json inf = call_ok("distribution.compute", {{"values", {"inf", 1, 2}}, {"bins", 2}});
  EXPECT_EQ(inf["stat"]["max"].dump(), "null");
}

TEST(Distribution, BadValues) {
  // The index in the message starts at 0. A boolean is refused although null and "inf" are
  // accepted as values.
  EXPECT_EQ(call_error("distribution.compute", {{"values", {1, true}}}), "values[1] 非数值");
  EXPECT_EQ(call_error("distribution.compute", {{"values", "1,2"}}), "values 必须为数组");
}

}  // namespace
}  // namespace kovra::compute
