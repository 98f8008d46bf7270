// The importers back their large row buffers with huge pages through the compute core's helper.
#pragma once

#include <tbb/parallel_for.h>

#include <cstddef>
#include <cstdint>

#include "kovra/huge_pages.hpp"

namespace kovra::engine {

using compute::advise_huge_pages;

// Touches every page of a vector's unused capacity, side by side. Filling a fresh buffer of
// a hundred megabytes from one thread spends most of its time in page faults (and the zeroing
// of each huge page); taken by several threads first, the filling itself only writes memory.
template <typename Vector>
void fault_in_side_by_side(Vector& v) {
  constexpr std::size_t kPage = 4096;
  auto* const begin = reinterpret_cast<volatile unsigned char*>(v.data() + v.size());
  const std::size_t bytes = (v.capacity() - v.size()) * sizeof(typename Vector::value_type);
  const std::size_t pages = bytes / kPage;
  constexpr std::size_t kPagesPerTask = compute::kHugePageBytes / kPage;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pages, kPagesPerTask),
                    [&](const tbb::blocked_range<std::size_t>& r) {
                      for (std::size_t p = r.begin(); p != r.end(); ++p) begin[p * kPage] = 0;
                    });
}

}  // namespace kovra::engine
