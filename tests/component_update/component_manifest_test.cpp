// Tests of the engine component manifest: its fields, limits, and the checks a manifest must pass
// before anything it names is downloaded.
#include "component_update/component_manifest.hpp"

#include <gtest/gtest.h>

#include "support/signed_manifests.hpp"

namespace kovra::sidecar {
namespace {

// Folds a result into one string, so tables can compare success and each error text in the same
// way.
std::string message_of(const Result<void>& r) { return r ? std::string("ok") : r.error().text; }

// Has the form of a SHA-256 digest, 64 hex digits, which is enough here because no file is read.
const std::string kSha(64, 'a');

// Feeds manifests that differ from a valid one in a single respect to the validator and compares
// the exact error text. Most cases are signed after the change, so that a stale signature cannot
// be the cause of a refusal. The order test does the opposite and edits signed manifests, to show
// which check speaks first.
class ComponentManifestTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(keys.ok()); }
  testing::SignedManifests keys;
};

TEST_F(ComponentManifestTest, SignedManifestValidatesAndChecksRunInOrder) {
  auto m = keys.make("1.0.140", kSha, 1000);
  EXPECT_EQ(message_of(validate_component_manifest(m, true)), "ok");
  auto wrong_platform = m;
  wrong_platform.platform = "windows-x64";
  // The signature is stale here as well, so three checks would fail and the platform must be the
  // one reported.
  wrong_platform.version = "bad";  // a later check that would fail too
  EXPECT_EQ(message_of(validate_component_manifest(wrong_platform, true)),
            "分析器组件清单 platform 无效");
  auto wrong_app = m;
  // The leading blank is not trimmed away before the comparison.
  wrong_app.app_id = " kovra";
  EXPECT_EQ(message_of(validate_component_manifest(wrong_app, true)), "分析器组件清单 appId 无效");
  auto tampered = m;
  // 1001 is a valid size, so nothing but the signature can catch this change.
  tampered.size_bytes = 1001;
  EXPECT_EQ(message_of(validate_component_manifest(tampered, true)), "sidecar 清单签名校验失败");
}

TEST_F(ComponentManifestTest, VersionRules) {
  struct Case {
    const char* version;
    // Says whether the minimum version 1.0.130 applies; with false, 1.0.129 passes.
    bool enforce;
    const char* message;
  };
  // Parts are compared as numbers from the left: 1.1.0 passes although 0 is less than 130, and
  // 0.9.999 fails on its first part. A leading zero is accepted, a blank is not. The twenty nines
  // do not fit in 64 bits and give a range error rather than wrapping round.
  const Case cases[] = {
      {"1.0.130", true, "ok"},
      {"1.1.0", true, "ok"},
      {"01.0.130", true, "ok"},
      {"1.0.129", true, "分析器组件版本低于当前客户端最低要求: 1.0.129 < 1.0.130"},
      {"0.9.999", true, "分析器组件版本低于当前客户端最低要求: 0.9.999 < 1.0.130"},
      {"1.0.129", false, "ok"},
      {"", true, "分析器组件版本号格式无效"},
      {" 1.0.140", true, "分析器组件版本号格式无效"},
      {"1.0.140-beta", true, "分析器组件版本号必须使用 MAJOR.MINOR.PATCH 数字格式"},
      {"1.0", true, "分析器组件版本号必须使用 MAJOR.MINOR.PATCH 数字格式"},
      {"1.0.99999999999999999999", true, "分析器组件版本号数值超出范围"},
  };
  for (const auto& c : cases) {
    auto m = keys.make(c.version, kSha, 1000);
    EXPECT_EQ(message_of(validate_component_manifest(m, c.enforce)), c.message) << c.version;
  }
  // 33 digits without dots get the format error, not the MAJOR.MINOR.PATCH one that "1.0" gets, so
  // the length is checked before the parts.
  EXPECT_EQ(parse_component_version(std::string(33, '1'), kVersionLabel).error().text,
            "分析器组件版本号格式无效");
}

TEST_F(ComponentManifestTest, DigestAndSizeRules) {
  struct Case {
    std::string sha;
    // Optional, so that a missing size and a size of 0 stay apart: they give different errors.
    std::optional<std::uint64_t> size;
    const char* message;
  };
  // The largest size allowed is 262,144,000 bytes, which is 250 times 1024 times 1024; one byte
  // more is refused. Upper-case digits pass, but a trailing blank is an error of its own.
  const Case cases[] = {
      {std::string(64, 'A'), 1000, "ok"},
      {std::string(64, 'a') + " ", 1000, "分析器组件 SHA256 含多余空白"},
      {std::string(63, 'a'), 1000, "分析器组件清单缺少有效 SHA256"},
      {std::string(63, 'a') + "g", 1000, "分析器组件清单缺少有效 SHA256"},
      {kSha, 0, "分析器组件清单大小异常: 0 bytes"},
      {kSha, 262'144'000, "ok"},
      {kSha, 262'144'001, "分析器组件清单大小异常: 262144001 bytes"},
      {kSha, std::nullopt, "分析器组件清单缺少 sizeBytes"},
  };
  for (const auto& c : cases) {
    auto m = keys.make("1.0.140", c.sha, c.size.value_or(0));
    // make takes a plain number, so a missing size is put in afterwards. The manifest is then
    // signed again, because the first signature was made with 0 in its place.
    m.size_bytes = c.size;
    keys.sign(m);
    EXPECT_EQ(message_of(validate_component_manifest(m, true)), c.message) << c.sha;
  }
}

TEST_F(ComponentManifestTest, DownloadUrlPolicy) {
  const std::string host = testing::kTestDownloadHost;
  struct Case {
    std::string url;
    const char* message;
  };
  // Host, folder and file name are compared without regard to case, and port 443 may be written
  // out. A bare "?" or "#" is refused even with nothing after it. The ".." is resolved before the
  // folder check, so /kovra-sidecar/../other/ counts as /other/. A file name may lack .exe if it
  // is kovra-analyzer, but "abc" is refused.
  const Case cases[] = {
      {"https://" + host + "/kovra-sidecar/kovra-analyzer", "ok"},
      {"https://" + host + ":443/kovra-sidecar/kovra-analyzer", "ok"},
      {"https://DOWNLOAD.kovra-test.example/KOVRA-SIDECAR/Kovra-Analyzer.EXE", "ok"},
      {"http://" + host + "/kovra-sidecar/kovra-analyzer", "分析器组件必须使用 HTTPS 下载地址"},
      {"https://" + host + ":8443/kovra-sidecar/kovra-analyzer",
       "分析器组件 URL 不能包含凭据、非标准端口、查询参数或片段"},
      {"https://" + host + "/kovra-sidecar/kovra-analyzer?",
       "分析器组件 URL 不能包含凭据、非标准端口、查询参数或片段"},
      {"https://" + host + "/kovra-sidecar/kovra-analyzer#",
       "分析器组件 URL 不能包含凭据、非标准端口、查询参数或片段"},
      {"https://user@" + host + "/kovra-sidecar/kovra-analyzer",
       "分析器组件 URL 不能包含凭据、非标准端口、查询参数或片段"},
      {"https://evil.example/kovra-sidecar/kovra-analyzer", "分析器组件必须使用官方云储存域名"},
      {"https://" + host + "/other/kovra-analyzer", "分析器组件必须位于官方云储存目录"},
      {"https://" + host + "/kovra-sidecar/../other/kovra-analyzer",
       "分析器组件必须位于官方云储存目录"},
      {"https://" + host + "/kovra-sidecar/sub/kovra-analyzer",
       "分析器组件 URL 必须直接指向官方目录下的 ASCII 文件名"},
      {"https://" + host + "/kovra-sidecar/",
       "分析器组件 URL 必须直接指向官方目录下的 ASCII 文件名"},
      {"https://" + host + "/kovra-sidecar/a b",
       "分析器组件 URL 必须直接指向官方目录下的 ASCII 文件名"},
      {"https://" + host + "/kovra-sidecar/\xc3\xa9t\xc3\xa9",
       "分析器组件 URL 必须直接指向官方目录下的 ASCII 文件名"},
      {"https://" + host + "/kovra-sidecar/abc", "分析器组件 URL 必须指向 exe 文件"},
      {" https://" + host + "/kovra-sidecar/kovra-analyzer", "分析器组件 URL 格式无效"},
      {"https://" + host + "/kovra-sidecar/" + std::string(2049, 'a'), "分析器组件 URL 格式无效"},
      {"kovra-analyzer", "分析器组件 URL 无效: relative URL without a base"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(message_of(validate_component_url(c.url)), c.message) << c.url;
}

TEST(ManifestReading, KeysAliasesAndTypes) {
  std::string err;
  // Snake-case keys are read as aliases, the unknown key "x" is ignored, and a missing version
  // becomes empty text for later checks to refuse.
  auto m = manifest_from_json(
      nlohmann::json::parse(R"({"app_id":"kovra","url":"u","sha256":"s","size_bytes":5,"x":1})"),
      err);
  ASSERT_TRUE(m.has_value()) << err;
  EXPECT_EQ(m->app_id, "kovra");
  EXPECT_EQ(m->size_bytes, 5u);
  EXPECT_EQ(m->version, "");
  // The url and sha256 keys must be present as text. A size must be a whole number that is not
  // negative and may appear under one spelling only. A null version is refused although a missing
  // one is not.
  for (const char* bad :
       {R"({"url":"u"})", R"({"url":"u","sha256":null})",
        R"({"url":"u","sha256":"s","sizeBytes":-1})", R"({"url":"u","sha256":"s","sizeBytes":1.5})",
        R"({"url":"u","sha256":"s","sizeBytes":1,"size_bytes":1})",
        R"({"url":"u","sha256":"s","version":null})", R"([1])"})
    EXPECT_FALSE(manifest_from_json(nlohmann::json::parse(bad), err).has_value()) << bad;
}

TEST(ManifestExcerpt, TrimsAndCountsCharacters) {
  EXPECT_EQ(manifest_excerpt("  \n"), "<empty>");
  EXPECT_EQ(manifest_excerpt(" abc "), "abc");
  std::string chinese;
  for (int i = 0; i < 200; ++i) chinese += "中";
  // The cut is at 180 characters, not bytes: this one takes 3 bytes in UTF-8, so 540 bytes remain
  // and none is split.
  EXPECT_EQ(manifest_excerpt(chinese).size(), 180u * 3);
}

}  // namespace
}  // namespace kovra::sidecar
