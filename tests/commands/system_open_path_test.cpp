// Opening workspace paths: what is refused before anything starts (blank, missing, outside the
// workspace by "..", by a link or by a look-alike name), what the launcher is handed for folders
// and files, and the locked brand settings.
#include <gtest/gtest.h>

#include <mutex>

#include "command_fixture.hpp"
#include "platform/path_opener.hpp"

namespace kovra {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Records what it is asked to open; fails when told to.
class FakeLauncher : public platform::PathLauncher {
 public:
  // Both overrides go through note() and differ in the kind string, so a test can tell opening a
  // folder from showing a file by the first half of the recorded pair.
  Result<void> open_folder(const fs::path& folder) override { return note("folder", folder); }
  Result<void> show_file(const fs::path& file) override { return note("file", file); }
  // Returns a copy made under the lock, so a caller can inspect the list while another thread is
  // still recording.
  std::vector<std::pair<std::string, fs::path>> calls() {
    std::lock_guard lock(mu_);
    return calls_;
  }
  bool fail = false;

 private:
  Result<void> note(const char* kind, const fs::path& p) {
    std::lock_guard lock(mu_);
    // The call is recorded before the failure check, so a launch that fails still counts as one
    // that was attempted.
    calls_.emplace_back(kind, p);
    if (fail) return AppError::io_error(std::make_error_code(std::errc::no_such_file_or_directory));
    return {};
  }
  std::mutex mu_;
  std::vector<std::pair<std::string, fs::path>> calls_;
};

// Puts the fake launcher in place of the platform one and lays out a workspace with folders, a
// file and two links, plus a sibling folder beside it. The tests drive the command through open()
// and then read launcher->calls() to see what got past the checks.
class OpenPath : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    platform::set_path_launcher(launcher);
    fs::create_directories(workspace() / "backups" / "daily");
    fs::create_directories(workspace() / "reports");
    testing::write_file(workspace() / "backups" / "b1.zip", "zip");
    // The sibling's name starts with the workspace's own name, so comparing the two paths as plain
    // text prefixes would wrongly take it for a folder inside.
    outside = workspace().parent_path() / "workspace-other";
    fs::create_directories(outside);
    testing::write_file(outside / "secret.txt", "x");
    // One link leads out of the workspace and the other stays in it, so the tests can show that
    // the resolved target decides and not the place where the link lies.
    fs::create_symlink(outside, workspace() / "link-out");
    fs::create_symlink(workspace() / "backups" / "b1.zip", workspace() / "link-in");
  }
  void TearDown() override {
    // The launcher setting is global, so it is cleared here to keep this test's fake from staying
    // installed for later tests.
    platform::set_path_launcher(nullptr);
    CommandFixture::TearDown();
  }
  CommandOutcome open(const std::string& path) {
    return run("kovra_open_path", {{"payload", {{"path", path}}}});
  }

  std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
  fs::path outside;
};

TEST_F(OpenPath, RefusalsStartNothing) {
  const std::string ws = workspace().string();
  // The expected text also shows which check refused the path: blank, unresolvable or outside. The
  // NUL strings are built with an explicit length, because a plain literal would end at the NUL;
  // "\0/etc" is 5 characters counting the NUL.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "路径不能为空"},
      {" \t\n\u3000", "路径不能为空"},
      {ws + "/missing.txt", "无法解析目标路径: No such file or directory"},
      {outside.string(), "只能打开工作区目录内的路径"},
      {(outside / "secret.txt").string(), "只能打开工作区目录内的路径"},
      {workspace().parent_path().string(), "只能打开工作区目录内的路径"},
      {ws + "/backups/../..", "只能打开工作区目录内的路径"},
      {ws + "/../workspace-other/secret.txt", "只能打开工作区目录内的路径"},
      {ws + "/link-out", "只能打开工作区目录内的路径"},
      {ws + "/link-out/secret.txt", "只能打开工作区目录内的路径"},
      {"/", "只能打开工作区目录内的路径"},
      // Cut at the NUL, each would name a folder inside the workspace.
      {ws + std::string("\0/etc", 5), "无法解析目标路径: 路径含有 NUL 字符"},
      {ws + "/backups" + std::string(1, '\0'), "无法解析目标路径: 路径含有 NUL 字符"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    const auto out = open(path);
    ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure) << out.value.dump();
    const json e = out.value.to_json();
    EXPECT_EQ(e["code"], "INTERNAL");
    EXPECT_EQ(e["message"], message);
    EXPECT_EQ(e["recoverable"], false);
  }
  // Checked once after the loop, because calls accumulate: a single launch by one of the refused
  // paths would leave the list non-empty.
  EXPECT_TRUE(launcher->calls().empty());
}

TEST_F(OpenPath, FoldersOpenAndFilesAreShownInTheirFolder) {
  // The expected targets are built on the canonical workspace, since the temporary folder may
  // itself be reached through a link and the launcher is handed resolved paths.
  const fs::path ws = fs::canonical(workspace());
  // Surrounding blanks are trimmed and ".." is followed before the check:
  // backups/daily/../../reports climbs twice to the workspace and then enters reports. The link-in
  // case expects the zip file it points to, not the link.
  const std::vector<std::tuple<std::string, std::string, fs::path>> cases = {
      {workspace().string(), "folder", ws},
      {"  " + (workspace() / "backups").string() + " ", "folder", ws / "backups"},
      {(workspace() / "backups" / "daily" / ".." / ".." / "reports").string(), "folder",
       ws / "reports"},
      {(workspace() / ".." / "workspace" / "backups").string(), "folder", ws / "backups"},
      {(workspace() / "backups" / "b1.zip").string(), "file", ws / "backups" / "b1.zip"},
      {(workspace() / "link-in").string(), "file", ws / "backups" / "b1.zip"},
  };
  for (const auto& [path, kind, target] : cases) {
    SCOPED_TRACE(path);
    const auto out = open(path);
    ASSERT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
    EXPECT_EQ(out.value.dump(), "null");
    ASSERT_FALSE(launcher->calls().empty());
    EXPECT_EQ(launcher->calls().back(), std::make_pair(kind, target));
  }
  // One launch for each case, so no path was opened twice or both opened and shown.
  EXPECT_EQ(launcher->calls().size(), cases.size());
}

TEST_F(OpenPath, RelativePathsResolveAgainstTheCurrentFolder) {
  const fs::path cwd = fs::current_path();
  // From backups, "daily" is a subfolder and ".." is the workspace itself, which counts as inside.
  fs::current_path(workspace() / "backups");
  const auto inside = open("daily");
  const auto out = open("..");
  fs::current_path(outside);
  const auto away = open("secret.txt");
  // The working directory belongs to the whole process, so it is put back before the assertions; a
  // failed ASSERT returns at once and would leave later tests in the wrong folder.
  fs::current_path(cwd);
  ASSERT_EQ(inside.kind, CommandOutcome::Kind::Success) << inside.value.dump();
  ASSERT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
  // The last recorded call must still be the one for "..", which also shows that the later attempt
  // from the outside folder did not reach the launcher.
  EXPECT_EQ(launcher->calls().back().second, fs::canonical(workspace()));
  EXPECT_EQ(away.kind, CommandOutcome::Kind::CommandFailure);
}

TEST_F(OpenPath, LauncherFailureAndArgumentShapes) {
  launcher->fail = true;
  auto out = open(workspace().string());
  ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(out.value.to_json()["message"], "无法打开路径: No such file or directory");

  launcher->fail = false;
  // No payload, no path, a numeric path and a payload that is a string: these are argument
  // failures, a different kind from the command failure given for a path that is refused.
  for (const json& args : {json::object(), json{{"payload", json::object()}},
                           json{{"payload", {{"path", 1}}}}, json{{"payload", "x"}}})
    EXPECT_EQ(run("kovra_open_path", args).kind, CommandOutcome::Kind::ArgumentFailure)
        << args.dump();
  // The payload may also be an array holding the fields by position, here the path as its single
  // element.
  out = run("kovra_open_path", {{"payload", json::array({workspace().string()})}});
  EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << "the record's array form";
}

TEST(PathWithin, ComparesWholeComponents) {
  // "/w/ab" begins with the text "/w/a" but its second component differs, so it is outside. A
  // trailing slash on the root changes nothing, and the root "/" contains any absolute path.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"/w/a", "/w/a", true},    {"/w/a", "/w/a/b/c", true}, {"/w/a", "/w/ab", false},
      {"/w/a", "/w", false},     {"/w/a", "/", false},       {"/w/a/", "/w/a/b", true},
      {"/w/a", "/x/w/a", false}, {"/", "/anything", true},
  };
  for (const auto& [root, target, inside] : cases)
    EXPECT_EQ(platform::path_is_within(root, target), inside) << root << " " << target;
}

TEST(PathWithin, FileUriEncodesEveryByteOutsideThePlainSet) {
  // Slashes stay as they are, while the space becomes %20, "#" becomes %23 and "%" becomes %25, so
  // a percent sign in a name cannot be read back as an escape.
  EXPECT_EQ(platform::file_uri("/home/u/Kovra/backups/a b#1%.zip"),
            "file:///home/u/Kovra/backups/a%20b%231%25.zip");
  // Encoding works on UTF-8 bytes: two characters of three bytes each give six escapes.
  EXPECT_EQ(platform::file_uri("/工作"), "file:///%E5%B7%A5%E4%BD%9C");
}

class BrandConfig : public testing::CommandFixture {};

TEST_F(BrandConfig, AlwaysRefusedAndNothingWritten) {
  testing::write_file(workspace() / "brand.json", R"({"site":"Vesko"})");
  // An empty object, a changed name, a string and null get the same refusal, so the shape of the
  // config makes no difference.
  for (const json& config : {json::object(), json{{"site", "Other"}}, json("x"), json(nullptr)}) {
    SCOPED_TRACE(config.dump());
    const auto out = run("kovra_save_brand_config", {{"config", config}});
    ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure) << out.value.dump();
    EXPECT_EQ(out.value.to_json()["message"],
              "品牌身份已锁定，不能修改站点名称、Logo 或微信二维码");
  }
  EXPECT_EQ(testing::read_file(workspace() / "brand.json"), R"({"site":"Vesko"})");
  // One log line is expected for each of the four configs above; the check is a lower bound, not
  // an exact count.
  EXPECT_GE(testing::LogCapture::instance().count(
                "system: blocked attempt to override protected brand config"),
            4u);
}

}  // namespace
}  // namespace kovra
