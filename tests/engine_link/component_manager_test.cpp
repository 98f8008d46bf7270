// Tests of making sure an engine is installed and trusted: finds, downloads, verifies and records
// it.
#include "component_update/component_manager.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <fstream>

#include "component_update/component_paths.hpp"
#include "component_update/trust_record.hpp"
#include "crypto/sha256.hpp"
#include "engine_link/engine_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/signed_manifests.hpp"

namespace kovra::sidecar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::LogCapture;

// The fixture plays the component service on a local HTTPS server: one route answers with a signed
// manifest, another with the engine's bytes, and environment variables lead the client there.
// Tests publish a manifest, call ensure_sidecar_installed and then look at its message, the
// progress events, the trust record, the file on disk and the log. The manifest and its request
// count are shared with the server's threads under a mutex. The last test needs none of this and
// checks how an engine file is opened, hashed and sealed.
class ComponentManagerTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(keys.ok());
    // Without the packaged engine a start can use only what the manager installed, so a test
    // cannot pass by falling back on the shipped copy.
    fs::remove(shipped());
    engine_bytes = testing::read_file(FAKE_ENGINE_PATH);
    auto& s = service.server();
    s.Get("/wp-json/vesko-toolbox/v1/kovra/sidecar",
          [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while a test may be publishing another manifest.
            std::lock_guard lock(mu);
            ++manifest_requests;
            query = req.get_param_value("platform") + "/" + req.get_param_value("appVersion");
            res.status = manifest_status;
            res.set_content(manifest_body, "application/json");
          });
    // Serves engine_bytes without a lock, so that string must stay unchanged once the server runs.
    // A test that needs other bytes registers a route of its own.
    s.Get("/kovra-sidecar/kovra-analyzer-linux-x64",
          [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(engine_bytes, "application/octet-stream");
          });
    ASSERT_TRUE(service.start());
    // The client keeps using the real-looking host names. The second variable sends those
    // connections to the local server, which is why it is set after the start, and the third names
    // the CA file its certificate is checked with.
    setenv("KOVRA_WEB_API_BASE", "https://api.kovra-test.example/wp-json/vesko-toolbox/v1", 1);
    setenv("KOVRA_HTTP_CONNECT_TO", service.connect_to_env().c_str(), 1);
    setenv("KOVRA_HTTP_CA_FILE", service.ca_file().c_str(), 1);
    // The manifest states hash and size of the bytes the download route serves; were they to
    // differ, the check after the download would fail.
    publish(keys.make("1.0.140", crypto::sha256_hex(engine_bytes), engine_bytes.size()));
    options.refresh_delay = 3600s;  // refreshes stay out of these tests unless asked for
  }

  // Replaces what the service answers from now on. The manifest is either wrapped in a data member
  // or sent bare, and can be preceded by the three bytes of a UTF-8 byte-order mark, so both
  // accepted forms can be tried.
  void publish(const SidecarManifest& m, bool envelope = true, bool bom = false) {
    std::lock_guard lock(mu);
    auto j = testing::SignedManifests::to_json(m);
    manifest_body =
        (bom ? "\xef\xbb\xbf" : "") + (envelope ? nlohmann::json{{"data", j}} : j).dump();
  }
  // Collects the phases of all calls so far in one list, so a test that wants those of a single
  // call must ask before making the next.
  std::vector<std::string> phases() {
    std::vector<std::string> out;
    for (const auto& e : events.all())
      if (e.name == "kovra-sidecar-progress") out.push_back(e.payload["phase"]);
    return out;
  }
  fs::path exe() const { return *component_exe_path(); }

  testing::SignedManifests keys;
  testing::FakeHttpsServer service{{testing::kTestApiHost, testing::kTestDownloadHost}};
  std::string engine_bytes;
  std::mutex mu;
  int manifest_status = 200;
  int manifest_requests = 0;
  std::string manifest_body, query;
  ComponentOptions options;
};

TEST_F(ComponentManagerTest, InstallsThenFastStartsAndTheEngineRunsFromTheInstalledCopy) {
  auto r = ensure_sidecar_installed(app, options);
  ASSERT_TRUE(r) << display_text(r.error());
  // The second part is the version of the app that asks, not that of the component, which is
  // 1.0.140 here.
  EXPECT_EQ(query, "linux-x64/1.0.131");
  // The members keep their fixed order, not the alphabetical one.
  EXPECT_EQ(to_json(*r).dump(), R"({"installed":true,"source":"external","path":)" +
                                    nlohmann::json(exe().string()).dump() + R"(,"sizeBytes":)" +
                                    std::to_string(engine_bytes.size()) +
                                    R"(,"message":"分析器组件已安装: 1.0.140"})");
  auto p = phases();
  // Four opening and three closing phases are fixed, which makes seven the minimum. What the
  // download reports in between may vary in number, so only the two ends are compared.
  ASSERT_GE(p.size(), 7u);
  EXPECT_EQ(
      std::vector<std::string>(p.begin(), p.begin() + 4),
      (std::vector<std::string>{"checking", "download_required", "manifest", "download_required"}));
  EXPECT_EQ(std::vector<std::string>(p.end() - 3, p.end()),
            (std::vector<std::string>{"verifying", "installing", "ready"}));
  // The fast start below depends on this record: with it the installed copy can be accepted
  // without asking the service.
  EXPECT_TRUE((*read_trust_record()).has_value());

  auto again = ensure_sidecar_installed(app, options);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->message, "本机已验证分析器组件已快速启动");
  EXPECT_EQ(manifest_requests, 1);  // the fast start asked nobody

  set_digest("");  // no shipped copy to fall back on: the installed one must be trusted
  ASSERT_TRUE(start());
  auto pong = send_rpc_request(*manager, "metrics.basic", nullptr, 2000ms);
  ASSERT_TRUE(pong);
  // The log line carries the full path and an empty argument list, which shows that the installed
  // copy is the one that ran.
  EXPECT_GE(LogCapture::instance().count("sidecar cmd: " + exe().string() + " []"), 1u);
}

// Trust is tied to the file's recorded size and modification time as well as to its content, so a
// new time alone is enough to withdraw it.
TEST_F(ComponentManagerTest, ChangedInstalledFileIsNotTrustedAndIsReplaced) {
  ASSERT_TRUE(ensure_sidecar_installed(app, options));
  auto st = *file_size_and_mtime(exe());
  // Moves the time by one second and leaves the bytes as they are, so the later check against the
  // manifest can still succeed.
  utimbuf b{static_cast<time_t>(st.modified_unix + 1), static_cast<time_t>(st.modified_unix + 1)};
  ::utime(exe().c_str(), &b);
  // The start refuses the untrusted file and there is nothing else to run.
  auto started = start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().text, "未找到已安装或已打包的官方分析引擎");
  // The manager re-checks it against the service: same bytes, so it is trusted again.
  auto r = ensure_sidecar_installed(app, options);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->message, "分析器组件已是最新版本");
  // One request for the installation and one for the new check. A third would mean that the
  // refused start had asked the service too.
  EXPECT_EQ(manifest_requests, 2);
}

// The failing answers share one test because none of them leaves a trusted component behind. The
// successful case must come last: after it a call would take the fast start and no longer show
// what the service answered.
TEST_F(ComponentManagerTest, ServiceAnswers) {
  struct Case {
    int status;
    const char* message;
  };
  // 204 is a success status, yet without a manifest it means the same as 404: nothing published.
  // 401 and 403 share a message that hides the cause, while other errors show their number.
  const Case cases[] = {
      {404, "分析器组件下载地址尚未配置，请先在网站后台发布 sidecar 组件"},
      {204, "分析器组件下载地址尚未配置，请先在网站后台发布 sidecar 组件"},
      {401, "分析器组件服务暂不可用，请稍后重试"},
      {403, "分析器组件服务暂不可用，请稍后重试"},
      {500, "分析器组件服务返回异常: HTTP 500"},
  };
  for (const auto& c : cases) {
    manifest_status = c.status;
    auto r = ensure_sidecar_installed(app, options);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text, c.message);
  }
  manifest_status = 200;
  manifest_body = "not json";
  auto bad = ensure_sidecar_installed(app, options);
  // Only the beginning is compared, since the rest is the JSON parser's own wording.
  EXPECT_EQ(bad.error().text.rfind("分析器组件清单解析失败: ", 0), 0u);
  EXPECT_NE(bad.error().text.find("; 原始响应片段: not json"), std::string::npos);
  // Valid JSON with a url but no hash: the error must name the missing field rather than report a
  // parsing failure.
  manifest_body = R"({"data":{"url":"x"}})";
  EXPECT_EQ(ensure_sidecar_installed(app, options).error().text,
            "分析器组件清单字段无效: missing field `sha256`");
  // A bare manifest behind a byte-order mark works as well.
  publish(keys.make("1.0.140", crypto::sha256_hex(engine_bytes), engine_bytes.size()), false, true);
  EXPECT_TRUE(ensure_sidecar_installed(app, options));
}

TEST_F(ComponentManagerTest, NoNetworkWithoutTrustedComponentFails) {
  // Overrides the route from SetUp and sends the API host to port 9 on the local machine, where no
  // test server listens. With nothing installed there is no trusted copy to fall back on, so the
  // connection error has to reach the caller.
  setenv("KOVRA_HTTP_CONNECT_TO", "api.kovra-test.example:443:127.0.0.1:9", 1);
  auto r = ensure_sidecar_installed(app, options);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text.rfind("连接分析器组件服务失败: ", 0), 0u) << r.error().text;
}

TEST_F(ComponentManagerTest, PendingRecordOutsideTheFolderIsDropped) {
  ASSERT_TRUE(ensure_sidecar_installed(app, options));
  auto record = **read_trust_record();
  // Takes a valid record and changes only its path, so the location is the one reason left to
  // refuse it.
  record.path = (data_.path() / "elsewhere.pending").string();
  ASSERT_TRUE(write_record_file(*pending_trust_record_path(), record));
  // A bad pending update must not block a working installation: the call succeeds from the
  // installed copy, the pending record is deleted, and the refusal appears only in the log.
  ASSERT_TRUE(ensure_sidecar_installed(app, options));
  EXPECT_FALSE(fs::exists(*pending_trust_record_path()));
  EXPECT_GE(
      LogCapture::instance().count(
          "sidecar pending update apply failed: Internal(\"待安装 sidecar 路径不在受信任目录内\")"),
      1u);
}

TEST_F(ComponentManagerTest, BackgroundRefreshInstallsAPublishedUpdate) {
  ASSERT_TRUE(ensure_sidecar_installed(app, options));
  // A newer build is published; the fast start's refresh fetches and installs it.
  std::string newer = engine_bytes + std::string(16, '\0');
  service.server().Get("/kovra-sidecar/kovra-analyzer-linux-x64-next",
                       [newer](const httplib::Request&, httplib::Response& res) {
                         res.set_content(newer, "application/octet-stream");
                       });
  // The manifest names a separate file because the original route goes on serving the old bytes,
  // which the downgrade below refers to.
  publish(keys.make("1.0.141", crypto::sha256_hex(newer), newer.size(),
                    "kovra-analyzer-linux-x64-next"));
  // Without the delay the refresh starts at once; with the fixture's 3600 seconds it would not run
  // within the test.
  options.refresh_delay = 0ms;
  // This call returns on the strength of the old copy while the update goes on in the background.
  // The loop below therefore waits for the log line, up to 200 * 20 ms = 4 seconds, before the
  // file is read.
  ASSERT_TRUE(ensure_sidecar_installed(app, options));
  for (int i = 0;
       i < 200 && LogCapture::instance().count("background sidecar update installed") == 0; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(testing::read_file(exe()), newer);
  EXPECT_EQ((*read_trust_record())->version, "1.0.141");
  // An older manifest afterwards is refused as a downgrade and only logged.
  publish(keys.make("1.0.140", crypto::sha256_hex(engine_bytes), engine_bytes.size()));
  // The call succeeds although the manifest is refused, as the copy already installed remains
  // trusted. Only the background refresh fails, and the file must still hold the newer bytes.
  ASSERT_TRUE(ensure_sidecar_installed(app, options));
  for (int i = 0; i < 200 && LogCapture::instance().count("拒绝 sidecar 降级") == 0; ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_GE(LogCapture::instance().count("background trust refresh failed: Internal(\"拒绝 sidecar "
                                         "降级: 已信任 1.0.141，清单 1.0.140\")"),
            1u);
  EXPECT_EQ(testing::read_file(exe()), newer);
}

// A start checks the engine file several times but reads it once; a file that changed since is
// read and hashed again, and the sealed copy handed out always holds the bytes hashed.
TEST(VerifiedExecutable, AnUnchangedFileIsReadOnceAndAChangedOneAgain) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("kovra-verified-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "engine";
  // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
  // the file closed before the next check opens it.
  const auto write = [&file](const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  };
  // Reads through the descriptor that was handed out, not through the path, so it shows what would
  // be run. pread starts at offset 0 without moving the descriptor's own position; a failed read
  // gives an empty string.
  const auto sealed_bytes = [](const VerifiedExecutable& exe) {
    std::string out(4096, '\0');
    const ssize_t n = ::pread(exe.fd.get(), out.data(), out.size(), 0);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
  };
  write("#!/bin/sh\necho one\n");
  auto first = open_verified_executable(file);
  auto again = open_verified_executable(file);
  // Two layers have to be checked: whether the call succeeded, and whether it yielded an
  // executable.
  ASSERT_TRUE(first && first->has_value() && again && again->has_value());
  EXPECT_EQ((*first)->sha256, crypto::sha256_hex("#!/bin/sh\necho one\n"));
  EXPECT_EQ((*again)->sha256, (*first)->sha256);
  EXPECT_EQ(sealed_bytes(**again), "#!/bin/sh\necho one\n");
  EXPECT_TRUE((*again)->script);
  // Rewritten in place with other bytes, and then replaced by another file.
  const std::vector<std::pair<std::string, bool>> changes = {{"#!/bin/sh\necho three\n", false},
                                                             {"#!/bin/sh\necho four\n", true}};
  for (const auto& [bytes, by_rename] : changes) {
    if (by_rename) {
      std::ofstream(dir / "next", std::ios::binary) << bytes;
      // The new file is complete before the rename puts it in place, so the path never leads to a
      // half-written engine.
      fs::rename(dir / "next", file);
    } else {
      write(bytes);
    }
    auto changed = open_verified_executable(file);
    ASSERT_TRUE(changed && changed->has_value());
    EXPECT_EQ((*changed)->sha256, crypto::sha256_hex(bytes));
    EXPECT_EQ(sealed_bytes(**changed), bytes);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kovra::sidecar
