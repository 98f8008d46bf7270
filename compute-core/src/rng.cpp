// PCG64 seeded through SeedSequence, drawing exactly NumPy's default_rng streams.
#include "kovra/rng.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "rng_bulk.hpp"

namespace kovra::compute {
namespace {

using bulk::kMultiplier;
constexpr std::uint32_t kInitA = 0x43B0D7E5;
constexpr std::uint32_t kMultA = 0x931E8875;
constexpr std::uint32_t kInitB = 0x8B51F9DD;
constexpr std::uint32_t kMultB = 0x58F38DED;
constexpr std::uint32_t kMixMultL = 0xCA01F9DD;
constexpr std::uint32_t kMixMultR = 0x4973F715;
constexpr int kXShift = 16;

struct HashMix {
  std::uint32_t hc = kInitA;
  std::uint32_t operator()(std::uint32_t v) {
    v ^= hc;
    hc *= kMultA;
    v *= hc;
    v ^= v >> kXShift;
    return v;
  }
};

std::uint32_t mix(std::uint32_t x, std::uint32_t y) {
  std::uint32_t r = kMixMultL * x - kMixMultR * y;
  return r ^ (r >> kXShift);
}

std::uint64_t mask_for(std::uint64_t upper) {
  std::uint64_t m = upper;
  m |= m >> 1;
  m |= m >> 2;
  m |= m >> 4;
  m |= m >> 8;
  m |= m >> 16;
  m |= m >> 32;
  return m;
}

// Lemire's method for 32-bit bounds with NumPy's threshold, once a draw's first product m is
// formed: while its low half falls below the threshold, the next draw from next() replaces it.
template <class Next>
std::uint32_t lemire_finish(std::uint64_t m, std::uint32_t bound, Next&& next) {
  if (static_cast<std::uint32_t>(m) < bound) {
    const std::uint32_t threshold = (0U - bound) % bound;
    while (static_cast<std::uint32_t>(m) < threshold) {
      m = static_cast<std::uint64_t>(next()) * bound;
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

std::uint64_t bounded_lemire_u64(Pcg64& g, std::uint64_t upper) {
  const std::uint64_t excl = upper + 1;
  u128 m = static_cast<u128>(next_u64(g)) * excl;
  auto leftover = static_cast<std::uint64_t>(m);
  if (leftover < excl) {
    const std::uint64_t threshold = (~upper) % excl;  // (2^64 - excl) mod excl
    while (leftover < threshold) {
      m = static_cast<u128>(next_u64(g)) * excl;
      leftover = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<std::uint64_t>(m >> 64);
}

}  // namespace

void seed_sequence_pool(std::uint64_t seed, std::uint32_t pool[4]) {
  std::uint32_t entropy[2];
  std::size_t words = 0;
  entropy[words++] = static_cast<std::uint32_t>(seed);
  if ((seed >> 32) != 0) entropy[words++] = static_cast<std::uint32_t>(seed >> 32);
  HashMix hash;
  for (std::size_t i = 0; i < 4; ++i) pool[i] = hash(i < words ? entropy[i] : 0U);
  for (std::size_t src = 0; src < 4; ++src) {
    for (std::size_t dst = 0; dst < 4; ++dst) {
      if (src != dst) pool[dst] = mix(pool[dst], hash(pool[src]));
    }
  }
}

Pcg64 seed_pcg64(std::uint64_t seed) {
  std::uint32_t pool[4];
  seed_sequence_pool(seed, pool);
  std::uint32_t word[8];
  std::uint32_t h = kInitB;
  for (std::size_t i = 0; i < 8; ++i) {
    std::uint32_t v = pool[i % 4] ^ h;
    h *= kMultB;
    v *= h;
    v ^= v >> kXShift;
    word[i] = v;
  }
  std::uint64_t s[4];
  for (std::size_t k = 0; k < 4; ++k) {
    s[k] = static_cast<std::uint64_t>(word[2 * k]) |
           (static_cast<std::uint64_t>(word[2 * k + 1]) << 32);
  }
  const u128 initstate = (static_cast<u128>(s[0]) << 64) | s[1];
  const u128 initseq = (static_cast<u128>(s[2]) << 64) | s[3];
  Pcg64 g;
  g.increment = (initseq << 1) | 1U;
  g.state = 0;
  g.state = g.state * kMultiplier + g.increment;
  g.state += initstate;
  g.state = g.state * kMultiplier + g.increment;
  return g;
}

void advance(Pcg64& g, std::uint64_t steps) {
  // state * M^k + inc * (M^(k-1) + ... + 1), built from the binary digits of k.
  u128 mul = 1, add = 0, step_mul = kMultiplier, step_add = g.increment;
  for (; steps != 0; steps >>= 1) {
    if ((steps & 1U) != 0) {
      mul *= step_mul;
      add = add * step_mul + step_add;
    }
    step_add = (step_mul + 1) * step_add;
    step_mul *= step_mul;
  }
  g.state = mul * g.state + add;
}

std::uint64_t next_u64(Pcg64& g) {
  g.state = g.state * kMultiplier + g.increment;
  return bulk::output(g.state);
}

std::uint32_t next_u32(Pcg64& g) {
  if (g.has_cached_half) {
    g.has_cached_half = false;
    return g.cached_half;
  }
  const std::uint64_t v = next_u64(g);
  g.cached_half = static_cast<std::uint32_t>(v >> 32);
  g.has_cached_half = true;
  return static_cast<std::uint32_t>(v);
}

std::uint32_t bounded_u32(Pcg64& g, std::uint32_t bound) {
  return lemire_finish(static_cast<std::uint64_t>(next_u32(g)) * bound, bound,
                       [&] { return next_u32(g); });
}

std::vector<std::uint32_t> random_indices(Pcg64& g, std::uint32_t bound, std::size_t count) {
  std::vector<std::uint32_t> out(count);
  for (auto& v : out) v = bounded_u32(g, bound);
  return out;
}

std::vector<std::uint64_t> random_integers(Pcg64& g, std::uint64_t bound, std::size_t count) {
  std::vector<std::uint64_t> out(count, 0);
  if (bound <= 1) return out;
  const std::uint64_t upper = bound - 1;
  for (auto& v : out) {
    if (upper < 0xFFFFFFFFULL) {
      v = bounded_u32(g, static_cast<std::uint32_t>(bound));
    } else if (upper == 0xFFFFFFFFULL) {
      v = next_u32(g);
    } else if (upper == ~0ULL) {
      v = next_u64(g);
    } else {
      v = bounded_lemire_u64(g, upper);
    }
  }
  return out;
}

std::uint64_t masked_u64(Pcg64& g, std::uint64_t upper) {
  if (upper == 0) return 0;
  const std::uint64_t mask = mask_for(upper);
  std::uint64_t v;
  if (upper <= 0xFFFFFFFFULL) {
    while ((v = (next_u32(g) & mask)) > upper) {
    }
  } else {
    while ((v = (next_u64(g) & mask)) > upper) {
    }
  }
  return v;
}

double random_double(Pcg64& g) {
  return static_cast<double>(next_u64(g) >> 11) * (1.0 / 9007199254740992.0);
}

std::vector<double> random_doubles(Pcg64& g, std::size_t count) {
  std::vector<double> out(count);
  for (auto& v : out) v = random_double(g);
  return out;
}

std::vector<std::uint64_t> permutation(Pcg64& g, std::uint64_t n) {
  std::vector<std::uint64_t> out(n);
  std::iota(out.begin(), out.end(), std::uint64_t{0});
  if (n < 2) return out;
  if (n <= 0xFFFFFFFFULL) {
    // The bulk draws below, through their 32-bit swaps.
    std::vector<std::uint32_t> swaps(n);
    permutation_swaps_into(g, swaps);
    for (std::uint64_t i = n - 1; i >= 1; --i) std::swap(out[i], out[swaps[i]]);
    return out;
  }
  for (std::uint64_t i = n - 1; i >= 1; --i) {
    const std::uint64_t j = masked_u64(g, i);
    std::swap(out[i], out[j]);
  }
  return out;
}

namespace {

// The generator held in locals for a long run of 32-bit draws, so the compiler keeps it in
// registers; written back once at the end. Draws exactly as next_u32.
class LocalDraws {
 public:
  explicit LocalDraws(Pcg64& g)
      : g_(g), state_(g.state), inc_(g.increment), half_(g.cached_half), has_(g.has_cached_half) {}
  ~LocalDraws() {
    g_.state = state_;
    g_.cached_half = half_;
    g_.has_cached_half = has_;
  }
  LocalDraws(const LocalDraws&) = delete;
  LocalDraws& operator=(const LocalDraws&) = delete;

  bool has_half() const { return has_; }

  // A whole new 64-bit output, with nothing cached before or after.
  std::uint64_t u64() {
    state_ = state_ * kMultiplier + inc_;
    return bulk::output(state_);
  }

  // The next out.size() whole outputs, as u64() one after another would give them.
  void fill(std::span<std::uint64_t> out) { bulk::fill(state_, bulk::jumps_of(inc_), out); }

  std::uint32_t u32() {
    if (has_) {
      has_ = false;
      return half_;
    }
    const std::uint64_t v = u64();
    cache(static_cast<std::uint32_t>(v >> 32));
    return static_cast<std::uint32_t>(v);
  }

  void cache(std::uint32_t half) {
    half_ = half;
    has_ = true;
  }
  // Both halves taken: the record keeps the upper one as next_u32 leaves it.
  void spent(std::uint32_t half) { half_ = half; }

  // bounded_u32 on these draws.
  std::uint32_t bounded(std::uint32_t bound) {
    return lemire_finish(static_cast<std::uint64_t>(u32()) * bound, bound, [&] { return u32(); });
  }

 private:
  Pcg64& g_;
  u128 state_, inc_;
  std::uint32_t half_;
  bool has_;
};

// 32-bit draws taken from whole outputs made in bulk. refill(at_least) makes just enough outputs
// for at_least more draws (at most a buffer's worth), low half before high half as next_u32 takes
// them; finish() hands an untaken high half back to the generator's cache, so the generator ends
// exactly where next_u32 one by one would leave it. Every caller asks only for draws it is sure
// to take, so no output is ever made and then lost.
class HalfBuffer {
 public:
  static constexpr std::size_t kOutputs = 512;

  explicit HalfBuffer(LocalDraws& draws) : draws_(draws) {}
  HalfBuffer(const HalfBuffer&) = delete;
  HalfBuffer& operator=(const HalfBuffer&) = delete;
  ~HalfBuffer() { finish(); }

  void refill(std::size_t at_least) {
    finish();
    const std::size_t outputs = std::min(kOutputs, (at_least + 1) / 2);
    draws_.fill(std::span<std::uint64_t>(raw_.data(), outputs));
    size_ = 2 * outputs;
    next_ = 0;
  }

  // Draw p of the buffer: the low half of output p / 2 first, then its high half.
  std::uint32_t half(std::size_t p) const {
    return static_cast<std::uint32_t>(raw_[p >> 1] >> ((p & 1U) * 32U));
  }
  const std::uint64_t* outputs() const { return raw_.data(); }
  std::size_t size() const { return size_; }
  std::size_t& next() { return next_; }

  // The next draw: from this buffer while it lasts, then from the generator itself (which may
  // leave a high half in its cache for the caller to take before the next refill).
  std::uint32_t take() {
    if (next_ < size_) return half(next_++);
    finish();
    return draws_.u32();
  }

  void finish() {
    if (size_ == 0) return;
    const auto high = static_cast<std::uint32_t>(raw_[size_ / 2 - 1] >> 32);
    if (next_ < size_) {
      assert(next_ + 1 == size_);  // only the last high half can be left over
      draws_.cache(high);
    } else {
      draws_.spent(high);
    }
    size_ = next_ = 0;
  }

 private:
  LocalDraws& draws_;
  std::array<std::uint64_t, kOutputs> raw_;  // written by refill before any read
  std::size_t size_ = 0, next_ = 0;
};

// Lemire's products for `count` draws starting at the low half of raw[0], where no rejection
// check is needed: writes out[k] for the draws in turn and returns how many it wrote before the
// first whose low product falls below the bound (there bounded_u32 may reject, and the caller
// takes that draw the exact way).
std::size_t lemire_run(const std::uint64_t* raw, std::size_t count, std::uint32_t bound,
                       std::uint32_t* out) {
  const std::size_t pairs = count / 2;
  bool near = bulk::lemire_pairs(raw, pairs, bound, out);
  if ((count & 1U) != 0) {
    const std::uint64_t lo = (raw[pairs] & 0xFFFFFFFFULL) * bound;
    out[2 * pairs] = static_cast<std::uint32_t>(lo >> 32);
    near |= static_cast<std::uint32_t>(lo) < bound;
  }
  if (!near) return count;
  const auto low_product = [&](std::size_t k) {
    const std::uint64_t half = (raw[k >> 1] >> ((k & 1U) * 32U)) & 0xFFFFFFFFULL;
    return static_cast<std::uint32_t>(half * bound);
  };
  std::size_t k = 0;
  while (low_product(k) >= bound) ++k;
  return k;
}

}  // namespace

void permutation_swaps_into(Pcg64& g, std::span<std::uint32_t> swaps) {
  const std::size_t n = swaps.size();
  if (n == 0) return;
  swaps[0] = 0;
  if (n < 2) return;
  LocalDraws draws(g);
  std::size_t i = n - 1;
  HalfBuffer buffer(draws);
  while (i >= 1) {
    if (draws.has_half()) {
      // A half left waiting by an earlier draw comes first.
      const std::uint32_t j = draws.u32() & static_cast<std::uint32_t>(mask_for(i));
      swaps[i] = j;
      i -= static_cast<std::size_t>(j <= i);
      continue;
    }
    buffer.refill(i);  // every i still to place takes at least one draw
    std::size_t p = 0;
    const std::size_t size = buffer.size();
    while (p < size && i >= 1) {
      // The masked rejection of masked_u64, with one mask for every i of the same bit length;
      // written without branches, as about a quarter of the draws are refused at random. A
      // refused draw's j is written and then overwritten by the next draw for the same i.
      const auto mask = static_cast<std::uint32_t>(mask_for(i));
      const std::size_t low = mask >> 1;
      for (; p < size && i > low; ++p) {
        const std::uint32_t j = buffer.half(p) & mask;
        swaps[i] = j;
        i -= static_cast<std::size_t>(j <= i);
      }
    }
    buffer.next() = p;
  }
}

void apply_swaps(std::span<const std::uint32_t> swaps, std::span<std::uint32_t> out) {
  const std::size_t n = out.size();
  std::iota(out.begin(), out.end(), std::uint32_t{0});
  for (std::size_t i = n > 0 ? n - 1 : 0; i >= 1; --i) std::swap(out[i], out[swaps[i]]);
}

void permutation_into(Pcg64& g, std::span<std::uint32_t> out) {
  permutation_swaps_into(g, out);
  std::vector<std::uint32_t> swaps(out.begin(), out.end());
  apply_swaps(swaps, out);
}

void random_indices_into(Pcg64& g, std::uint32_t bound, std::span<std::uint32_t> out) {
  if (bound <= 1) {
    std::fill(out.begin(), out.end(), 0U);
    return;
  }
  LocalDraws draws(g);
  const std::size_t n = out.size();
  std::size_t d = 0;
  HalfBuffer buffer(draws);
  while (d < n) {
    if (draws.has_half()) {
      out[d++] = draws.bounded(bound);
      continue;
    }
    buffer.refill(n - d);
    std::size_t& p = buffer.next();
    while (p < buffer.size() && d < n) {
      if ((p & 1U) == 0) {
        const std::size_t run = std::min(buffer.size() - p, n - d);
        const std::size_t fast = lemire_run(buffer.outputs() + p / 2, run, bound, out.data() + d);
        p += fast;
        d += fast;
        if (fast == run) continue;
      }
      // One draw the exact way: after a product that may need a rejection, or off the pairs.
      out[d++] = lemire_finish(static_cast<std::uint64_t>(buffer.half(p++)) * bound, bound,
                               [&] { return buffer.take(); });
    }
  }
}

void random_doubles_into(Pcg64& g, std::span<double> out) {
  LocalDraws draws(g);
  std::array<std::uint64_t, HalfBuffer::kOutputs> raw;  // filled before each read
  for (std::size_t d = 0; d < out.size(); d += raw.size()) {
    const std::size_t count = std::min(raw.size(), out.size() - d);
    draws.fill(std::span<std::uint64_t>(raw.data(), count));
    for (std::size_t k = 0; k < count; ++k) {
      // Below 2^53, so the signed conversion (one instruction) gives the same double.
      out[d + k] =
          static_cast<double>(static_cast<std::int64_t>(raw[k] >> 11)) * (1.0 / 9007199254740992.0);
    }
  }
}

std::vector<std::uint32_t> choice_no_replace(Pcg64& g, std::uint32_t pop, std::uint32_t size) {
  if (size > pop) {
    std::fputs("choice_no_replace requires size <= pop\n", stderr);
    std::abort();
  }
  std::vector<std::uint32_t> out(size);
  if (size == 0) return out;
  const auto set_size = static_cast<std::uint64_t>(1.2 * static_cast<double>(size));
  const std::uint64_t mask = mask_for(set_size);
  constexpr std::uint64_t kEmpty = ~0ULL;
  std::vector<std::uint64_t> slots(mask + 1, kEmpty);
  for (std::uint64_t j = pop - size; j < pop; ++j) {
    const std::size_t t = j - (pop - size);
    const std::uint64_t val = j == 0 ? 0 : bounded_u32(g, static_cast<std::uint32_t>(j + 1));
    std::uint64_t loc = val & mask;
    while (slots[loc] != kEmpty && slots[loc] != val) loc = (loc + 1) & mask;
    if (slots[loc] == kEmpty) {
      slots[loc] = val;
      out[t] = static_cast<std::uint32_t>(val);
    } else {
      loc = j & mask;
      while (slots[loc] != kEmpty) loc = (loc + 1) & mask;
      slots[loc] = j;
      out[t] = static_cast<std::uint32_t>(j);
    }
  }
  for (std::size_t i = size - 1; i >= 1; --i) {
    const std::uint32_t k = bounded_u32(g, static_cast<std::uint32_t>(i + 1));
    std::swap(out[i], out[k]);
  }
  return out;
}

}  // namespace kovra::compute
