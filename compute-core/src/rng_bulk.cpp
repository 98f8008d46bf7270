// Many outputs of one PCG64 stream at once: exactly the values next_u64 gives one by one, made
// several steps of the generator side by side so the 128-bit multiplications overlap.
#include "rng_bulk.hpp"

#if defined(__x86_64__)
// GCC 12 warns about the deliberately undefined registers inside its own 512-bit intrinsics.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

namespace kovra::compute::bulk {
namespace {

// Both halves of one output become indices: the upper 32 bits of half * bound lie in [0, bound).
// The result is true when either lower product is below the bound. That test is wider than a real
// rejection, whose threshold is 2^32 mod bound, so true only means the caller must look closer.
// With bound 6 and a half of 0x80000000 the product is 0x300000000: index 3, lower product 0,
// flagged.
bool lemire_pair(std::uint64_t raw, std::uint32_t bound, std::uint32_t* out) {
  const std::uint64_t lo = (raw & 0xFFFFFFFFULL) * bound, hi = (raw >> 32) * bound;
  out[0] = static_cast<std::uint32_t>(lo >> 32);
  out[1] = static_cast<std::uint32_t>(hi >> 32);
  return static_cast<std::uint32_t>(lo) < bound || static_cast<std::uint32_t>(hi) < bound;
}

#if defined(__x86_64__)
#define KOVRA_VECTOR_FILL 1

// Eight 128-bit states, split because no lane is wider than 64 bits: lane j of hi and lo together
// is state j.
struct Lanes {
  __m512i hi, lo;
};

// Eight states one jump of kLanes steps ahead: state * a + c mod 2^128, the 64x64 -> 128-bit
// low product built from four 32-bit products.
struct LaneStep {
  // a_lo0 and a_lo1 hold the lower and upper 32 bits of a_lo in separate lanes, since
  // _mm512_mul_epu32 reads only the low 32 bits of each lane.
  __m512i a_hi, a_lo, a_lo0, a_lo1, c_hi, c_lo;

  __attribute__((target("avx512f,avx512dq"))) Lanes operator()(Lanes s) const {
    const __m512i m32 = _mm512_set1_epi64(0xFFFFFFFFLL);
    const __m512i l1 = _mm512_srli_epi64(s.lo, 32);
    const __m512i ll = _mm512_mul_epu32(s.lo, a_lo0);
    const __m512i lh = _mm512_mul_epu32(s.lo, a_lo1);
    const __m512i hl = _mm512_mul_epu32(l1, a_lo0);
    const __m512i hh = _mm512_mul_epu32(l1, a_lo1);
    // Three terms below 2^32 cannot overflow a 64-bit lane; what exceeds 32 bits is carried into
    // prod_hi.
    const __m512i mid =
        _mm512_add_epi64(_mm512_add_epi64(_mm512_srli_epi64(ll, 32), _mm512_and_si512(lh, m32)),
                         _mm512_and_si512(hl, m32));
    const __m512i prod_lo = _mm512_or_si512(_mm512_and_si512(ll, m32), _mm512_slli_epi64(mid, 32));
    const __m512i prod_hi =
        _mm512_add_epi64(_mm512_add_epi64(hh, _mm512_srli_epi64(lh, 32)),
                         _mm512_add_epi64(_mm512_srli_epi64(hl, 32), _mm512_srli_epi64(mid, 32)));
    const __m512i lo = _mm512_add_epi64(prod_lo, c_lo);
    // An unsigned sum is smaller than its addend exactly when it wrapped, which gives the carry
    // into hi.
    const __mmask8 carry = _mm512_cmplt_epu64_mask(lo, prod_lo);
    // The cross products need only their low 64 bits, and s.hi * a_hi is left out: anything beyond
    // them lies above 2^128.
    __m512i hi = _mm512_add_epi64(
        _mm512_add_epi64(prod_hi, c_hi),
        _mm512_add_epi64(_mm512_mullo_epi64(s.lo, a_hi), _mm512_mullo_epi64(s.hi, a_lo)));
    hi = _mm512_mask_add_epi64(hi, carry, hi, _mm512_set1_epi64(1));
    return {hi, lo};
  }
};

// Folds each state to 64 bits by xor, then rotates right by the state's top six bits (0 to 63).
__attribute__((target("avx512f,avx512dq"))) __m512i lane_outputs(Lanes s) {
  return _mm512_rorv_epi64(_mm512_xor_si512(s.hi, s.lo), _mm512_srli_epi64(s.hi, 58));
}

__attribute__((target("avx512f,avx512dq"))) Lanes load_lanes(const u128* states) {
  alignas(64) std::uint64_t hi[8], lo[8];
  for (std::size_t j = 0; j < 8; ++j) {
    hi[j] = static_cast<std::uint64_t>(states[j] >> 64);
    lo[j] = static_cast<std::uint64_t>(states[j]);
  }
  return {_mm512_load_si512(hi), _mm512_load_si512(lo)};
}

__attribute__((target("avx512f,avx512dq"))) u128 last_lane(Lanes s) {
  alignas(64) std::uint64_t hi[8], lo[8];
  _mm512_store_si512(hi, s.hi);
  _mm512_store_si512(lo, s.lo);
  return (static_cast<u128>(hi[7]) << 64) | lo[7];
}

// n must be a nonzero multiple of kLanes, because the loop leaves only on equality. Registers a
// and b hold the earlier and later eight states of each block.
__attribute__((target("avx512f,avx512dq"))) void fill_lanes(u128& state, const Jumps& jumps,
                                                            std::uint64_t* out, std::size_t n) {
  std::array<u128, kLanes> start{};
  // Lane j starts j + 1 steps ahead, as the generator steps before it outputs.
  for (std::size_t j = 0; j < kLanes; ++j) start[j] = jumps.mul[j + 1] * state + jumps.add[j + 1];
  Lanes a = load_lanes(start.data());
  Lanes b = load_lanes(start.data() + 8);
  const u128 m = jumps.mul[kLanes], c = jumps.add[kLanes];
  const auto m_lo = static_cast<std::uint64_t>(m);
  const LaneStep step{_mm512_set1_epi64(static_cast<long long>(m >> 64)),
                      _mm512_set1_epi64(static_cast<long long>(m_lo)),
                      _mm512_set1_epi64(static_cast<long long>(m_lo & 0xFFFFFFFFULL)),
                      _mm512_set1_epi64(static_cast<long long>(m_lo >> 32)),
                      _mm512_set1_epi64(static_cast<long long>(c >> 64)),
                      _mm512_set1_epi64(static_cast<long long>(c))};
  for (std::size_t i = 0;; i += kLanes) {
    _mm512_storeu_si512(out + i, lane_outputs(a));
    _mm512_storeu_si512(out + i + 8, lane_outputs(b));
    // Leaving before the step keeps b at the states just written, so its last lane is the state
    // behind out[n - 1], where one-by-one drawing would stop.
    if (i + kLanes == n) break;
    a = step(a);
    b = step(b);
  }
  state = last_lane(b);
}

__attribute__((target("avx512f"))) bool lemire_lanes(const std::uint64_t* raw, std::size_t pairs,
                                                     std::uint32_t bound, std::uint32_t* out) {
  const __m512i b = _mm512_set1_epi64(bound);
  const __m512i low32 = _mm512_set1_epi64(0xFFFFFFFFLL);
  const __m512i high32 = _mm512_set1_epi64(static_cast<long long>(0xFFFFFFFF00000000ULL));
  __mmask8 near = 0;
  std::size_t k = 0;
  for (; k + 8 <= pairs; k += 8) {
    const __m512i x = _mm512_loadu_si512(raw + k);
    const __m512i lo = _mm512_mul_epu32(x, b);
    // The upper product's index already sits in the high half of its lane, so only lo is shifted
    // before the two are merged.
    const __m512i hi = _mm512_mul_epu32(_mm512_srli_epi64(x, 32), b);
    // Little-endian: the low 32 bits of each 64-bit lane are the earlier draw.
    _mm512_storeu_si512(out + 2 * k,
                        _mm512_or_si512(_mm512_srli_epi64(lo, 32), _mm512_and_si512(hi, high32)));
    near |= _mm512_cmplt_epu64_mask(_mm512_and_si512(lo, low32), b);
    near |= _mm512_cmplt_epu64_mask(_mm512_and_si512(hi, low32), b);
  }
  bool any = near != 0;
  // The non-short-circuiting |= matters: each pair must be written even after one is flagged, as
  // lemire_run keeps the results before the first flagged draw.
  for (; k < pairs; ++k) any |= lemire_pair(raw[k], bound, out + 2 * k);
  return any;
}
#endif

}  // namespace

// Entry k takes a state k steps on: mul[k] * state + add[k]. For k = 2 that is M^2 and increment *
// M + increment.
Jumps jumps_for(u128 increment) {
  Jumps j;
  j.mul[0] = 1;
  j.add[0] = 0;
  for (std::size_t k = 1; k <= kLanes; ++k) {
    j.mul[k] = j.mul[k - 1] * kMultiplier;
    j.add[k] = j.add[k - 1] * kMultiplier + increment;
  }
  return j;
}

// The reference stays good only until this thread asks for a different increment, which overwrites
// the table.
const Jumps& jumps_of(u128 increment) {
  thread_local u128 cached_increment = 0;  // increments are odd, so 0 is never one
  thread_local Jumps cached;
  if (cached_increment != increment) {
    cached = jumps_for(increment);
    cached_increment = increment;
  }
  return cached;
}

// Three interleaved states each jump three steps; the remainder is stepped singly. For n = 8, six
// outputs come from the interleaved loop and two from the tail.
void fill_scalar(u128& state, const Jumps& jumps, std::span<std::uint64_t> out) {
  const std::size_t n = out.size();
  const std::size_t lanes = n / 3 * 3;
  const u128 inc = jumps.add[1];
  if (lanes > 0) {
    const u128 m = jumps.mul[3], c = jumps.add[3];
    u128 a = state * kMultiplier + inc;
    u128 b = a * kMultiplier + inc;
    u128 d = b * kMultiplier + inc;
    for (std::size_t i = 0;; i += 3) {
      out[i] = output(a);
      out[i + 1] = output(b);
      out[i + 2] = output(d);
      if (i + 3 == lanes) break;
      a = a * m + c;
      b = b * m + c;
      d = d * m + c;
    }
    // d produced the last interleaved output, so the tail continues from it.
    state = d;
  }
  for (std::size_t i = lanes; i < n; ++i) {
    state = state * kMultiplier + inc;
    out[i] = output(state);
  }
}

bool vector_fill_available() {
#if defined(KOVRA_VECTOR_FILL)
  static const bool available =
      __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512dq") != 0;
  return available;
#else
  return false;
#endif
}

// The caller must have checked vector_fill_available() first. Of 40 outputs with 16 lanes, 32 come
// from the lanes and 8 from fill_scalar, which picks up the state they left.
void fill_vector(u128& state, const Jumps& jumps, std::span<std::uint64_t> out) {
#if defined(KOVRA_VECTOR_FILL)
  const std::size_t lanes = out.size() / kLanes * kLanes;
  if (lanes > 0) fill_lanes(state, jumps, out.data(), lanes);
  fill_scalar(state, jumps, out.subspan(lanes));
#else
  fill_scalar(state, jumps, out);
#endif
}

bool lemire_pairs(const std::uint64_t* raw, std::size_t pairs, std::uint32_t bound,
                  std::uint32_t* out) {
#if defined(KOVRA_VECTOR_FILL)
  if (vector_fill_available()) return lemire_lanes(raw, pairs, bound, out);
#endif
  bool any = false;
  for (std::size_t k = 0; k < pairs; ++k) any |= lemire_pair(raw[k], bound, out + 2 * k);
  return any;
}

// Either route gives the same outputs and final state, so the choice affects speed only.
void fill(u128& state, const Jumps& jumps, std::span<std::uint64_t> out) {
  if (out.size() >= kLanes && vector_fill_available()) {
    fill_vector(state, jumps, out);
  } else {
    fill_scalar(state, jumps, out);
  }
}

}  // namespace kovra::compute::bulk
