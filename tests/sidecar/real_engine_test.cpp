/*
 * Runs the real engine binary through the sidecar manager, once for a plain start and once for
 * recovery after a kill. Each test first stores the engine's directory, expected digest and
 * workspace in the shared settings, then calls ensure_sidecar_ready, and only then sends requests
 * through the manager. The second test also follows the status events that the fixture collects.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "sidecar/engine_commands.hpp"
#include "sidecar/engine_settings.hpp"
#include "support/engine_fixture.hpp"

namespace kovra::sidecar {
namespace {

using namespace std::chrono_literals;

// The engine built with the application, beside its build output, trusted by the digest that
// the build embedded: it starts offline and answers its ping.
class RealEngineTest : public testing::EngineFixture {};

TEST_F(RealEngineTest, ShippedEngineStartsOfflineAndAnswers) {
  const std::filesystem::path engine = REAL_ENGINE_PATH;
  // Comparing the digest first makes a stale or rebuilt binary fail here, before any process is
  // started.
  ASSERT_STREQ(kEmbeddedEngineSha256, crypto::sha256_hex(testing::read_file(engine)).c_str());
  set_engine_settings({engine.parent_path(), kEmbeddedEngineSha256, workspace()});
  ComponentOptions options;
  // An hour is far beyond the waits in this test, which keeps the delayed refresh out of its way.
  options.refresh_delay = 3600s;
  auto r = ensure_sidecar_ready(manager, app, options);
  ASSERT_TRUE(r) << display_text(r.error());
  auto pong = send_rpc_request(*manager, "system.ping", nullptr, 2000ms);
  ASSERT_TRUE(pong) << display_text(pong.error());
  auto version = send_rpc_request(*manager, "system.version", nullptr, 5000ms);
  ASSERT_TRUE(version) << display_text(version.error());
  EXPECT_TRUE((*version)["version"].is_string());
}

TEST_F(RealEngineTest, KilledEngineIsRestarted) {
  const std::filesystem::path engine = REAL_ENGINE_PATH;
  set_engine_settings({engine.parent_path(), kEmbeddedEngineSha256, workspace()});
  ComponentOptions options;
  options.refresh_delay = 3600s;
  ASSERT_TRUE(ensure_sidecar_ready(manager, app, options));
  pid_t pid = -1;
  {
    // The lock covers only the copying of the pid and is released before the long wait, so it
    // cannot hold up code that needs child_mu during the restart.
    std::lock_guard lock(manager->child_mu);
    ASSERT_TRUE(manager->child.has_value());
    pid = manager->child->pid();
  }
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  // The first start already produced one "ready", so waiting for a count of 1 would return before
  // the restart had happened.
  ASSERT_TRUE(events.wait_for_status_count("ready", 2, 20000ms))
      << testing::LogCapture::instance().lines().size();
  EXPECT_EQ(events.statuses(), (std::vector<std::string>{"starting", "ready", "crashed",
                                                         "restarting", "starting", "ready"}));
  auto pong = send_rpc_request(*manager, "system.ping", nullptr, 2000ms);
  EXPECT_TRUE(pong);
}

}  // namespace
}  // namespace kovra::sidecar
