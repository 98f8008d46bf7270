// Tests of putting a downloaded engine file in place once its size and SHA-256 match the manifest.
#include "component_update/component_install.hpp"

#include <gtest/gtest.h>

#include "backend_support/text_util.hpp"
#include "component_update/component_paths.hpp"
#include "crypto/sha256.hpp"
#include "support/engine_home.hpp"

namespace kovra::sidecar {
namespace {

namespace fs = std::filesystem;

// Installs a small file as the engine inside a private data folder. A test writes the temporary
// file, and an earlier engine if it needs one, then calls install_component with the expected
// digest and size. It then checks the target's bytes and, after a success, the number of entries
// left in the folder. The digest must stay that of the text in next, since both are spelt out
// separately.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(home.folder()); }
  fs::path temp() const { return home.folder() / "new.tmp"; }
  // Counts every entry, so a result of 1 after an install shows that neither the temporary file
  // nor a backup is left.
  std::size_t files_in_folder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(home.folder()), {}));
  }
  testing::EngineHome home;
  std::string next = "new engine";
  std::string sha = crypto::sha256_hex("new engine");
};

TEST_F(InstallTest, FreshInstallLeavesOnlyTheTarget) {
  testing::write_file(temp(), next);
  // Blanks around the expected digest and lower-case digits are accepted; the next test passes
  // upper case.
  ASSERT_TRUE(install_component(temp(), home.exe(), " " + ascii_lower(sha) + " ", next.size()));
  EXPECT_EQ(testing::read_file(home.exe()), next);
  EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(InstallTest, ReplacesPreviousAndRemovesBackup) {
  testing::write_file(home.exe(), "old");
  testing::write_file(temp(), next);
  std::string upper = sha;
  for (auto& c : upper) c = static_cast<char>(std::toupper(c));
  ASSERT_TRUE(install_component(temp(), home.exe(), upper, next.size()));
  EXPECT_EQ(testing::read_file(home.exe()), next);
  EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(InstallTest, RefusalsLeaveEverythingInPlace) {
  testing::write_file(home.exe(), "old");
  // Same length as the expected text but another last letter, so only the digest can tell them
  // apart.
  testing::write_file(temp(), "new enginE");
  auto r = install_component(temp(), home.exe(), sha, next.size());
  EXPECT_EQ(r.error().text, "sidecar 临时文件在安装前完整性复核失败");
  EXPECT_EQ(testing::read_file(home.exe()), "old");
  EXPECT_TRUE(fs::exists(temp()));

  testing::TempDir elsewhere;
  auto other = elsewhere.path() / "x.tmp";
  // The right bytes in another folder: the refusal is about the place, not the content.
  testing::write_file(other, next);
  EXPECT_EQ(install_component(other, home.exe(), sha, next.size()).error().text,
            "sidecar 临时文件不在目标目录内");

  fs::remove(temp());
  // A directory takes the temporary file's name, so the check must refuse something that exists
  // but is no file.
  fs::create_directory(temp());
  EXPECT_EQ(install_component(temp(), home.exe(), sha, next.size()).error().text,
            "sidecar 临时文件在安装前完整性复核失败");
  // The star reads the answer out of a successful result: a directory or a missing file gives
  // false, not an error.
  EXPECT_FALSE(*verify_component_file(temp(), sha, next.size()));
  EXPECT_FALSE(*verify_component_file(home.folder() / "missing", sha, next.size()));
  // The installed file "old" has 3 bytes, so the size fits and the 63-digit digest is what fails.
  EXPECT_FALSE(*verify_component_file(home.exe(), sha.substr(1), 3));
}

}  // namespace
}  // namespace kovra::sidecar
