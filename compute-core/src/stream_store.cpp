// Copies that bypass the cache on the way out.
#include "stream_store.hpp"

#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace kovra::compute {

void copy_streaming(std::span<const std::uint32_t> from, std::uint32_t* to) {
  std::size_t n = from.size();
  const std::uint32_t* src = from.data();
#if defined(__x86_64__)
  // Ordinary stores up to the first 16-byte boundary, then whole 16-byte streaming stores.
  while (n > 0 && (reinterpret_cast<std::uintptr_t>(to) & 15U) != 0) {
    *to++ = *src++;
    --n;
  }
  for (; n >= 4; n -= 4, src += 4, to += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
  }
  _mm_sfence();
#endif
  if (n > 0) std::memcpy(to, src, n * sizeof(std::uint32_t));
}

}  // namespace kovra::compute
