// The compute core's dispatch by name: every row's primary key, its refusals and its answers
// through the one entry point.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kovra/compute_core.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;

// The primary data key of a method, by the table's rule: none for the service methods, "mfe_pips"
// for the MFE/MAE methods, "profits" for Monte Carlo and the basic metrics, "values" for the
// distribution, "profit_net" for every other method.
std::string_view expected_key(std::string_view name) {
  if (name.starts_with("computecore.")) return "";
  if (name.starts_with("mfe_mae.")) return "mfe_pips";
  if (name == "montecarlo.run_montecarlo" || name == "basic.compute_metrics") return "profits";
  if (name == "distribution.compute") return "values";
  return "profit_net";
}

TEST(MethodTable, EveryDeclaredNameHasOneRowWithAHandlerAndItsKey) {
  auto table = method_table();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front().name, "computecore.ping");
  EXPECT_EQ(table.back().name, "basic.compute_metrics");
  std::set<std::string_view> names;
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_NE(row.handler, nullptr);
    EXPECT_EQ(row.primary_key, expected_key(row.name));
  }
}

TEST(Ping, SameAnswerWhateverTheParameters) {
  for (const json& params : {json(nullptr), json::array({1}), json::object()}) {
    auto out = dispatch_method("computecore.ping", params);
    ASSERT_TRUE(out && out->has_value());
    const json& r = out->value();
    EXPECT_EQ(r.size(), 5U);
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["version"], "0.1.0");
    EXPECT_EQ(r["package"], "kovra-compute-core");
    // The table's names in its order, from "computecore.ping" to "basic.compute_metrics".
    json names = json::array();
    for (const auto& row : method_table()) names.push_back(row.name);
    EXPECT_EQ(r["migrated"], names);
  }
}

TEST(Echo, DropsOnlyTheTopLevelToken) {
  struct Case {
    json params, echo;
  } cases[] = {
      {{{"a", 1}, {"__kovra_rpc_token", "t"}}, {{"a", 1}}},
      {"text", "text"},
      {nullptr, nullptr},
      {{{"b", {{"__kovra_rpc_token", "t"}}}}, {{"b", {{"__kovra_rpc_token", "t"}}}}},
  };
  for (const auto& c : cases) {
    auto out = dispatch_method("computecore.echo", c.params);
    ASSERT_TRUE(out && out->has_value());
    EXPECT_EQ(out->value()["echo"].dump(), c.echo.dump());
    EXPECT_EQ(out->value()["engine"], out->value()["engine"].get<std::string>());
  }
}

TEST(Dispatch, DeclinesUnknownNamesWrongShapesAndMissingKeys) {
  struct Case {
    const char* method;
    json params;
  } cases[] = {
      {"distribution.compute", {{"profit_net", {1, 2}}}},
      {"basic.compute_metrics", {{"profit_net", {1}}}},
      {"mfe_mae.full", json::array()},
      {"Sessions.compute", {{"profit_net", json::array()}}},
      {"sessions.compute ", {{"profit_net", json::array()}}},
      {"sessions", {{"profit_net", json::array()}}},
      {"metrics.basic", {{"profit_net", json::array()}}},
      {"", json::object()},
  };
  for (const auto& c : cases) EXPECT_FALSE(dispatch_method(c.method, c.params)) << c.method;
}

TEST(Dispatch, RowsWithoutAHandlerDeclineInsteadOfFailing) {
  for (const auto& row : method_table()) {
    if (row.handler != nullptr) continue;
    json params{{std::string(row.primary_key), json::array()}};
    EXPECT_FALSE(dispatch_method(row.name, params)) << row.name;
  }
}

}  // namespace
}  // namespace kovra::compute
