// The vocabulary of the engine's method rows, below both the analyses and the method groups: an
// analysis declares its own rows without reaching up into the method layer.
#pragma once

#include <functional>
#include <kovra/bench_case.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/method_context.hpp"
#include "common/result.hpp"

namespace kovra::engine::methods {

using Json = nlohmann::json;
using Handler = std::function<Result<Json>(MethodContext&, const Json& params)>;

// Quick methods answer on the reading thread; everything else runs on a worker so that a long
// import never holds up a ping.
enum class Lane { Inline, Worker };

// How the engine bench times a method: one case, or several for a method benched under more than
// one setting (the parameter lab's experiments); none leaves it out of the bench.
using Bench = std::vector<compute::BenchCase>;

template <class... Params>
Bench bench_of(compute::BenchClass kind, Params... params) {
  if constexpr (sizeof...(params) == 0) {
    return {{kind, "{}"}};
  } else {
    return {compute::BenchCase{kind, std::string_view(params)}...};
  }
}
// A method linear or n log n in the trades, with the parameters the bench sends (JSON objects'
// texts; "{}" when none are given).
template <class... Params>
Bench linear_bench(Params... params) {
  return bench_of(compute::BenchClass::Linear, params...);
}
// A simulation, clustering or search at its work caps.
template <class... Params>
Bench capped_bench(Params... params) {
  return bench_of(compute::BenchClass::Capped, params...);
}

// One method: its name, its handler, how the bench times it and its lane.
struct MethodRow {
  std::string name;
  Handler handler;
  Bench bench = {};
  Lane lane = Lane::Worker;
};
using MethodRows = std::vector<MethodRow>;

}  // namespace kovra::engine::methods
