// The engine fixture for methods the compute core answers: the core's own answer on the
// parameters the engine prepares, to hold the engine's figures against.
#pragma once

#include <kovra/compute_core.hpp>

#include "engine_fixture.hpp"

namespace kovra::engine::testing {

class CoreMethodFixture : public EngineFixture {
 protected:
  // The compute core's answer on the parameters the engine prepares for `method`.
  json core_answer(const std::string& method, const json& params) {
    const json snap = ok("computecore.snapshot_params", {{"method", method}, {"params", params}});
    auto core = compute::dispatch_method(snap["method"].get<std::string>(), snap["params"]);
    EXPECT_TRUE(core && core->has_value()) << method;
    return core && core->has_value() ? core->value() : json();
  }
  // `p` with the members of `extra` set over it.
  static json with(json p, const json& extra) {
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
};

}  // namespace kovra::engine::testing
