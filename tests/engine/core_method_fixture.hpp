// The engine fixture for methods the compute core answers: the core's own answer on the
// parameters the engine prepares, to hold the engine's figures against.
#pragma once

#include <filesystem>
#include <kovra/compute_core.hpp>
#include <string>
#include <vector>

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
  // A real export by its path below the shared fixtures.
  static std::string real_fixture(const std::string& relative) {
    return (std::filesystem::path(KOVRA_REAL_FIXTURES) / relative).string();
  }
  // The selection of one account holding `trades`, stored under the file hash `hash`.
  json selection_of(std::vector<importers::ImportedTrade> trades, const std::string& hash) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.trades = std::move(trades);
    auto s = store(r, hash);
    EXPECT_TRUE(s.has_value()) << (s ? "" : s.error().message);
    return {{"account_id", s.has_value() ? (*s)["account_id"] : json()},
            {"project_id", nullptr},
            {"filter", nullptr}};
  }
  // The selection of a real statement that carries magic numbers.
  json real() {
    const json imported =
        ok("imports.run",
           {{"file_path", real_fixture("mt4_html/startrader-gbk-magic-comment-rows.htm")}});
    return {{"account_id", imported["account_id"]}, {"project_id", nullptr}, {"filter", nullptr}};
  }
  // `p` with the members of `extra` set over it.
  static json with(json p, const json& extra) {
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
};

}  // namespace kovra::engine::testing
