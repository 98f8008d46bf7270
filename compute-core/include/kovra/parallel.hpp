// The process-wide data-parallel pool. A map writes each result into its own slot, so results are
// gathered in input order and never depend on the number of threads or on scheduling.
#pragma once

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <cstddef>
#include <type_traits>
#include <vector>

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

}  // namespace kovra::compute
