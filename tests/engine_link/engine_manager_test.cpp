// The back end's engine manager against the fake engine: the token and environment it starts with,
// replies out of order, time-outs, losses and recovery.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "backend_support/log.hpp"
#include "engine_link/engine_launch.hpp"
#include "support/engine_fixture.hpp"

namespace kovra::sidecar {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::LogCapture;

class EngineManagerTest : public testing::EngineFixture {
 protected:
  // Sends straight to the engine and so bypasses the in-process routing of call_engine: every
  // method name used below is meant for the fake engine.
  Result<json> call(const std::string& method, json params = json::object(),
                    std::chrono::milliseconds timeout = 2000ms) {
    return send_rpc_request(*manager, method, std::move(params), timeout);
  }
};

// An ordinary request is turned away at the status check, before it takes an id. system.ping has
// to pass that check, since it is what proves a starting engine ready, so it takes id 1 and fails
// only when it finds nothing to write to.
TEST_F(EngineManagerTest, BeforeAnyStartRequestsFailAtOnce) {
  auto r = call("metrics.basic");
  EXPECT_EQ(r.error().kind, ErrorCode::RpcSidecarDown);
  EXPECT_EQ(manager->next_id.load(), 1u);
  EXPECT_GE(LogCapture::instance().count(
                "method=metrics.basic failed code=RPC.SIDECAR_DOWN stage=status"),
            1u);
  auto ping = call("system.ping");
  EXPECT_EQ(ping.error().kind, ErrorCode::RpcSidecarDown);
  EXPECT_GE(
      LogCapture::instance().count("method=system.ping failed code=RPC.SIDECAR_DOWN stage=writer"),
      1u);
  EXPECT_EQ(manager->next_id.load(), 2u);
}

TEST_F(EngineManagerTest, StartPingsAndRequestsCarryTheTokenInSortedParams) {
  ASSERT_TRUE(start());
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Ready);
  EXPECT_EQ(events.statuses(), (std::vector<std::string>{"starting", "ready"}));
  auto ready = events.all().back().payload;
  EXPECT_EQ(ready.dump(),
            R"({"attempt":null,"message":"分析引擎已就绪","retrying":false,"status":"ready"})");

  // The caller tries to supply the token member itself; the manager's own token must replace it.
  // The members arrive sorted by byte value, and '_' comes before 'a', so the token stands ahead
  // of account_id and seed.
  auto r = call("metrics.basic",
                json::parse(R"({"seed":42,"account_id":"a","__kovra_rpc_token":"forged"})"));
  ASSERT_TRUE(r) << display_text(r.error());
  const std::string raw = (*r)["raw"];
  // The first closing brace ends params and the second the whole request, so this also shows that
  // params is the last member.
  const std::string expect_params = "\"params\":{\"__kovra_rpc_token\":\"" + manager->token() +
                                    "\",\"account_id\":\"a\",\"seed\":42}}";
  EXPECT_NE(raw.find(expect_params), std::string::npos) << raw;
  EXPECT_EQ(raw.rfind("{\"jsonrpc\":\"2.0\",\"id\":", 0), 0u);

  // Refused parameters use up an id but write nothing.
  const auto before = manager->next_id.load();
  // next_id holds the next id to be given. If it is 7 here, the refused text takes 7 and the
  // following call, whose null parameters are accepted, takes 8, which is before + 1.
  EXPECT_EQ(call("metrics.basic", json("text")).error().text, std::string(kNonObjectParams));
  auto next = call("metrics.basic", nullptr);
  ASSERT_TRUE(next);
  // The comma after the id keeps a shorter number from matching the beginning of a longer one.
  EXPECT_NE((*next)["raw"].get<std::string>().find("\"id\":" + std::to_string(before + 1) + ","),
            std::string::npos);

  // A start while ready changes nothing.
  const auto generation = manager->generation.load();
  ASSERT_TRUE(start());
  EXPECT_EQ(manager->generation.load(), generation);
  EXPECT_EQ(events.statuses().size(), 2u);
}

TEST_F(EngineManagerTest, EngineSeesOnlyTheListedEnvironment) {
  // Two variables that must not reach the engine and one that must, all set in the parent, so that
  // their absence or presence in the child means something.
  setenv("PATH", "/usr/bin:/bin", 1);
  setenv("KOVRA_SIDECAR_CMD", "/bin/sh -c evil", 1);
  setenv("LANG", "C.UTF-8", 1);
  ASSERT_TRUE(start());
  auto r = call("test.env");
  ASSERT_TRUE(r);
  const json env = (*r)["env"];
  EXPECT_FALSE(env.contains("PATH"));
  EXPECT_FALSE(env.contains("KOVRA_SIDECAR_CMD"));
  EXPECT_EQ(env["LANG"], "C.UTF-8");
  // The engine learns the token from its environment, and it is the same token that the manager
  // puts into each request's parameters.
  EXPECT_EQ(env["KOVRA_RPC_TOKEN"], manager->token());
  EXPECT_EQ(env["KOVRA_SHELL_MANAGED_SIDECAR"], "1");
  EXPECT_EQ(env["KOVRA_WORKSPACE_DIR"], workspace().string());
  // Checks against the full list of permitted names instead of looking for forbidden ones, so a
  // variable that starts to leak fails the test whatever it is called. Names on the list may be
  // absent.
  for (const auto& [k, v] : env.items()) {
    static const std::set<std::string> allowed = {"HOME",
                                                  "LANG",
                                                  "LC_ALL",
                                                  "LC_CTYPE",
                                                  "LC_MESSAGES",
                                                  "LOGNAME",
                                                  "TMPDIR",
                                                  "TZ",
                                                  "USER",
                                                  "XDG_CACHE_HOME",
                                                  "XDG_CONFIG_HOME",
                                                  "XDG_DATA_HOME",
                                                  "XDG_RUNTIME_DIR",
                                                  "KOVRA_WORKSPACE_DIR",
                                                  "KOVRA_SHELL_MANAGED_SIDECAR",
                                                  "KOVRA_RPC_TOKEN"};
    EXPECT_TRUE(allowed.count(k)) << k;
  }
  EXPECT_EQ((*r)["cwd"], std::filesystem::current_path().string());
  EXPECT_GE(LogCapture::instance().count(
                "ignoring KOVRA_SIDECAR_CMD; sidecar command override is dev-only"),
            2u);
}

TEST_F(EngineManagerTest, EngineErrorsNotificationsAndStandardError) {
  ASSERT_TRUE(start());
  auto err = call("test.error");
  ASSERT_FALSE(err);
  // The error object sent by the engine keeps its own code, and its extra data becomes the detail.
  EXPECT_EQ(err.error().kind, ErrorCode::RpcSidecarError);
  EXPECT_EQ(err.error().code, "RPC.INVALID_PARAMS");
  EXPECT_EQ(err.error().detail->dump(), R"({"field":"seed"})");
  EXPECT_GE(LogCapture::instance().count(
                "method=test.error failed code=RPC.INVALID_PARAMS message=bad parameters"),
            1u);

  ASSERT_TRUE(call("test.notify"));
  // kovra-system-ready is the second of the two events expected, so once it is seen the progress
  // event before it has been recorded as well.
  ASSERT_TRUE(events.wait_for([](const auto& ev) {
    for (const auto& e : ev)
      if (e.name == "kovra-system-ready") return true;
    return false;
  }));
  // The status events from start() are in the same list and have to be left out before the
  // published ones are counted.
  std::vector<testing::Event> published;
  for (const auto& e : events.all())
    if (e.name != "kovra-sidecar-status") published.push_back(e);
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0].name, "kovra-task-progress");
  EXPECT_EQ(published[0].payload.dump(), R"({"done":3,"task_id":"t1","total":10})");
  EXPECT_TRUE(published[1].payload.is_null());
  // An event name with a space is refused and logged, and a line that is not JSON is logged and
  // skipped. Neither ends the connection: the next call is still answered.
  EXPECT_GE(LogCapture::instance().count("failed to emit event kovra-bad name"), 1u);
  EXPECT_GE(LogCapture::instance().count("unparseable sidecar line: not json at all"), 1u);

  ASSERT_TRUE(call("test.stderr"));
  // Standard error is a stream apart from the replies, so its lines can arrive after the call has
  // returned. The loop waits up to 100 * 10 ms, one second.
  for (int i = 0;
       i < 100 && LogCapture::instance().count("sidecar.stderr: engine warning two") == 0; ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(LogCapture::instance().count("sidecar.stderr: engine warning one"), 1u);
  EXPECT_EQ(LogCapture::instance().count("sidecar.stderr: engine warning two"), 1u);
}

// The fake engine answers the later request first. If replies were matched by arrival instead of
// by id, each caller would receive the other's method name.
TEST_F(EngineManagerTest, RepliesOutOfOrderReachTheirRequests) {
  set_mode("reverse");
  ASSERT_TRUE(start());
  auto a = std::async(std::launch::async, [&] { return call("first.call", {{"n", 1}}); });
  // Gives the first request time to be sent, so that the two reach the engine in a known order.
  std::this_thread::sleep_for(50ms);
  auto b = std::async(std::launch::async, [&] { return call("second.call", {{"n", 2}}); });
  auto ra = a.get();
  auto rb = b.get();
  ASSERT_TRUE(ra && rb);
  EXPECT_EQ((*ra)["method"], "first.call");
  EXPECT_EQ((*rb)["method"], "second.call");
}

TEST_F(EngineManagerTest, TimeoutThenOrphanReply) {
  ASSERT_TRUE(start());
  // The reply does come, but only after the 200 ms are over, when no one is waiting for it any
  // more.
  auto r = call("test.late", json::object(), 200ms);
  EXPECT_EQ(r.error().kind, ErrorCode::RpcTimeout);
  EXPECT_EQ(r.error().millis, 200u);
  EXPECT_GE(LogCapture::instance().count("method=test.late failed code=RPC.TIMEOUT timeout_ms=200"),
            1u);
  // next_id is one past the last id given, so this is the id of the timed-out request, provided
  // nothing was sent since.
  const auto id = manager->next_id.load() - 1;
  for (int i = 0;
       i < 100 && LogCapture::instance().count("orphan response id=" + std::to_string(id)) == 0;
       ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(LogCapture::instance().count("orphan response id=" + std::to_string(id)), 1u);
  // The map is shared with the thread that reads replies, so it is read under its lock. A
  // timed-out request must take its entry out; otherwise each time-out would leave one behind.
  std::lock_guard lock(manager->pending_mu);
  EXPECT_TRUE(manager->pending.empty());
}

TEST_F(EngineManagerTest, LossFailsWaitingRequestsAndRestarts) {
  ASSERT_TRUE(start());
  std::vector<std::future<Result<json>>> waiting;
  for (int i = 0; i < 3; ++i)
    waiting.push_back(
        std::async(std::launch::async, [&] { return call("test.hang", json::object(), 5000ms); }));
  // All three requests must be registered before the engine is told to exit. One sent after the
  // loss would be refused at the status check and get a different error from the one expected
  // below.
  for (int i = 0; i < 100; ++i) {
    {
      std::lock_guard lock(manager->pending_mu);
      if (manager->pending.size() == 3) break;
    }
    std::this_thread::sleep_for(10ms);
  }
  (void)call("test.exit", json::object(), 1000ms);
  // The requests allow 5000 ms each, but the loss ends them at once, with the end of the engine's
  // output as the reason and not a time-out.
  for (auto& f : waiting) {
    auto r = f.get();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, "RPC.SIDECAR_DOWN");
    EXPECT_EQ(r.error().text, "sidecar EOF");
  }
  // The exit call is itself a waiting request, so 4 are failed if it is still pending when the
  // output ends and 3 if it is not.
  EXPECT_GE(LogCapture::instance().count("failing 4 pending RPC calls due to: sidecar EOF") +
                LogCapture::instance().count("failing 3 pending RPC calls due to: sidecar EOF"),
            1u);
  // The first "ready" came from start(); the second shows that the recovery finished without any
  // call from outside.
  ASSERT_TRUE(events.wait_for_status_count("ready", 2));
  EXPECT_EQ(events.statuses(), (std::vector<std::string>{"starting", "ready", "crashed",
                                                         "restarting", "starting", "ready"}));
  auto restarting = events.all();
  for (const auto& e : restarting) {
    if (e.payload.value("status", "") == "restarting") {
      EXPECT_EQ(e.payload["attempt"], 1);
    }
  }
  EXPECT_TRUE(call("metrics.basic"));
}

TEST_F(EngineManagerTest, UserRestartDuringTheRecoveryDelayEndsTheRecoveryQuietly) {
  // Timings are given to a manager when it is built, so a slower one has to replace the fixture's
  // before anything is started. The 600 ms leave room for a user restart between the "restarting"
  // report and the recovery's own start.
  EngineTimings slow = manager->timings();
  slow.restart_unit = 600ms;
  manager = std::make_shared<SidecarManager>(slow);
  ASSERT_TRUE(start());
  (void)call("test.exit", json::object(), 1000ms);
  ASSERT_TRUE(events.wait_for_status_count("restarting", 1));
  ASSERT_TRUE(restart_sidecar_locked(manager, app));
  std::this_thread::sleep_for(900ms);  // past the recovery's delay
  // The second "starting" and "ready" belong to the user's restart. A recovery that woke up and
  // still acted would add further events after them.
  EXPECT_EQ(events.statuses(), (std::vector<std::string>{"starting", "ready", "crashed",
                                                         "restarting", "starting", "ready"}));
  EXPECT_TRUE(call("metrics.basic"));
}

TEST_F(EngineManagerTest, EngineThatExitsAtOnceExhaustsTheRestarts) {
  // Every launch fails in this mode, including those made by the recovery, so the attempts run
  // out. The failed start alone is enough to set the recovery off.
  set_mode("exit");
  auto r = start();
  ASSERT_FALSE(r);
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Crashed);
  ASSERT_TRUE(events.wait_for_status_count("error", 1, 20000ms));
  std::this_thread::sleep_for(600ms);  // nothing follows the final report
  std::vector<int> attempts;
  std::vector<nlohmann::json> errors;
  for (const auto& e : events.all()) {
    if (e.payload.value("status", "") == "restarting") attempts.push_back(e.payload["attempt"]);
    if (e.payload.value("status", "") == "error") errors.push_back(e.payload);
  }
  // Three numbered attempts, then a single final report that carries the last number and says that
  // no retry follows.
  EXPECT_EQ(attempts, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(
      errors[0].dump(),
      R"({"attempt":3,"message":"分析引擎自动恢复失败，请点击重试","retrying":false,"status":"error"})");
  EXPECT_EQ(events.statuses().front(), "starting");
  EXPECT_EQ(call("metrics.basic").error().kind, ErrorCode::RpcSidecarDown);
}

// A process that runs but stays silent is treated differently from one that exits: the start fails
// with a time-out and "crashed" is reported, but no "restarting" follows, because its output has
// not ended.
TEST_F(EngineManagerTest, EngineThatNeverAnswersFailsReadiness) {
  set_mode("silent");
  auto r = start();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorCode::RpcTimeout);
  EXPECT_EQ(r.error().millis, 400u);
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Crashed);
  EXPECT_EQ(events.statuses(), (std::vector<std::string>{"starting", "crashed"}));
  {
    std::lock_guard lock(manager->child_mu);
    EXPECT_TRUE(manager->child.has_value());  // left running until the next restart or stop
  }
  // A later start ends the silent process and brings up a working one.
  set_mode("echo");
  ASSERT_TRUE(start());
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Ready);
}

TEST_F(EngineManagerTest, ShutdownFailsWaitingRequestsQuietly) {
  ASSERT_TRUE(start());
  auto waiting =
      std::async(std::launch::async, [&] { return call("test.hang", json::object(), 5000ms); });
  // Lets the request reach the pending list before the stop; one sent afterwards would be refused
  // instead of being failed by the shutdown.
  std::this_thread::sleep_for(100ms);
  const auto before = events.all().size();
  stop_sidecar(*manager);
  auto r = waiting.get();
  EXPECT_EQ(r.error().code, "RPC.SIDECAR_DOWN");
  EXPECT_EQ(r.error().text, "sidecar shutdown");
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Stopped);
  // The stopped process's output ends as well, and its reader may notice only now. That must not
  // be reported as a crash or start a recovery, so the number of events has to stay the same.
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(events.all().size(), before);
  EXPECT_EQ(call("metrics.basic").error().kind, ErrorCode::RpcSidecarDown);
}

TEST_F(EngineManagerTest, UserRestartLeavesOldReaderStale) {
  ASSERT_TRUE(start());
  // Replacing the engine ends the old process's output. The old reader has to see that it no
  // longer belongs to the current engine; if it handled the end as a loss, it would mark the new
  // engine as crashed.
  const auto eof_before = LogCapture::instance().count("[KOVRA] sidecar EOF");
  ASSERT_TRUE(restart_sidecar_locked(manager, app));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(LogCapture::instance().count("[KOVRA] sidecar EOF"), eof_before);
  // No "crashed" or "restarting" appears between the two starts, which is what sets a wanted
  // restart apart from a loss.
  EXPECT_EQ(events.statuses(),
            (std::vector<std::string>{"starting", "ready", "starting", "ready"}));
  EXPECT_TRUE(call("metrics.basic"));
}

TEST_F(EngineManagerTest, InvalidUtf8FromEngineIsALoss) {
  ASSERT_TRUE(start());
  (void)call("test.badutf8", json::object(), 1000ms);
  ASSERT_TRUE(events.wait_for_status_count("crashed", 1));
  // Bytes that are not UTF-8 end the whole connection, whereas a readable line that is not JSON is
  // merely skipped.
  EXPECT_GE(LogCapture::instance().count(
                "sidecar recv error: Io(\"stream did not contain valid UTF-8\")"),
            1u);
  ASSERT_TRUE(events.wait_for_status_count("ready", 2));
}

TEST_F(EngineManagerTest, EngineLostDuringItsReadinessPingFailsTheStartAtOnce) {
  EngineTimings patient = manager->timings();
  // With so long a ping time-out, the start can fail quickly only if the end of the output itself
  // fails the waiting ping.
  patient.ping_timeout = 20000ms;  // far longer than the test may take
  manager = std::make_shared<SidecarManager>(patient);
  set_mode("exit-on-ping");
  const auto pings_before = LogCapture::instance().count("sidecar ping attempt");
  auto r = start();
  ASSERT_FALSE(r);
  // A request that was already sent when the engine went away gets RpcSidecarError with the code
  // RPC.SIDECAR_DOWN. The kind RpcSidecarDown is what requests get when they are refused before
  // being sent.
  EXPECT_EQ(r.error().kind, ErrorCode::RpcSidecarError) << debug_text(r.error());
  EXPECT_EQ(r.error().code, "RPC.SIDECAR_DOWN");
  EXPECT_EQ(r.error().text, "sidecar EOF");
  // No later ping is tried on an engine whose output has ended.
  EXPECT_EQ(LogCapture::instance().count("sidecar ping attempt") - pings_before, 1u);
  EXPECT_EQ(read_sidecar_state(*manager), SidecarStatus::Crashed);
  stop_sidecar(*manager);
}

TEST_F(EngineManagerTest, EnginesLostDuringEachRestartAreRecoveredByOneChainAtATime) {
  ASSERT_TRUE(start());
  // Set only after a healthy start, so the first engine works and every engine started by the
  // recovery is lost during its ping. Each of these losses could start a recovery of its own while
  // the first is still running.
  set_mode("exit-on-ping");
  (void)call("test.exit", json::object(), 1000ms);
  ASSERT_TRUE(events.wait_for_status_count("error", 1, 20000ms));
  std::this_thread::sleep_for(300ms);  // a second chain would report by now
  // Each announced attempt is followed by its start before the next is announced.
  std::vector<std::string> steps;
  // Keeps only the steps that show the order of the attempts; "crashed" and "ready" reports are
  // left out of the comparison.
  for (const auto& e : events.all()) {
    const std::string status = e.payload.value("status", "");
    if (status == "restarting") steps.push_back("restarting " + e.payload["attempt"].dump());
    if (status == "starting" || status == "error") steps.push_back(status);
  }
  // A second chain running alongside would show up as a repeated attempt number, two "restarting"
  // steps in a row or a second "error".
  EXPECT_EQ(steps, (std::vector<std::string>{"starting", "restarting 1", "starting", "restarting 2",
                                             "starting", "restarting 3", "starting", "error"}));
}

}  // namespace
}  // namespace kovra::sidecar
