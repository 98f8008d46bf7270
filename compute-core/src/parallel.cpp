// The process-wide data-parallel pool.
#include "kovra/parallel.hpp"

namespace kovra::compute {

tbb::task_arena& compute_pool() {
  // Built on first use, lives for the whole process; default concurrency = hardware threads.
  static tbb::task_arena arena;
  return arena;
}

}  // namespace kovra::compute
