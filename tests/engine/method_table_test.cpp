// The engine's method table: every module's rows side by side, each name once.
#include <gtest/gtest.h>

#include "methods/all_methods.hpp"

namespace kovra::engine {
namespace {

using nlohmann::json;

Result<json> answer(methods::MethodContext&, const json&) { return json(true); }

TEST(MethodTableDeathTest, ADuplicateNameStopsTheEngineAndNamesTheMethod) {
  EXPECT_DEATH(
      {
        methods::MethodTable table;
        table.add("test.same", answer);
        table.add("test.same", answer, methods::Lane::Inline);
      },
      "duplicate engine method test\\.same");
  // Every module's own name clashing with one the full table already holds stops it the same
  // way: the table the engine starts with has each name once.
  EXPECT_DEATH(
      {
        methods::MethodTable table = methods::build_method_table();
        table.add("accounts.list", answer);
      },
      "duplicate engine method accounts\\.list");
}

TEST(MethodTable, TheFullTableBuildsWithEachModulesRows) {
  const methods::MethodTable table = methods::build_method_table();
  for (const char* name :
       {"system.ping", "accounts.list", "imports.run", "trades.list", "projects.list",
        "metrics.basic", "packs.core", "computecore.snapshot_params"}) {
    EXPECT_NE(table.find(name), nullptr) << name;
  }
  EXPECT_EQ(table.find("system.ping")->lane, methods::Lane::Inline);
}

}  // namespace
}  // namespace kovra::engine
