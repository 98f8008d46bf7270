// Tests of bringing an update's installer into the update folder.
#include "app_update/app_update_download.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "app/app_state.hpp"
#include "app_update/app_update_files.hpp"
#include "commands/command_bodies.hpp"
#include "support/update_service.hpp"

namespace kovra::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct CommandOutcomeLike {
  bool ok = false;
  nlohmann::json value;
  std::string error;
};

// Records the events the commands publish.
class RecordingHandle : public AppHandle {
 public:
  // The lock is needed because one test runs a download on a second thread while the test thread
  // polls progress().
  void emit(std::string_view event, const nlohmann::json& payload) override {
    std::lock_guard lock(mu);
    events.emplace_back(std::string(event), payload);
  }
  void focus_main_window() override {}
  // Returns a copy of the progress payloads in the order they were published, so callers can index
  // and loop over it after the lock is released. Events under other names stay in the list but are
  // left out here.
  std::vector<nlohmann::json> progress() {
    std::lock_guard lock(mu);
    std::vector<nlohmann::json> out;
    for (const auto& [name, p] : events)
      if (name == "kovra-update-progress") out.push_back(p);
    return out;
  }
  std::mutex mu;
  std::vector<std::pair<std::string, nlohmann::json>> events;
};

// Fixture that runs the download command against a test update service. The routes read the served
// bytes at request time, so a test may replace them after SetUp, and the request counter shows
// whether a run touched the network.
class UpdateDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = service.server();
    s.Get("/kovra-app/kovra-setup.deb", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content(served, "application/octet-stream");
    });
    // Sends the same bytes without a Content-Length header, so a wrong size can't be seen up front
    // and only shows once the body has been received.
    s.Get("/kovra-app/chunked.deb", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
            // The provider is called again with the running offset until done() is called. For the
            // default 100,009 bytes it sends six pieces of 16,384, then 1,705, and the eighth call
            // ends the body.
            if (offset >= served.size()) {
              sink.done();
              return true;
            }
            if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(chunk_delay));
            sink.write(served.data() + offset, std::min<size_t>(16'384, served.size() - offset));
            return true;
          });
    });
    // The command must report the 302 itself rather than follow it, as the redirect case below
    // expects.
    s.Get("/kovra-app/moved.deb", [](const httplib::Request&, httplib::Response& res) {
      res.status = 302;
      res.set_header("Location", "https://download.kovra-test.example/kovra-app/kovra-setup.deb");
    });
    ASSERT_TRUE(service.start());
    state = std::make_shared<AppState>(handle, std::make_shared<DataDir>(DataDir{service.home()}),
                                       service.home());
  }

  CommandOutcomeLike run_download(const AppUpdateManifest& m) {
    CommandContext ctx{
        state, CommandArgs(std::vector<nlohmann::json>{testing::UpdateService::to_json(m)})};
    auto r = kovra_update_download(ctx);
    if (!r) return {false, nlohmann::json(), r.error().text};
    return {true, r->to_json(), ""};
  }

  std::vector<fs::path> folder_entries() const {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code overload a missing folder yields no entries instead of throwing, so an
    // empty result also covers a folder that was never created. Sorting is needed because
    // directory order is unspecified.
    for (const auto& e : fs::directory_iterator(service.folder(), ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  testing::UpdateService service;
  std::shared_ptr<RecordingHandle> handle = std::make_shared<RecordingHandle>();
  std::shared_ptr<AppState> state;
  std::string served = std::string(100'000, 'k') + "installer";
  std::atomic<int> requests{0};
  int chunk_delay = 0;
};

TEST_F(UpdateDownloadTest, DownloadsVerifiesAndWritesAReceipt) {
  auto m = service.release("1.0.132", served, "chunked.deb");
  // The digest is turned to upper case and the manifest signed again so that the signature matches
  // the changed text. The result and the receipt must still carry the digest in the form
  // sha256_hex returns.
  for (auto& c : m.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  service.sign(m);
  auto out = run_download(m);
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.value["version"], "1.0.132");
  EXPECT_EQ(out.value["sizeBytes"], served.size());
  EXPECT_EQ(out.value["sha256"], crypto::sha256_hex(served));
  EXPECT_EQ(out.value["verified"], true);

  const auto events = handle->progress();
  ASSERT_GE(events.size(), 6u);
  EXPECT_EQ(events[0]["message"], "正在检查本地安装包");
  EXPECT_EQ(events[1]["message"], "正在校验本地安装包");
  EXPECT_EQ(events[2]["message"], "正在连接更新服务器");
  double last = 0;
  // Covers the events between the three opening ones and the final one. Progress must rise
  // strictly from above zero, so a repeated value fails, and the last download event must be
  // exactly 1.0.
  for (std::size_t i = 3; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i]["message"], "正在下载安装包");
    EXPECT_EQ(events[i]["total"], served.size());
    EXPECT_GT(events[i]["progress"].get<double>(), last);
    last = events[i]["progress"].get<double>();
  }
  EXPECT_EQ(last, 1.0);
  EXPECT_EQ(events.back()["phase"], "verified");
  EXPECT_EQ(events.back()["message"], "安装包已下载并校验通过");

  const fs::path installer = service.folder() / "kovra-1.0.132-setup.deb";
  EXPECT_EQ(testing::read_file(installer), served);
  const std::string text =
      testing::read_file(service.folder() / "kovra-1.0.132-setup.receipt.json");
  EXPECT_NE(text.back(), '\n');
  // An ordered parse keeps the keys as they stand in the file. The default json type sorts them,
  // which would hide a change in the written order.
  const auto receipt = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (auto it = receipt.begin(); it != receipt.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "version", "channel", "url", "sha256",
                                            "sizeBytes", "pubDate", "mandatory", "keyId",
                                            "signedAt", "signature", "installerFile",
                                            "downloadedAt", "downloadedSize", "downloadedSha256"}));
  EXPECT_EQ(receipt["sha256"], crypto::sha256_hex(served));
  EXPECT_EQ(receipt["downloadedSha256"], crypto::sha256_hex(served));
  EXPECT_EQ(receipt["downloadedSize"], served.size());
  EXPECT_EQ(receipt["installerFile"], "kovra-1.0.132-setup.deb");
  EXPECT_TRUE(sidecar::is_rfc3339_date_time(receipt["downloadedAt"].get<std::string>()));
  EXPECT_NE(receipt["downloadedAt"].get<std::string>().find("+00:00"), std::string::npos);
  std::string why;
  EXPECT_TRUE(read_update_receipt(nlohmann::json::parse(text), why)) << why;
  EXPECT_EQ(folder_entries().size(), 2u);  // installer and receipt, no temporary file

  // A second run finds the verified installer and makes no request.
  handle->events.clear();
  const int before = requests;
  ASSERT_TRUE(run_download(m).ok);
  EXPECT_EQ(requests, before);
  const auto again = handle->progress();
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[2]["message"], "已找到本地安装包并校验通过");
  EXPECT_EQ(again[2]["progress"], 1.0);
}

TEST_F(UpdateDownloadTest, TamperedReleasesAreRefusedAndLeaveNothing) {
  struct Case {
    std::string label;
    AppUpdateManifest m;
    std::string message;
  };
  // The size and digest come from the text passed in, so this manifest is validly signed but
  // declares 100,010 bytes while the server sends 100,009.
  auto bigger = service.release("1.0.132", served + "x");
  auto wrong_hash = service.release("1.0.132", served);
  // Signed again after the change, so the signature check passes and the refusal has to come from
  // comparing the downloaded bytes.
  wrong_hash.sha256 = crypto::sha256_hex("other");
  service.sign(wrong_hash);
  // Both size and digest are off here, and the expected message shows that the size is checked
  // first.
  auto short_chunked = service.release("1.0.132", served + "x", "chunked.deb");
  auto hash_chunked = service.release("1.0.132", served, "chunked.deb");
  hash_chunked.sha256 = crypto::sha256_hex("other");
  service.sign(hash_chunked);
  auto unsigned_fields = service.release("1.0.132", served);
  unsigned_fields.size_bytes = 5;  // changed after signing
  auto same_version = service.release("1.0.131", served);
  const std::string size = std::to_string(served.size());
  const Case cases[] = {
      {"declared size", bigger,
       "安装包响应大小不匹配: 清单 " + std::to_string(served.size() + 1) + " bytes，响应 " + size +
           " bytes"},
      {"digest", wrong_hash,
       "安装包校验失败: 期望 " + crypto::sha256_hex("other") + "，实际 " +
           crypto::sha256_hex(served)},
      {"streamed size", short_chunked,
       "安装包大小不匹配: 期望 " + std::to_string(served.size() + 1) + " bytes，实际 " + size +
           " bytes"},
      {"streamed digest", hash_chunked,
       "安装包校验失败: 期望 " + crypto::sha256_hex("other") + "，实际 " +
           crypto::sha256_hex(served)},
      {"signature", unsigned_fields, "app-update 清单签名校验失败"},
      {"not an upgrade", same_version, "拒绝安装非升级版本: 当前 1.0.131，清单 1.0.131"},
      {"redirect", service.release("1.0.132", served, "moved.deb"), "下载安装包失败: HTTP 302"},
      {"missing", service.release("1.0.132", served, "gone.deb"), "下载安装包失败: HTTP 404"},
  };
  for (const auto& c : cases) {
    handle->events.clear();
    auto out = run_download(c.m);
    EXPECT_FALSE(out.ok) << c.label;
    EXPECT_EQ(out.error, c.message) << c.label;
    EXPECT_TRUE(folder_entries().empty()) << c.label;  // no installer, receipt or temporary
  }
  // Refused before any event when the manifest rules fail.
  handle->events.clear();
  EXPECT_FALSE(run_download(unsigned_fields).ok);
  EXPECT_TRUE(handle->progress().empty());
}

TEST_F(UpdateDownloadTest, ALocalInstallerWithOneByteChangedIsFetchedAgain) {
  auto m = service.release("1.0.132", served);
  fs::create_directories(service.folder());
  std::string changed = served;
  // The length stays the same, so a size check alone would accept this file and only the digest
  // tells the two apart.
  changed[10] = 'X';
  testing::write_file(service.folder() / "kovra-1.0.132-setup.deb", changed);
  // Leftovers ending in .download are removed by a run. The .bak name has that text only in the
  // middle, so it must survive.
  testing::write_file(service.folder() / "a.download", "left");
  testing::write_file(service.folder() / "a.download.bak", "kept");
  ASSERT_TRUE(run_download(m).ok);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(testing::read_file(service.folder() / "kovra-1.0.132-setup.deb"), served);
  EXPECT_FALSE(fs::exists(service.folder() / "a.download"));
  EXPECT_TRUE(fs::exists(service.folder() / "a.download.bak"));
}

TEST_F(UpdateDownloadTest, OneUpdateOperationAtATime) {
  // At 16,384 bytes a piece this makes 25 pieces with 24 pauses of 100 ms, so the transfer lasts
  // about 2.4 seconds and the other calls can arrive while it runs.
  served = std::string(400'000, 's');
  chunk_delay = 100;
  auto m = service.release("1.0.132", served, "chunked.deb");
  CommandOutcomeLike first;
  std::thread t([&] { first = run_download(m); });
  // Wait until the first download is receiving.
  for (int i = 0; i < 200 && handle->progress().size() < 5; ++i) std::this_thread::sleep_for(10ms);
  auto second = run_download(m);
  // Install is refused with the same text, so a running download blocks installs as well as other
  // downloads.
  CommandContext install{
      state, CommandArgs(std::vector<nlohmann::json>{nlohmann::json{{"version", "1.0.132"}}})};
  auto third = kovra_update_install(install);
  // Joined before the first ASSERT, because an early return with a joinable thread would end the
  // process. The join also makes it valid to read first from this thread.
  t.join();
  EXPECT_EQ(second.error, "另一个更新操作正在进行，请稍后重试");
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error().text, "另一个更新操作正在进行，请稍后重试");
  EXPECT_TRUE(first.ok) << first.error;
}

}  // namespace
}  // namespace kovra::commands
