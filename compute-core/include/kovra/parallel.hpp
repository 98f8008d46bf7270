// The process-wide data-parallel pool. A map writes each result into its own slot, so results are
// gathered in input order and never depend on the number of threads or on scheduling.
#pragma once

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "kovra/error.hpp"

namespace kovra::compute {

tbb::task_arena& compute_pool();

// Calls fn(i) for i in [0, n) on the pool and returns the results in index order. fn must only
// read shared inputs; draw every random number before calling.
template <class Fn>
auto parallel_map(std::size_t n, Fn&& fn) -> std::vector<std::invoke_result_t<Fn&, std::size_t>> {
  using R = std::invoke_result_t<Fn&, std::size_t>;
  std::vector<R> out(n);
  compute_pool().execute([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n),
                      [&](const tbb::blocked_range<std::size_t>& r) {
                        for (std::size_t i = r.begin(); i != r.end(); ++i) out[i] = fn(i);
                      });
  });
  return out;
}

// The first failure that scan(begin, end) reports over [0, n) split into ranges, in index order.
// A long list is scanned on the pool in chunks, each stopping at its own first failure.
template <class Scan>
Check first_failure_in_chunks(std::size_t n, Scan&& scan) {
  constexpr std::size_t kSequentialUpTo = 20000, kChunks = 16;
  if (n <= kSequentialUpTo) return scan(std::size_t{0}, n);
  const std::size_t step = (n + kChunks - 1) / kChunks;
  for (Check& e : parallel_map(kChunks, [&](std::size_t c) {
         return scan(std::min(n, c * step), std::min(n, (c + 1) * step));
       })) {
    if (e) return std::move(e);
  }
  return std::nullopt;
}

// The first failure of check(i) for i in [0, n), in index order: the very failure a loop from 0
// reports.
template <class Fn>
Check first_failure(std::size_t n, Fn&& check) {
  return first_failure_in_chunks(n, [&check](std::size_t begin, std::size_t end) -> Check {
    for (std::size_t i = begin; i < end; ++i) {
      if (Check e = check(i)) return e;
    }
    return std::nullopt;
  });
}

// The same failure, found faster: passes(i) is a cheap test without branches that holds only
// where check(i) finds nothing. Blocks of rows are read at the speed of that test; only a block
// where it fails somewhere is checked again, row by row, for its first failure.
template <class Passes, class Fn>
Check first_failure(std::size_t n, Passes&& passes, Fn&& check) {
  constexpr std::size_t kBlock = 1024;
  return first_failure_in_chunks(n, [&](std::size_t begin, std::size_t end) -> Check {
    for (std::size_t b = begin; b < end; b += kBlock) {
      const std::size_t e = std::min(end, b + kBlock);
      bool all = true;
      for (std::size_t i = b; i < e; ++i) all &= passes(i);
      if (all) continue;
      for (std::size_t i = b; i < e; ++i) {
        if (Check f = check(i)) return f;
      }
    }
    return std::nullopt;
  });
}

}  // namespace kovra::compute
