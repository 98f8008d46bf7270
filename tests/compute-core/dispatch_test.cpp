#include <gtest/gtest.h>

#include "kovra/compute_core.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;

TEST(MethodTable, HoldsTheFiftyFiveMethodsInOrder) {
  auto table = method_table();
  ASSERT_EQ(table.size(), 55U);
  EXPECT_EQ(table.front().name, "computecore.ping");
  EXPECT_EQ(table.back().name, "basic.compute_metrics");
  int profit_net = 0, mfe = 0;
  for (const auto& row : table) {
    profit_net += row.primary_key == "profit_net";
    mfe += row.primary_key == "mfe_pips";
  }
  EXPECT_EQ(profit_net, 43);
  EXPECT_EQ(mfe, 7);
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
    ASSERT_EQ(r["migrated"].size(), 55U);
    EXPECT_EQ(r["migrated"][0], "computecore.ping");
    EXPECT_EQ(r["migrated"][54], "basic.compute_metrics");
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
