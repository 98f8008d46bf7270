// The engine shipped with the application: trusted by its embedded digest, it starts offline and
// answers.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <thread>

#include "engine_link/engine_commands.hpp"
#include "engine_link/engine_process.hpp"
#include "engine_link/engine_settings.hpp"
#include "support/engine_fixture.hpp"

namespace kovra::sidecar {
namespace {

using namespace std::chrono_literals;

// The engine built with the application, beside its build output, trusted by the digest that
// the build embedded: it starts offline and answers its ping.
class RealEngineTest : public testing::EngineFixture {};

TEST_F(RealEngineTest, ShippedEngineStartsOfflineAndAnswers) {
  const std::filesystem::path engine = REAL_ENGINE_PATH;
  ASSERT_STREQ(kEmbeddedEngineSha256, crypto::sha256_hex(testing::read_file(engine)).c_str());
  set_engine_settings({engine.parent_path(), kEmbeddedEngineSha256, workspace()});
  ComponentOptions options;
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
    std::lock_guard lock(manager->child_mu);
    ASSERT_TRUE(manager->child.has_value());
    pid = manager->child->pid();
  }
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(events.wait_for_status_count("ready", 2, 20000ms))
      << testing::LogCapture::instance().lines().size();
  EXPECT_EQ(events.statuses(), (std::vector<std::string>{"starting", "ready", "crashed",
                                                         "restarting", "starting", "ready"}));
  auto pong = send_rpc_request(*manager, "system.ping", nullptr, 2000ms);
  EXPECT_TRUE(pong);
}

// Parameters as deep as the back end lets through are read by the engine, not refused.
TEST_F(RealEngineTest, DeepestParametersTheBackEndSendsAreAnswered) {
  const std::filesystem::path engine = REAL_ENGINE_PATH;
  set_engine_settings({engine.parent_path(), kEmbeddedEngineSha256, workspace()});
  ComponentOptions options;
  options.refresh_delay = 3600s;
  ASSERT_TRUE(ensure_sidecar_ready(manager, app, options));
  nlohmann::json inner = 1;
  for (std::size_t i = 2; i < kMaxRequestNesting; ++i) inner = nlohmann::json::array({inner});
  auto pong = send_rpc_request(*manager, "system.ping", {{"deep", inner}}, 2000ms);
  EXPECT_TRUE(pong) << display_text(pong.error());
  auto refused =
      send_rpc_request(*manager, "system.ping", {{"deep", nlohmann::json::array({inner})}}, 2000ms);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ErrorCode::RpcInvalidParams);
}

// Thousands of requests written back to back to the engine alone, half answered on its worker
// pool and half on its reading thread: every reply line parses and every id is answered once.
TEST_F(RealEngineTest, PipelinedRequestsAreEachAnsweredExactlyOnce) {
  auto exe = open_verified_executable(REAL_ENGINE_PATH);
  ASSERT_TRUE(exe && exe->has_value());
  auto spawned = spawn_engine(
      **exe, REAL_ENGINE_PATH,
      {{"KOVRA_WORKSPACE_DIR", workspace().string()}, {"KOVRA_RPC_TOKEN", manager->token()}});
  ASSERT_TRUE(spawned) << display_text(spawned.error());
  EngineWriter writer(std::move(spawned->stdin_w));
  EngineOutput output(std::move(spawned->stdout_r));
  // Standard error is drained so the engine never blocks on it.
  std::thread drain([fd = std::move(spawned->stderr_r)] {
    char buf[4096];
    while (::read(fd.get(), buf, sizeof buf) > 0) {
    }
  });

  constexpr std::uint64_t kRequests = 20000;
  std::thread feed([&] {
    std::string batch;
    for (std::uint64_t id = 1; id <= kRequests; ++id) {
      const char* method = id % 2 == 0 ? "system.ping" : "accounts.list";
      batch += *request_line(id, method, *request_params(nullptr, manager->token()));
      if (batch.size() > 64 * 1024 || id == kRequests) {
        EXPECT_TRUE(writer.write_all(batch));
        batch.clear();
      }
    }
    // Closing its input ends the engine once every reply is out.
    writer = EngineWriter(UniqueFd());
  });

  std::map<std::uint64_t, int> answers;
  std::vector<std::string> unreadable;
  std::size_t errors = 0;
  for (auto r = output.read_line(); r.kind == EngineOutput::Kind::Line; r = output.read_line()) {
    if (auto reply = parse_response(r.line)) {
      ++answers[reply->id];
      if (std::holds_alternative<RpcError>(reply->outcome)) ++errors;
    } else if (!parse_event(r.line)) {
      unreadable.push_back(r.line.substr(0, 200));
    }
  }
  feed.join();
  spawned->child->wait();
  drain.join();

  EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " unreadable, first: " << unreadable[0];
  EXPECT_EQ(answers.size(), kRequests);
  std::size_t twice = 0;
  for (const auto& [id, n] : answers) twice += n != 1 ? 1 : 0;
  EXPECT_EQ(twice, 0u);
  EXPECT_EQ(errors, 0u);
}

}  // namespace
}  // namespace kovra::sidecar
