// The vocabulary of the engine's method rows, below both the analyses and the method groups: an
// analysis declares its own rows without reaching up into the method layer.
#pragma once

#include <functional>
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

// One method: its name, its handler and its lane.
struct MethodRow {
  std::string name;
  Handler handler;
  Lane lane = Lane::Worker;
};
using MethodRows = std::vector<MethodRow>;

}  // namespace kovra::engine::methods
