// Tests of the bodies of the engine commands: readiness, restart, component installation and
// status.
#include "engine_link/engine_commands.hpp"

#include <gtest/gtest.h>

#include "component_update/component_paths.hpp"
#include "support/engine_fixture.hpp"

namespace kovra::sidecar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::LogCapture;

class EngineCommandsTest : public testing::EngineFixture {
 protected:
  // The base set-up runs first, so the service variables set below are the ones in force when a
  // test begins.
  void SetUp() override {
    EngineFixture::SetUp();
    // An hour puts the delayed component refresh far beyond the end of any test.
    options.refresh_delay = 3600s;
    // No service is reachable: everything here must work offline.
    setenv("KOVRA_WEB_API_BASE", "https://api.kovra-test.example/x", 1);
    // Has the form host:port:connect-host:connect-port and sends the test host to a local port
    // where no service is expected, so a request fails without leaving the machine.
    setenv("KOVRA_HTTP_CONNECT_TO", "api.kovra-test.example:443:127.0.0.1:9", 1);
  }
  ComponentOptions options;
};

TEST_F(EngineCommandsTest, ReadinessStartsTheTrustedShippedCopyOffline) {
  auto r = ensure_sidecar_ready(manager, app, options);
  ASSERT_TRUE(r) << display_text(r.error());
  EXPECT_TRUE(r->is_null());
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Ready);
  EXPECT_GE(LogCapture::instance().count("bundled sidecar self-check match=true"), 1u);
  EXPECT_GE(LogCapture::instance().count("ensure_installed fast-start trusted=true refresh=false"),
            1u);
  // The number of events is the measure here: a second readiness call that started anything would
  // add at least one status event.
  const auto n = events.all().size();
  ASSERT_TRUE(ensure_sidecar_ready(manager, app, options));
  EXPECT_EQ(events.all().size(), n);  // already ready: no event, no component check
  EXPECT_GE(LogCapture::instance().count("ensure_sidecar_ready already-ready"), 1u);
}

TEST_F(EngineCommandsTest, UntrustedShippedCopyNeedsTheService) {
  set_digest(std::string(63, 'a'));  // not a usable digest
  // Without a usable digest the shipped copy is not trusted, so readiness turns to the component
  // service, which cannot be reached. The failure comes before any launch, which is why the state
  // is still NotStarted.
  auto r = ensure_sidecar_ready(manager, app, options);
  ASSERT_FALSE(r);
  // rfind with position 0 tests for a prefix; the rest of the text depends on how the connection
  // failed.
  EXPECT_EQ(r.error().text.rfind("连接分析器组件服务失败: ", 0), 0u) << r.error().text;
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::NotStarted);
}

TEST_F(EngineCommandsTest, FirstStartErrorIsReportedWhenTheRetryFailsToo) {
  // The process starts but never answers its ping, so the first start ends in a time-out. The
  // retry goes through the install check, and its outcome must not replace that time-out in the
  // report.
  set_mode("silent");
  auto r = ensure_sidecar_ready(manager, app, options);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorCode::RpcTimeout);
  EXPECT_GE(LogCapture::instance().count("ensure_sidecar_ready retry install-check"), 1u);
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Crashed);
}

TEST_F(EngineCommandsTest, ComponentCommandStopsTheEngineAndRestartBringsItBack) {
  ASSERT_TRUE(ensure_sidecar_ready(manager, app, options));
  // The command leaves the engine stopped and does not start it again by itself; a separate
  // restart is needed to get back to Ready.
  auto status = ensure_sidecar_component(manager, app, options);
  ASSERT_TRUE(status);
  EXPECT_EQ((*status)["source"], "bundled");
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Stopped);
  ASSERT_TRUE(restart_sidecar(manager, app, options));
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Ready);
}

TEST_F(EngineCommandsTest, OfflineStatusReport) {
  // With the shipped copy gone and nothing installed, no component is left to find.
  fs::remove(shipped());
  auto missing = component_status();
  ASSERT_TRUE(missing);
  // The members come in their fixed order, not sorted.
  EXPECT_EQ(missing->dump(),
            nlohmann::ordered_json({{"installed", false},
                                    {"source", "missing"},
                                    {"path", component_exe_path()->string()},
                                    {"sizeBytes", 0},
                                    {"message", "分析器组件未安装，联网后将自动下载"}})
                .dump());
  // Checks the raw text as well, so the order of the members is pinned without relying on
  // ordered_json on both sides.
  EXPECT_EQ(missing->dump().rfind(R"({"installed":false,"source":"missing","path":)", 0), 0u);
  fs::create_directories(component_exe_path()->parent_path());
  // An empty file is enough to be found, so the source becomes "external", but it does not count
  // as installed.
  testing::write_file(*component_exe_path(), "");
  auto empty = component_status();
  EXPECT_EQ((*empty)["installed"], false);
  EXPECT_EQ((*empty)["source"], "external");
  EXPECT_TRUE((*empty)["message"].is_null());
}

}  // namespace
}  // namespace kovra::sidecar
