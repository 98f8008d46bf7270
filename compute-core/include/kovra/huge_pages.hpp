// Backing a large buffer that is not touched yet with huge pages: on this platform the first
// touch of fresh memory costs a fault per 4 KiB page, and a buffer of megabytes (a column of a
// million trades, the trades of a large import) pays thousands of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kovra::compute {

inline void advise_huge_pages([[maybe_unused]] const void* data,
                              [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto at = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (at + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (at + bytes) & ~(kHuge - 1);
  // Only advice: where the kernel has no huge page to give, the buffer fills as before.
  if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// The same for the unused capacity of a vector just reserved.
template <typename Vector>
void advise_huge_pages(const Vector& v) {
  advise_huge_pages(v.data(), v.capacity() * sizeof(typename Vector::value_type));
}

// An empty vector with room for n elements on huge pages where the kernel gives them.
template <typename T>
std::vector<T> reserved_on_huge_pages(std::size_t n) {
  std::vector<T> v;
  v.reserve(n);
  advise_huge_pages(v);
  return v;
}

}  // namespace kovra::compute
