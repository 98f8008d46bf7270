// Tests of the trust record of the installed engine: what was verified about the file, stored so a
// later start can trust it without the network.
#include "component_update/trust_record.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "backend_support/text_util.hpp"
#include "crypto/sha256.hpp"
#include "support/engine_home.hpp"
#include "support/signed_manifests.hpp"

namespace kovra::sidecar {
namespace {

namespace fs = std::filesystem;

class TrustRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // usable key.
    ASSERT_TRUE(keys.ok());
    fs::create_directories(home.folder());
    testing::write_file(home.exe(), content);
  }
  // Digest and size come from the content string, not from the disk, so after a test rewrites the
  // engine file this still describes the original bytes.
  SidecarManifest manifest(const std::string& version = "1.0.140") {
    return keys.make(version, crypto::sha256_hex(content), content.size());
  }
  // Builds the record from the file on disk plus a signed manifest, then stores it where
  // read_trust_record() looks. A failed ASSERT here only leaves this helper; the calling test
  // carries on.
  void trust(const std::string& version = "1.0.140") {
    auto r = build_trust_record(home.exe(), manifest(version));
    ASSERT_TRUE(r);
    ASSERT_TRUE(write_record_file(*trust_record_path(), *r));
  }
  // Sets access and modification time together, in whole seconds.
  void set_mtime(const fs::path& p, time_t t) {
    utimbuf b{t, t};
    ::utime(p.c_str(), &b);
  }

  testing::EngineHome home;
  testing::SignedManifests keys;
  std::string content = "engine bytes";
};

TEST_F(TrustRecordTest, RecordRoundTripsAndMatchesItsFile) {
  // No record yet is a successful read holding an empty optional, which keeps it apart from a
  // record that cannot be read.
  EXPECT_FALSE(read_trust_record()->has_value());
  trust();
  auto back = read_trust_record();
  ASSERT_TRUE(back && back->has_value());
  const auto& r = **back;
  EXPECT_EQ(r.path, home.exe().string());
  EXPECT_EQ(r.size_bytes, content.size());
  // This is a different version from the component's: the manifest was made for 1.0.140.
  EXPECT_EQ(r.app_version, "1.0.131");
  EXPECT_EQ(r.platform, "linux-x64");
  auto text = testing::read_file(*trust_record_path());
  // rfind with position 0 acts as a starts-with check. It pins the member order and two-space
  // indent, and the next line pins that no newline follows the closing brace, on which the
  // duplicate-key edit in RecordFileSizesAndForms relies.
  EXPECT_EQ(text.rfind("{\n  \"schemaVersion\": 2,\n  \"path\": ", 0), 0u);
  EXPECT_NE(text.back(), '\n');
  EXPECT_TRUE(*trust_record_matches(home.exe(), r, true));

  // A doubled separator names the same file in different text, and the record must still match.
  auto doubled = fs::path(home.folder().string() + "//" + home.exe().filename().string());
  EXPECT_TRUE(*trust_record_matches(doubled, r, true));
  // A manifest signed with an upper-case digest gives a record that still validates.
  auto m = manifest();
  // The digest is part of the signed text, so changing its case makes the new sign() below
  // necessary. The record keeps the upper-case form as given.
  for (auto& c : m.sha256) c = static_cast<char>(std::toupper(c));
  keys.sign(m);
  auto upper = build_trust_record(home.exe(), m);
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->sha256, m.sha256);
  EXPECT_TRUE(*trust_record_matches(home.exe(), *upper, true));
  // An older schema number is a plain mismatch, not an error: the result can still be
  // dereferenced.
  auto old_schema = r;
  old_schema.schema_version = 1;
  EXPECT_FALSE(*trust_record_matches(home.exe(), old_schema, true));
}

TEST_F(TrustRecordTest, ChangedTimeOrContentOrPathDoesNotMatch) {
  trust();
  auto r = **read_trust_record();
  // One second of difference is enough to break the match.
  set_mtime(home.exe(), static_cast<time_t>(r.modified_unix + 1));
  EXPECT_FALSE(*trust_record_matches(home.exe(), r, true));
  // Putting the time back restores the match, which proves that the time alone caused the mismatch
  // above.
  set_mtime(home.exe(), static_cast<time_t>(r.modified_unix));
  EXPECT_TRUE(*trust_record_matches(home.exe(), r, true));
  // Same size and time, different bytes: only the hash tells.
  testing::write_file(home.exe(), "ENGINE bytes");
  // Rewriting the file moved its time, so it is put back; otherwise the time could explain the
  // mismatch and the hash would go untested.
  set_mtime(home.exe(), static_cast<time_t>(r.modified_unix));
  EXPECT_FALSE(*trust_record_matches(home.exe(), r, true));
  // The path differs from the recorded one by a single trailing letter, and that gives false
  // rather than an error.
  auto other_case = fs::path(home.exe().string() + "X");
  EXPECT_FALSE(*trust_record_matches(other_case, r, true));
  auto no_app = r;
  // A record without an app id is invalid in itself, so this is an error and not merely a
  // mismatch.
  no_app.app_id.clear();
  EXPECT_EQ(trust_record_matches(home.exe(), no_app, true).error().text,
            "分析器组件清单 appId 无效");
}

TEST_F(TrustRecordTest, RecordFileSizesAndForms) {
  const auto path = *trust_record_path();
  // The accepted size runs from above 0 up to 65536 bytes. Empty and 65537 bytes fail on size,
  // while 65536 spaces pass the size check and fail only as JSON.
  testing::write_file(path, "");
  EXPECT_EQ(read_trust_record().error().text, "sidecar 信任记录大小异常");
  testing::write_file(path, std::string(65'537, ' '));
  EXPECT_EQ(read_trust_record().error().text, "sidecar 信任记录大小异常");
  testing::write_file(path, std::string(65'536, ' '));
  EXPECT_EQ(read_trust_record().error().kind, ErrorCode::JsonParse);
  fs::remove(path);
  // A directory in the record's place reports the same size error. It has to be removed again
  // before trust() can write a file there.
  fs::create_directory(path);
  EXPECT_EQ(read_trust_record().error().text, "sidecar 信任记录大小异常");
  fs::remove(path);

  trust();
  auto text = testing::read_file(path);
  // Cuts the closing brace and appends a second "version" member. nlohmann's plain parse would
  // accept this, but the reader must refuse it.
  auto dup = text.substr(0, text.size() - 1) + ",\n  \"version\": \"9.9.9\"\n}";
  testing::write_file(path, dup);
  EXPECT_EQ(read_trust_record().error().kind, ErrorCode::JsonParse);
  auto big_schema = nlohmann::json::parse(text);
  // Schema 256 already fails while reading, unlike schema 1, which in the first test only fails to
  // match.
  big_schema["schemaVersion"] = 256;
  testing::write_file(path, big_schema.dump());
  EXPECT_EQ(read_trust_record().error().kind, ErrorCode::JsonParse);
  auto no_app = nlohmann::json::parse(text);
  // A missing appId reads as an empty string instead of failing; trust_record_matches() is what
  // refuses the empty id.
  no_app.erase("appId");
  testing::write_file(path, no_app.dump());
  ASSERT_TRUE(read_trust_record());
  EXPECT_EQ((*read_trust_record())->app_id, "");
}

TEST_F(TrustRecordTest, DowngradeProtection) {
  EXPECT_TRUE(check_downgrade(manifest("1.0.139")));  // no history
  // With 1.0.140 on record only the older version is refused; the same version passes, so it can
  // be installed again.
  trust("1.0.140");
  EXPECT_EQ(check_downgrade(manifest("1.0.139")).error().text,
            "拒绝 sidecar 降级: 已信任 1.0.140，清单 1.0.139");
  EXPECT_TRUE(check_downgrade(manifest("1.0.140")));
  EXPECT_TRUE(check_downgrade(manifest("1.0.141")));
  // The record file stays, but with the engine gone it no longer blocks an older version.
  fs::remove(home.exe());
  EXPECT_TRUE(check_downgrade(manifest("1.0.139")));
}

TEST(ComponentPaths, PendingAndTemporaryNames) {
  fs::path exe = "/d/kovra-analyzer-x86_64-unknown-linux-gnu";
  EXPECT_EQ(pending_component_path(exe, "1.0.140").filename(),
            "kovra-analyzer-x86_64-unknown-linux-gnu.1.0.140.pending");
  // Outer spaces are trimmed, then the inner space, the slash and é each become one underscore, so
  // "1 0/é" gives "1_0__". The two-byte é counts as one character. Replacing the slash keeps the
  // version inside a single file name.
  EXPECT_EQ(pending_component_path(exe, " 1 0/é ").filename(),
            "kovra-analyzer-x86_64-unknown-linux-gnu.1_0__.pending");
  // A version that is blank after trimming falls back to "next", so the name never has an empty
  // part.
  EXPECT_EQ(pending_component_path(exe, "  ").filename(),
            "kovra-analyzer-x86_64-unknown-linux-gnu.next.pending");
  auto tmp = component_temp_path(exe, "download").filename().string();
  // Between "download-" and ".tmp" stand 36 further characters that differ from call to call, so
  // two downloads of one engine do not share a temporary file.
  EXPECT_EQ(tmp.size(),
            std::string("kovra-analyzer-x86_64-unknown-linux-gnu.download-.tmp").size() + 36);
  EXPECT_NE(component_temp_path(exe, "download"), component_temp_path(exe, "download"));
}

}  // namespace
}  // namespace kovra::sidecar
