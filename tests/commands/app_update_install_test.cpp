// Tests of starting a downloaded update.
#include "app_update/app_update_install.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "app_update/app_update_download.hpp"
#include "app_update/app_update_files.hpp"
#include "support/update_service.hpp"

namespace kovra::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Installs against a downloaded release, with a launcher script in place of the desktop's
// package installer: it records its arguments and the digest of what it was handed.
class UpdateInstallTest : public ::testing::Test {
 public:
  void SetUp() override {
    service.server().Get("/kovra-app/kovra-setup.deb",
                         [this](const httplib::Request&, httplib::Response& res) {
                           res.set_content(body, "application/octet-stream");
                         });
    ASSERT_TRUE(service.start());
    launcher = service.home() / "fake-opener.sh";
    record = service.home() / "opened.txt";
    // The script writes the argument count, the first argument and the digest of that file, one
    // per line. It builds them in a .part file and renames it at the end, so opened() can't read a
    // half-written record.
    testing::write_file(launcher, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() +
                                      ".part'\nsha256sum \"$1\" | cut -c1-64 >> '" +
                                      record.string() + ".part'\nmv '" + record.string() +
                                      ".part' '" + record.string() + "'\n");
    fs::permissions(launcher, fs::perms::owner_all);
    setenv("KOVRA_UPDATE_OPENER", launcher.c_str(), 1);
    // effects keeps a pointer to the emitter member, so it sees the function assigned a few lines
    // further down.
    effects.events = &emitter;
    effects.stop_engine = [this] { ++stopped; };
    effects.exit_after_install = [this] { ++exits; };
    emitter = [this](std::string_view name, const nlohmann::json& p) {
      if (name == "kovra-update-progress") events.push_back(p);
    };
  }
  void TearDown() override { unsetenv("KOVRA_UPDATE_OPENER"); }

  // Gets the installer and its receipt through the real download code, with no app handle, so the
  // tests start from files that code wrote.
  void download(const std::string& version = "1.0.132") {
    auto r = download_update_installer(nullptr, service.release(version, body));
    ASSERT_TRUE(r) << r.error().text;
  }
  fs::path installer() const { return service.folder() / "kovra-1.0.132-setup.deb"; }
  fs::path receipt() const { return service.folder() / "kovra-1.0.132-setup.receipt.json"; }
  nlohmann::json read_receipt() const {
    return nlohmann::json::parse(testing::read_file(receipt()));
  }
  void write_receipt(const nlohmann::json& j) const { testing::write_file(receipt(), j.dump()); }

  // The launcher's record, once it has run.
  std::vector<std::string> opened() const {
    for (int i = 0; i < 300 && !fs::exists(record); ++i) std::this_thread::sleep_for(10ms);
    std::vector<std::string> lines;
    std::istringstream in(fs::exists(record) ? testing::read_file(record) : "");
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  testing::UpdateService service;
  std::string body = std::string(70'000, 'i') + "package";
  fs::path launcher, record;
  InstallEffects effects;
  sidecar::EventEmitter emitter;
  std::vector<nlohmann::json> events;
  int stopped = 0, exits = 0;
};

TEST_F(UpdateInstallTest, HandsTheVerifiedPackageToTheInstaller) {
  download();
  auto r = install_downloaded_update("1.0.132", effects);
  ASSERT_TRUE(r) << r.error().text;
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(exits, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["phase"], "installing");
  EXPECT_EQ(events[0]["message"], "正在启动安装程序");
  EXPECT_EQ(events[0]["progress"], 1.0);
  EXPECT_EQ(events[0]["done"], body.size());
  const auto lines = opened();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1");  // the package path only
  EXPECT_EQ(lines[1], fs::canonical(installer()).string());
  EXPECT_EQ(lines[2], crypto::sha256_hex(body));
  // Handed over read-only; the receipt and the package stay.
  EXPECT_EQ(fs::status(installer()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(fs::exists(receipt()));
}

TEST_F(UpdateInstallTest, TamperedDownloadsAreNotHandedOver) {
  using Edit = std::function<void(UpdateInstallTest&)>;
  // Turns a change to the JSON into a load, edit and store of the receipt file. f is captured by
  // value because the returned function outlives this call.
  auto edit_receipt = [](std::function<void(nlohmann::json&)> f) {
    return [f](UpdateInstallTest& t) {
      auto j = t.read_receipt();
      f(j);
      t.write_receipt(j);
    };
  };
  // Each row names the damage, applies it to an intact download and gives the start of the
  // expected error. The message for a missing package goes on with further detail, so only the
  // start is compared. Changing mandatory breaks the signature, while a changed downloadedSha256
  // is reported as digests that disagree.
  const std::vector<std::tuple<std::string, Edit, std::string>> cases = {
      {"no receipt", [](auto& t) { fs::remove(t.receipt()); },
       "未找到已验证的更新安装包，请重新下载"},
      {"empty receipt", [](auto& t) { testing::write_file(t.receipt(), ""); },
       "更新安装凭据大小异常，请重新下载"},
      {"huge receipt", [](auto& t) { testing::write_file(t.receipt(), std::string(65'537, ' ')); },
       "更新安装凭据大小异常，请重新下载"},
      {"not json", [](auto& t) { testing::write_file(t.receipt(), "{"); },
       "更新安装凭据已损坏，请重新下载"},
      {"schema", edit_receipt([](auto& j) { j["schemaVersion"] = 2; }),
       "更新安装凭据版本无效，请重新下载"},
      {"other version", edit_receipt([](auto& j) { j["version"] = "1.0.133"; }),
       "更新安装凭据与请求版本不匹配"},
      {"mandatory flipped", edit_receipt([](auto& j) { j["mandatory"] = true; }),
       "app-update 清单签名校验失败"},
      {"file name", edit_receipt([](auto& j) { j["installerFile"] = "../../evil.deb"; }),
       "更新安装凭据中的文件名无效，请重新下载"},
      {"digests differ",
       edit_receipt([](auto& j) { j["downloadedSha256"] = crypto::sha256_hex("x"); }),
       "更新安装凭据中的校验值不一致，请重新下载"},
      {"package gone", [](auto& t) { fs::remove(t.installer()); }, "无法解析安装包路径: "},
      {"one byte shorter", [](auto& t) { testing::write_file(t.installer(), t.body.substr(1)); },
       "安装包大小与下载凭据不一致，请重新下载"},
      {"one byte changed",
       [](auto& t) {
         // Same length as the real package, so the size check passes and the digest has to catch
         // it.
         std::string b = t.body;
         b[5] = 'X';
         testing::write_file(t.installer(), b);
       },
       "安装包 SHA256 校验失败，请重新下载"},
      {"link outside",
       [](auto& t) {
         // The link leads to the right bytes, with the right size and digest. Only its target's
         // location outside the update folder gives a reason to refuse it.
         const auto outside = t.service.home() / "outside.deb";
         testing::write_file(outside, t.body);
         fs::remove(t.installer());
         fs::create_symlink(outside, t.installer());
       },
       "安装包路径不在受信任的更新目录内"},
  };
  for (const auto& [label, edit, message] : cases) {
    // Start from nothing each time, so damage from the previous case can't affect the next.
    fs::remove_all(service.folder());
    download();
    edit(*this);
    auto r = install_downloaded_update("1.0.132", effects);
    ASSERT_FALSE(r) << label;
    EXPECT_EQ(r.error().text.rfind(message, 0), 0u) << label << ": " << r.error().text;
  }
  // Checked once for the whole table: a refused package must not have stopped the engine, asked
  // the app to exit or published a progress event.
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(fs::exists(record));
}

TEST_F(UpdateInstallTest, RequestedVersionIsTakenAsGiven) {
  download();
  EXPECT_EQ(install_downloaded_update("  ", effects).error().text, "缺少待安装版本号");
  // The leading space isn't trimmed, so no receipt is found for this version, whereas a blank
  // string is reported as a missing version.
  EXPECT_EQ(install_downloaded_update(" 1.0.132", effects).error().text,
            "未找到已验证的更新安装包，请重新下载");
  auto j = read_receipt();
  j["downloadedAt"] = "2020-01-01T00:00:00+00:00";  // not part of what is checked
  j["sha256"] = sidecar::ascii_lower(j["sha256"].get<std::string>());
  std::string upper = j["downloadedSha256"];
  // One digest is now in lower case and the other in upper case, and the install still has to
  // succeed, so letter case must not matter when they are compared.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  j["downloadedSha256"] = upper;
  write_receipt(j);
  EXPECT_TRUE(install_downloaded_update("1.0.132", effects));
}

TEST_F(UpdateInstallTest, ChangedRightBeforeTheHandOver) {
  download();
  const auto path = fs::canonical(installer());
  // Only one value is wrong in each of these two calls, so each message is tied to its own check:
  // first a size one byte too large, then a digest of other text.
  EXPECT_EQ(
      verify_installer_before_launch(path, body.size() + 1, crypto::sha256_hex(body)).error().text,
      "安装包在启动前发生变化，请重新下载");
  EXPECT_EQ(verify_installer_before_launch(path, body.size(), crypto::sha256_hex("x")).error().text,
            "安装包在启动前 SHA256 校验失败，请重新下载");
  auto held = verify_installer_before_launch(path, body.size(), crypto::sha256_hex(body));
  ASSERT_TRUE(held);
  // Checking the digest means reading the file. The returned descriptor must stand at offset 0
  // again, or whoever reads on from it would miss the start of the package.
  EXPECT_EQ(::lseek(held->get(), 0, SEEK_CUR), 0);
}

TEST_F(UpdateInstallTest, AnInstallerThatCannotStartLeavesTheAppRunning) {
  download();
  // Replaces the launcher set in SetUp with a path that doesn't exist, so the package passes its
  // checks and the start itself fails.
  setenv("KOVRA_UPDATE_OPENER", (service.home() / "no-such-opener").c_str(), 1);
  auto r = install_downloaded_update("1.0.132", effects);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text.rfind("启动安装程序失败: ", 0), 0u) << r.error().text;
  EXPECT_EQ(stopped, 1);  // the engine was stopped before the start was tried
  EXPECT_EQ(exits, 0);
}

}  // namespace
}  // namespace kovra::commands
