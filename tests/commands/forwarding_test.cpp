// What the manifests do not say of a forwarding command: the request line's key order and float
// form, a payload the engine call refuses, JSON defaults, and engine errors handed back.
#include "commands/forwarding.hpp"

#include <gtest/gtest.h>

#include <array>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;

class Forwarding : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
};

TEST_F(Forwarding, RequestLineKeepsKeyOrderAndFloatForm) {
  const json got = sent("kovra_get_metrics", {{"accountId", "a1"}});
  const std::string raw = got["raw"];
  const auto at = [&](const char* k) { return raw.find(k); };
  EXPECT_LT(at("\"__kovra_rpc_token\""), at("\"account_id\""));
  EXPECT_LT(at("\"account_id\""), at("\"filter\""));
  EXPECT_LT(at("\"filter\""), at("\"initial_balance\""));
  EXPECT_LT(at("\"initial_balance\""), at("\"project_id\""));
  EXPECT_NE(raw.find("\"initial_balance\":10000.0"), std::string::npos) << raw;
}

// A `json` argument takes any value, so the shell sends a payload that is not an object; the
// engine call itself refuses it before a line is written.
TEST_F(Forwarding, APayloadThatIsNotAnObjectIsRefusedByTheEngineCall) {
  const auto before = manager->next_id.load();
  const auto refused = run("kovra_create_account", {{"payload", {1, 2}}});
  EXPECT_EQ(refused.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(refused.value.to_json()["code"], "INTERNAL");
  EXPECT_EQ(manager->next_id.load(), before + 1);  // the refused payload took an id, no more
}

// A JSON or list argument with a default: absent and null give the default, anything given is
// sent unchanged (an empty object and an empty list included).
TEST(ForwardParams, JsonDefaultsFillOnlyWhatIsAbsent) {
  using commands::ForwardParam;
  using Fill = ForwardParam::Fill;
  static constexpr std::array<ForwardParam, 2> params{
      {{"base_params", 0, Fill::JsonText, 0.0, "{}"},
       {"packages", 1, Fill::JsonText, 0.0, R"(["core","risk"])"}}};
  const commands::ForwardRow row{"things.get", params};
  const std::vector<std::pair<std::vector<json>, json>> cases = {
      {{nullptr, nullptr}, {{"base_params", json::object()}, {"packages", {"core", "risk"}}}},
      {{{{"window", 5}}, json::array()},
       {{"base_params", {{"window", 5}}}, {"packages", json::array()}}},
      {{json::object(), {"x"}}, {{"base_params", json::object()}, {"packages", {"x"}}}},
  };
  for (const auto& [values, want] : cases) {
    const auto got = commands::forward_params(row, CommandArgs(values));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->dump(), want.dump());
  }
}

TEST_F(Forwarding, EngineErrorsComeBackAsTheCommandErrorObject) {
  sidecar::stop_sidecar(*manager);
  const auto down = run("kovra_get_core_pack", {{"accountId", "a"}});
  EXPECT_EQ(down.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(down.value.to_json()["code"], "RPC.SIDECAR_DOWN");
}

}  // namespace
}  // namespace kovra
