// Drawing one block of random paths on the calling thread while the pool evaluates the previous
// one. Draws stay on the calling thread and in block order, so the streams, and with them every
// result, do not depend on the number of threads.
#pragma once

#include <oneapi/tbb/task_group.h>

#include <cstddef>

#include "kovra/parallel.hpp"

namespace kovra::compute {

// For k = 0 .. count-1: draw(k, slot) on the calling thread, evaluate(k, slot) on the pool, then
// done(k, slot) on the calling thread once block k is evaluated, in block order. The slot (0 or
// 1) names the buffer block k uses; at most two blocks are alive at a time.
template <class Draw, class Evaluate, class Done>
void run_pipelined(std::size_t count, Draw&& draw, Evaluate&& evaluate, Done&& done) {
  tbb::task_group running;
  const auto finish = [&](std::size_t k) {
    compute_pool().execute([&] { running.wait(); });
    done(k, k % 2);
  };
  for (std::size_t k = 0; k < count; ++k) {
    draw(k, k % 2);
    if (k > 0) finish(k - 1);
    compute_pool().execute([&, k] { running.run([&evaluate, k] { evaluate(k, k % 2); }); });
  }
  if (count > 0) finish(count - 1);
}

}  // namespace kovra::compute
