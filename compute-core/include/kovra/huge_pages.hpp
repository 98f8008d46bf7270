// Large working buffers on huge pages: on this platform the first touch of fresh memory costs a
// fault per 4 KiB page, and a buffer of megabytes (a column of a million trades, the trades of a
// large import) pays thousands of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kovra::compute {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Advises huge pages for the whole 2 MiB pages inside a buffer that is not touched yet.
inline void advise_huge_pages([[maybe_unused]] const void* data,
                              [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = kHugePageBytes;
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

// An empty vector with room for n elements, its inner 2 MiB pages advised for huge pages.
template <typename T>
std::vector<T> reserved_on_huge_pages(std::size_t n) {
  std::vector<T> v;
  v.reserve(n);
  advise_huge_pages(v);
  return v;
}

// A fixed number of values left uninitialised, for a buffer that is written before it is read.
// From 2 MiB on it starts on a huge-page boundary and fills whole huge pages, so its first touch
// costs a fault per 2 MiB rather than per 4 KiB.
template <typename T>
class HugeBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  HugeBuffer() = default;
  explicit HugeBuffer(std::size_t n) : size_(n) {
    if (n == 0) return;
    if (n > SIZE_MAX / sizeof(T) - kHugePageBytes) throw std::bad_alloc();
    std::size_t bytes = n * sizeof(T);
    const bool huge = bytes >= kHugePageBytes;
    if (huge) bytes = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* p = huge ? std::aligned_alloc(kHugePageBytes, bytes) : std::malloc(bytes);
    if (p == nullptr) throw std::bad_alloc();
    if (huge) advise_huge_pages(p, bytes);
    data_.reset(static_cast<T*>(p));
  }

  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](std::size_t i) { return data_.get()[i]; }
  const T& operator[](std::size_t i) const { return data_.get()[i]; }
  const T& front() const { return data_.get()[0]; }
  const T& back() const { return data_.get()[size_ - 1]; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T[], Free> data_;
  std::size_t size_ = 0;
};

}  // namespace kovra::compute
