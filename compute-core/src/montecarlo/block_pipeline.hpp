// Drawing blocks of random paths on the calling thread while the pool evaluates the blocks drawn
// before. Draws stay on the calling thread and in block order, so the streams, and with them
// every result, do not depend on the number of threads.
#pragma once

#include <oneapi/tbb/task_group.h>

#include <cstddef>
#include <memory>

#include "kovra/parallel.hpp"

namespace kovra::compute {

// For k = 0 .. count-1: draw(k, slot) on the calling thread, then evaluate(k, slot) as a task of
// its own on the pool, up to `slots` tasks at a time; done(k, slot) runs on the calling thread in
// order once task k has finished and before its slot is drawn into again. For evaluations that
// are each one thread's work, so that several run while the next draws are made.
template <class Draw, class Evaluate, class Done>
void run_in_flight(std::size_t count, std::size_t slots, Draw&& draw, Evaluate&& evaluate,
                   Done&& done) {
  if (slots == 0) slots = 1;
  const auto tasks = std::make_unique<tbb::task_group[]>(slots);
  const auto finish = [&](std::size_t k) {
    compute_pool().execute([&] { tasks[k % slots].wait(); });
    done(k, k % slots);
  };
  for (std::size_t k = 0; k < count; ++k) {
    if (k >= slots) finish(k - slots);
    draw(k, k % slots);
    compute_pool().execute(
        [&, k] { tasks[k % slots].run([&evaluate, k, slots] { evaluate(k, k % slots); }); });
  }
  for (std::size_t k = count > slots ? count - slots : 0; k < count; ++k) finish(k);
}

}  // namespace kovra::compute
