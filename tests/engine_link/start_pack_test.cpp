// Tests of the core pack of the scope the page opened last, asked for as soon as the engine is up:
// the page's first identical request then finds it under way or done instead of waiting for it.
#include "engine_link/start_pack.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "engine_link/engine_call.hpp"
#include "support/engine_fixture.hpp"

namespace kovra::sidecar {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::LogCapture;

class StartPackTest : public testing::EngineFixture {
 protected:
  const json params = {{"account_id", "a1"},
                       {"filter", nullptr},
                       {"initial_balance", 10000.0},
                       {"project_id", nullptr}};

  // A second start of the engine, once the first has remembered the page's request; returns
  // when the start's warm-up has been answered.
  void restart_and_warm() {
    ASSERT_TRUE(call_engine(*manager, kStartPackMethod, params));
    stop_sidecar(*manager);
    const std::size_t before = LogCapture::instance().count("start pack asked ahead");
    ASSERT_TRUE(start());
    for (int i = 0; i < 500 && LogCapture::instance().count("start pack asked ahead") == before;
         ++i)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(LogCapture::instance().count("start pack asked ahead"), before + 1);
  }
  // Engine requests sent so far (each takes the next id).
  std::uint64_t sent() const { return manager->next_id.load(); }
};

TEST_F(StartPackTest, ThePagesRequestIsRememberedInTheWorkspace) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(call_engine(*manager, kStartPackMethod, params));
  EXPECT_EQ(testing::read_file(workspace() / "start-pack.json"), params.dump());
  // Other methods are not.
  ASSERT_TRUE(call_engine(*manager, "packs.risk", {{"account_id", "b2"}}));
  EXPECT_EQ(testing::read_file(workspace() / "start-pack.json"), params.dump());
}

TEST_F(StartPackTest, TheNextStartsFirstIdenticalRequestTakesTheWarmedAnswer) {
  ASSERT_TRUE(start());
  restart_and_warm();
  const std::uint64_t warmed = sent();
  ASSERT_TRUE(call_engine(*manager, kStartPackMethod, params));
  EXPECT_EQ(sent(), warmed) << "answered from the warm-up";
  ASSERT_TRUE(call_engine(*manager, kStartPackMethod, params));
  EXPECT_EQ(sent(), warmed + 1) << "the warm-up is handed out once";
}

TEST_F(StartPackTest, AWriteAfterTheWarmUpMakesThePageAskTheEngine) {
  ASSERT_TRUE(start());
  restart_and_warm();
  manager->shared_replies.invalidate();
  const std::uint64_t warmed = sent();
  ASSERT_TRUE(call_engine(*manager, kStartPackMethod, params));
  EXPECT_EQ(sent(), warmed + 1);
}

}  // namespace
}  // namespace kovra::sidecar
