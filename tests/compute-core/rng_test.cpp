// Tests of pCG64 seeded through SeedSequence, drawing exactly NumPy's default_rng streams.
#include "kovra/rng.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "rng_bulk.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;

u128 parse_u128(const std::string& s) {
  u128 v = 0;
  for (char c : s) v = v * 10 + static_cast<unsigned>(c - '0');
  return v;
}
std::uint64_t parse_u64(const json& j) {
  return j.is_string() ? static_cast<std::uint64_t>(parse_u128(j.get<std::string>()))
                       : j.get<std::uint64_t>();
}

const json& vectors() {
  static const json data = [] {
    std::ifstream in(KOVRA_COMPUTE_FIXTURES "/rng_vectors.json");
    return json::parse(in);
  }();
  return data;
}

TEST(Pcg64Golden, SeedingAndEveryDrawKindMatchNumPy) {
  ASSERT_FALSE(vectors()["seeds"].empty());
  for (const json& s : vectors()["seeds"]) {
    const std::uint64_t seed = parse_u64(s["seed"]);
    SCOPED_TRACE("seed " + s["seed"].get<std::string>());

    std::uint32_t pool[4];
    seed_sequence_pool(seed, pool);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pool[i], s["pool"][i].get<std::uint32_t>());

    Pcg64 g = seed_pcg64(seed);
    EXPECT_TRUE(g.state == parse_u128(s["state"]));
    EXPECT_TRUE(g.increment == parse_u128(s["inc"]));
    for (const json& raw : s["raw"]) EXPECT_EQ(next_u64(g), parse_u64(raw));

    g = seed_pcg64(seed);
    auto doubles = random_doubles(g, s["random"].size());
    for (std::size_t i = 0; i < doubles.size(); ++i)
      EXPECT_EQ(doubles[i], s["random"][i].get<double>());

    for (const json& ints : s["integers"]) {
      g = seed_pcg64(seed);
      const std::uint64_t bound = parse_u64(ints["bound"]);
      auto got = random_integers(g, bound, ints["values"].size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], parse_u64(ints["values"][i])) << "bound " << bound;
      }
      if (bound < (1ULL << 32)) {
        g = seed_pcg64(seed);
        auto idx = random_indices(g, static_cast<std::uint32_t>(bound), ints["values"].size());
        for (std::size_t i = 0; i < idx.size(); ++i)
          EXPECT_EQ(idx[i], parse_u64(ints["values"][i]));
        g = seed_pcg64(seed);
        std::vector<std::uint32_t> into(ints["values"].size());
        random_indices_into(g, static_cast<std::uint32_t>(bound), into);
        for (std::size_t i = 0; i < into.size(); ++i)
          EXPECT_EQ(into[i], parse_u64(ints["values"][i]));
      }
    }

    g = seed_pcg64(seed);
    std::vector<double> doubles_into(s["random"].size());
    random_doubles_into(g, doubles_into);
    EXPECT_EQ(json(doubles_into), s["random"]);

    for (const auto& [n, expected] : s["permutation"].items()) {
      g = seed_pcg64(seed);
      auto got = permutation(g, std::stoull(n));
      EXPECT_EQ(json(got).dump(), expected.dump()) << "n " << n;
      g = seed_pcg64(seed);
      std::vector<std::uint32_t> into(std::stoull(n));
      permutation_into(g, into);
      EXPECT_EQ(json(into).dump(), expected.dump()) << "n " << n;
    }

    for (const json& c : s["choice"]) {
      g = seed_pcg64(seed);
      for (const json& draw : c["draws"]) {
        auto got =
            choice_no_replace(g, c["pop"].get<std::uint32_t>(), c["size"].get<std::uint32_t>());
        EXPECT_EQ(json(got).dump(), draw.dump()) << "pop " << c["pop"] << " size " << c["size"];
      }
    }
  }
}

TEST(Pcg64Golden, InterleavedThirtyTwoAndSixtyFourBitDraws) {
  for (const json& run : vectors()["interleaved"]) {
    Pcg64 g = seed_pcg64(parse_u64(run["seed"]));
    for (const json& op : run["ops"]) {
      const std::string kind = op["op"];
      const std::size_t count = op["values"].size();
      json got;
      if (kind == "integers") {
        got = random_indices(g, op["bound"].get<std::uint32_t>(), count);
      } else if (kind == "random") {
        got = random_doubles(g, count);
      } else if (kind == "permutation") {
        got = permutation(g, op["n"].get<std::uint64_t>());
      } else {
        got = choice_no_replace(g, op["pop"].get<std::uint32_t>(), op["size"].get<std::uint32_t>());
      }
      ASSERT_EQ(got.dump(), op["values"].dump()) << kind;
    }
  }
}

TEST(Pcg64, BufferedHalvesAndDrawCounts) {
  Pcg64 a = seed_pcg64(42), b = seed_pcg64(42);
  const std::uint64_t first = next_u64(b);
  bounded_u32(a, 10);
  bounded_u32(a, 10);
  EXPECT_FALSE(a.has_cached_half);
  EXPECT_TRUE(a.state == b.state);  // two 32-bit draws took one 64-bit output
  bounded_u32(a, 10);
  ASSERT_TRUE(a.has_cached_half);
  const std::uint32_t waiting = a.cached_half;
  random_double(a);  // a 64-bit draw leaves the waiting half alone
  EXPECT_TRUE(a.has_cached_half);
  EXPECT_EQ(next_u32(a), waiting);
  (void)first;

  Pcg64 c = seed_pcg64(1), d = seed_pcg64(1);
  EXPECT_TRUE(permutation(c, 0).empty());
  EXPECT_EQ(permutation(c, 1).size(), 1U);
  EXPECT_TRUE(c.state == d.state && !c.has_cached_half);
  EXPECT_EQ(bounded_u32(c, 0), 0U);
  EXPECT_EQ(bounded_u32(c, 1), 0U);
  EXPECT_FALSE(c.has_cached_half);  // both consumed one 32-bit output each
  EXPECT_TRUE(choice_no_replace(d, 24, 0).empty());
}

}  // namespace
}  // namespace kovra::compute

namespace kovra::compute {
namespace {

// NumPy: rng = default_rng(5); rng.integers(0, 1, 3); rng.integers(0, 10, 4) -> [6, 8, 0, 8], the
// same as without the first call: a bound of 1 draws nothing.
// A jump of k steps leaves the generator where k draws leave it, for jumps of every binary shape,
// from fresh and from drawn generators; a cached half stays cached.
TEST(Pcg64, AdvanceEqualsDrawingThatManyOutputs) {
  for (const std::uint64_t seed : {0ULL, 42ULL, 987654321ULL}) {
    for (const std::uint64_t steps :
         {0ULL, 1ULL, 2ULL, 3ULL, 17ULL, 1000ULL, 65537ULL, 250000ULL}) {
      Pcg64 drawn = seed_pcg64(seed);
      (void)next_u32(drawn);  // leaves the upper half cached
      Pcg64 jumped = drawn;
      for (std::uint64_t i = 0; i < steps; ++i) (void)next_u64(drawn);
      advance(jumped, steps);
      EXPECT_TRUE(jumped.state == drawn.state) << seed << " " << steps;
      EXPECT_EQ(jumped.has_cached_half, drawn.has_cached_half);
      EXPECT_EQ(next_u32(jumped), next_u32(drawn)) << seed << " " << steps;
      EXPECT_EQ(next_u64(jumped), next_u64(drawn)) << seed << " " << steps;
    }
  }
}

TEST(Pcg64Into, BoundOneDrawsNothing) {
  Pcg64 g = seed_pcg64(5);
  std::vector<std::uint32_t> zeros(3, 7);
  random_indices_into(g, 1, zeros);
  EXPECT_EQ(zeros, (std::vector<std::uint32_t>{0, 0, 0}));
  std::vector<std::uint32_t> next(4);
  random_indices_into(g, 10, next);
  EXPECT_EQ(next, (std::vector<std::uint32_t>{6, 8, 0, 8}));
}

}  // namespace
}  // namespace kovra::compute

namespace kovra::compute {
namespace {

// The buffered fills draw exactly the one-by-one streams, rejections and a cached half included.
TEST(Pcg64Into, FillsEqualTheDrawByDrawStreams) {
  for (std::uint32_t bound : {2U, 7U, 1000U, 3000000000U, 4294967295U}) {
    for (int cached : {0, 1}) {
      Pcg64 a = seed_pcg64(bound), b = seed_pcg64(bound);
      if (cached == 1) {
        next_u32(a);
        next_u32(b);
      }
      const std::vector<std::uint32_t> want = random_indices(a, bound, 1001);
      std::vector<std::uint32_t> got(1001);
      random_indices_into(b, bound, got);
      EXPECT_EQ(got, want) << bound << " " << cached;
      EXPECT_TRUE(a.state == b.state && a.has_cached_half == b.has_cached_half &&
                  a.cached_half == b.cached_half);
      std::vector<std::uint32_t> perm(517);
      permutation_into(b, perm);
      const std::vector<std::uint64_t> p = permutation(a, 517);
      EXPECT_EQ(json(perm), json(p));
    }
  }
  // Long and short runs of doubles, with a cached half that they must leave in place.
  for (std::size_t count : {1U, 3U, 9U, 1000U, 4099U}) {
    Pcg64 a = seed_pcg64(count), b = seed_pcg64(count);
    next_u32(a);
    next_u32(b);
    const std::vector<double> want = random_doubles(a, count);
    std::vector<double> got(count);
    random_doubles_into(b, got);
    EXPECT_EQ(got, want) << count;
    EXPECT_TRUE(a.state == b.state && a.has_cached_half == b.has_cached_half &&
                a.cached_half == b.cached_half);
    EXPECT_EQ(next_u32(a), next_u32(b));
  }
}

}  // namespace
}  // namespace kovra::compute

namespace kovra::compute {
namespace {

// Generator.permutation drawn one masked draw at a time, the plain way.
std::vector<std::uint64_t> one_by_one_permutation(Pcg64& g, std::uint64_t n) {
  std::vector<std::uint64_t> out(n);
  for (std::uint64_t i = 0; i < n; ++i) out[i] = i;
  for (std::uint64_t i = n > 0 ? n - 1 : 0; i >= 1; --i) std::swap(out[i], out[masked_u64(g, i)]);
  return out;
}

bool same_record(const Pcg64& a, const Pcg64& b) {
  return a.state == b.state && a.has_cached_half == b.has_cached_half &&
         a.cached_half == b.cached_half;
}

// Draws made in bulk, over several buffers and one call after another, leave the generator
// exactly where the one-by-one draws leave it, whatever the mix of sizes and bounds.
TEST(Pcg64Into, BulkDrawsAcrossBuffersLeaveTheSameRecord) {
  Pcg64 a = seed_pcg64(2024), b = seed_pcg64(2024);
  for (std::size_t n : {2U, 3U, 8U, 511U, 512U, 513U, 1025U, 4097U, 1U, 6U}) {
    const std::vector<std::uint64_t> want = one_by_one_permutation(a, n);
    std::vector<std::uint32_t> swaps(n), got(n);
    permutation_swaps_into(b, swaps);
    apply_swaps(swaps, got);
    ASSERT_EQ(json(got), json(want)) << "n " << n;
    ASSERT_TRUE(same_record(a, b)) << "n " << n;
    Pcg64 c = a, d = b;
    EXPECT_EQ(json(permutation(c, n)), json(one_by_one_permutation(d, n)));
    // A short integer run between permutations moves the waiting half around.
    for (std::uint32_t bound : {3U, 3000000000U}) {
      const std::vector<std::uint32_t> ints = random_indices(a, bound, n % 5 + 1);
      std::vector<std::uint32_t> into(ints.size());
      random_indices_into(b, bound, into);
      ASSERT_EQ(into, ints) << "bound " << bound;
      ASSERT_TRUE(same_record(a, b));
    }
  }
  // Long integer runs with many rejections (a bound just above 2^31 refuses about half).
  for (std::uint32_t bound : {2147483649U, 1000U}) {
    const std::vector<std::uint32_t> want = random_indices(a, bound, 20001);
    std::vector<std::uint32_t> got(20001);
    random_indices_into(b, bound, got);
    EXPECT_EQ(got, want) << "bound " << bound;
    EXPECT_TRUE(same_record(a, b));
  }
}

}  // namespace
}  // namespace kovra::compute

namespace kovra::compute {
namespace {

// Both ways of making outputs in bulk give next_u64's values and leave its state, at every length
// around their lane counts.
TEST(Pcg64Bulk, ScalarAndVectorFillsEqualOneByOneOutputs) {
  const Pcg64 start = seed_pcg64(77);
  const bulk::Jumps jumps = bulk::jumps_for(start.increment);
  for (std::size_t n : {0U, 1U, 2U, 3U, 4U, 15U, 16U, 17U, 31U, 32U, 33U, 48U, 1000U}) {
    Pcg64 one = start;
    std::vector<std::uint64_t> want(n);
    for (auto& v : want) v = next_u64(one);
    std::vector<std::uint64_t> got(n);
    u128 state = start.state;
    bulk::fill_scalar(state, jumps, got);
    EXPECT_EQ(got, want) << "scalar " << n;
    EXPECT_TRUE(state == one.state) << "scalar " << n;
    if (!bulk::vector_fill_available()) continue;
    std::fill(got.begin(), got.end(), 0U);
    state = start.state;
    bulk::fill_vector(state, jumps, got);
    EXPECT_EQ(got, want) << "vector " << n;
    EXPECT_TRUE(state == one.state) << "vector " << n;
  }
}

}  // namespace
}  // namespace kovra::compute
