// Ruin paths walked four at a time in vector registers, one path per lane: the same arithmetic in
// the same order as ruin_path, so every figure is the same.
#include "risk_of_ruin/ruin_lanes.hpp"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kovra::compute::risk_of_ruin {

#if defined(__x86_64__)

// Walks ruin paths with AVX2 on x86-64 and passes each lane's end state to ruin_result. ruin_lanes
// may only be called after ruin_lanes_available has returned true; the processor is asked once and
// the answer kept. On other architectures the answer is false and ruin_lanes writes nothing. The
// loop has no branch per lane: masks choose what each lane records, and a decided lane runs on
// with its outcome frozen.
bool ruin_lanes_available() {
  static const bool available = __builtin_cpu_supports("avx2") != 0;
  return available;
}

__attribute__((target("avx2"))) void ruin_lanes(const std::uint32_t* indices, std::size_t steps,
                                                const double* factor, const RuinLevels& lv,
                                                RuinPathResult* out) {
  const std::uint32_t* at[kRuinLanes];
  for (std::size_t k = 0; k < kRuinLanes; ++k) at[k] = indices + k * steps;
  const __m256d initial = _mm256_set1_pd(lv.initial);
  const __m256d ruin = _mm256_set1_pd(lv.ruin);
  const __m256d target = _mm256_set1_pd(lv.target);
  const __m256d infinity = _mm256_set1_pd(std::numeric_limits<double>::infinity());
  // Only the sign bit is set, so the and-not below clears it and leaves |c|.
  const __m256d sign = _mm256_set1_pd(-0.0);
  // All bits set serves twice: as a mask that is true in every lane, and as the step of an event
  // that has not happened. ruin_result compares that step with RuinPathEnd::kNone, so the two must
  // agree.
  const __m256i none = _mm256_set1_epi64x(-1);
  __m256d growth = _mm256_set1_pd(1.0);
  __m256d last = initial, stop_equity = _mm256_setzero_pd(), path_min = infinity;
  __m256d stopped = _mm256_setzero_pd();
  __m256i ruin_step = none, target_step = none;
  for (std::uint64_t j = 0; j < steps; ++j) {
    // The intrinsic takes its highest lane first, hence path 3 down to path 0: lane k then holds
    // path k.
    growth = _mm256_mul_pd(growth, _mm256_set_pd(factor[at[3][j]], factor[at[2][j]],
                                                 factor[at[1][j]], factor[at[0][j]]));
    __m256d c = _mm256_mul_pd(initial, growth);
    // A value that is not finite (|c| not below infinity, NaN included) counts as 0.
    c = _mm256_and_pd(c, _mm256_cmp_pd(_mm256_andnot_pd(sign, c), infinity, _CMP_LT_OQ));
    const __m256d within = j <= lv.step_limit ? _mm256_castsi256_pd(none) : _mm256_setzero_pd();
    // The first ruin step is still recorded after a lane has stopped at its target, and the
    // reverse; ruin_result goes by which came first.
    const __m256d ruin_now = _mm256_and_pd(
        _mm256_and_pd(within, _mm256_castsi256_pd(_mm256_cmpeq_epi64(ruin_step, none))),
        _mm256_cmp_pd(c, ruin, _CMP_LE_OQ));
    const __m256d target_now = _mm256_and_pd(
        _mm256_and_pd(within, _mm256_castsi256_pd(_mm256_cmpeq_epi64(target_step, none))),
        _mm256_cmp_pd(c, target, _CMP_GE_OQ));
    const __m256i step = _mm256_set1_epi64x(static_cast<long long>(j));
    ruin_step = _mm256_blendv_epi8(ruin_step, step, _mm256_castpd_si256(ruin_now));
    target_step = _mm256_blendv_epi8(target_step, step, _mm256_castpd_si256(target_now));
    const __m256d set_now = _mm256_or_pd(ruin_now, target_now);
    // c < path_min ? c : path_min, as std::min, on the lanes still walking.
    path_min = _mm256_blendv_pd(_mm256_min_pd(c, path_min), path_min, stopped);
    // Uses the mask from before this step, as the minimum above does. Updating stopped any earlier
    // would lose the equity of the deciding step in both.
    stop_equity = _mm256_blendv_pd(stop_equity, c, _mm256_andnot_pd(stopped, set_now));
    stopped = _mm256_or_pd(stopped, set_now);
    last = c;
  }
  alignas(32) double last_v[4], stop_v[4], min_v[4], stopped_v[4];
  alignas(32) std::uint64_t ruin_v[4], target_v[4];
  _mm256_store_pd(last_v, last);
  _mm256_store_pd(stop_v, stop_equity);
  _mm256_store_pd(min_v, path_min);
  _mm256_store_pd(stopped_v, stopped);
  _mm256_store_si256(reinterpret_cast<__m256i*>(ruin_v), ruin_step);
  _mm256_store_si256(reinterpret_cast<__m256i*>(target_v), target_step);
  for (std::size_t k = 0; k < kRuinLanes; ++k) {
    RuinPathEnd end;
    end.last = last_v[k];
    end.stop_equity = stop_v[k];
    end.path_min = min_v[k];
    end.stopped = std::signbit(stopped_v[k]);  // an all-ones lane reads as a negative NaN
    end.ruin_step = ruin_v[k];
    end.target_step = target_v[k];
    out[k] = ruin_result(end, lv);
  }
}

#else

bool ruin_lanes_available() { return false; }

void ruin_lanes(const std::uint32_t*, std::size_t, const double*, const RuinLevels&,
                RuinPathResult*) {}

#endif

}  // namespace kovra::compute::risk_of_ruin
