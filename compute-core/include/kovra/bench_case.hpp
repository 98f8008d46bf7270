// The engine bench's setting of a method, declared with the method's row (the core's rows and the
// engine's alike), so the bench's table is read from the rows and never written by hand.
#pragma once

#include <string_view>

namespace kovra::compute {

// How the engine bench times an engine method: "linear" (linear or n log n in the trades, held to
// 5 x metrics.basic) or "capped" (simulations, clustering and searches at their work caps, held to
// 50 x), and the parameters it sends beside the selection, a JSON object's text. `None` leaves
// the method out of the bench.
enum class BenchClass : unsigned char { None, Linear, Capped };
struct BenchCase {
  BenchClass kind = BenchClass::None;
  std::string_view params = "{}";
};

}  // namespace kovra::compute
