// Tests of signed release manifests: the canonical payload that is signed, the release keys, and
// the signature check.
#include "component_update/release_manifest.hpp"

#include <gtest/gtest.h>

#include "support/signed_manifests.hpp"

namespace kovra::sidecar {
namespace {

// Gives "ok" or the error text, so one comparison covers both outcomes.
std::string message_of(const Result<void>& r) { return r ? std::string("ok") : r.error().text; }

// Signs a small set of fields with the test key and then checks the signature against the same or
// altered input. Both sides depend on the canonical text: sign() builds it with
// canonical_manifest_payload, and verification succeeds only if the kind, fields, key id and time
// lead to the same text again. The tests change one of these at a time, or break the form of a
// field, signature or key, and compare the error text.
class ReleaseManifestTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(keys.ok()); }

  ReleaseSignature sign(const ManifestFields& f, const std::string& kind = "sidecar",
                        const std::string& at = "2026-06-08T10:00:00Z") {
    // The signature starts empty and is filled in next, because the signed text includes the key
    // id stored here.
    ReleaseSignature s{std::string(kReleaseKeyId), at, {}};
    s.signature = keys.key().sign_b64url(canonical_manifest_payload(kind, f, *s.key_id, at));
    return s;
  }

  ManifestFields fields = {{"appId", "kovra"}, {"version", "1.0.140"}, {"url", "https://x/y"}};
  testing::SignedManifests keys;
};

TEST_F(ReleaseManifestTest, CanonicalTextLayout) {
  // One name=value line for each field in the given order, with blanks trimmed and no newline at
  // the end. An "=" inside a value stays as it is.
  EXPECT_EQ(canonical_manifest_payload(" sidecar ", {{"a", " 1 "}, {"b", "x=y"}}, " k ", " t "),
            "kovra-release-manifest-v1\nkind=sidecar\na=1\nb=x=y\nkeyId=k\nsignedAt=t");
}

TEST_F(ReleaseManifestTest, OpensslSignatureVerifiesAndEveryChangeBreaksIt) {
  auto sig = sign(fields);
  EXPECT_EQ(message_of(verify_release_manifest("sidecar", fields, sig, true)), "ok");
  // Blanks around values, the key id and the time are not signed.
  auto padded = fields;
  padded[1].second = " 1.0.140 ";
  auto padded_sig = sig;
  padded_sig.key_id = " " + *sig.key_id + " ";
  padded_sig.signed_at = *sig.signed_at + " ";
  EXPECT_EQ(message_of(verify_release_manifest("sidecar", padded, padded_sig, true)), "ok");

  const std::string failed = "sidecar 清单签名校验失败";
  auto swapped = fields;
  // The same names and values in another order make another signed text, so callers must keep the
  // field order fixed.
  std::swap(swapped[0], swapped[1]);
  EXPECT_EQ(message_of(verify_release_manifest("sidecar", swapped, sig, true)), failed);
  // The kind is part of the signed text, so a signature for one kind does not pass for another.
  // The kind also opens the error text.
  EXPECT_EQ(message_of(verify_release_manifest("app-update", fields, sig, true)),
            "app-update 清单签名校验失败");
  auto changed = fields;
  changed[1].second = "1.0.141";
  EXPECT_EQ(message_of(verify_release_manifest("sidecar", changed, sig, true)), failed);
  auto other_time = sig;
  other_time.signed_at = "2026-06-08T10:00:01Z";
  EXPECT_EQ(message_of(verify_release_manifest("sidecar", fields, other_time, true)), failed);
}

TEST_F(ReleaseManifestTest, MissingSignature) {
  // A signature of blanks counts as missing. The last argument decides what that means: false lets
  // it pass, true makes it an error.
  ReleaseSignature blank{std::string(kReleaseKeyId), "2026-06-08T10:00:00Z", "   "};
  EXPECT_EQ(message_of(verify_release_manifest("ea-viewpack", fields, blank, false)), "ok");
  EXPECT_EQ(message_of(verify_release_manifest("sidecar", fields, blank, true)),
            "sidecar 清单缺少发布签名");
  auto wrong = sign(fields);
  // Keeps the length of 86 characters, so the form checks pass and the verification itself fails.
  // A signature that is present must be right even where none is required.
  wrong.signature = wrong.signature->substr(0, 80) + "AAAAAA";
  EXPECT_EQ(message_of(verify_release_manifest("sidecar", fields, wrong, false)),
            "sidecar 清单签名校验失败");
}

TEST_F(ReleaseManifestTest, FieldChecks) {
  auto sig = sign(fields);
  struct Case {
    ManifestFields f;
    // Null marks a row whose fields are well formed. It still ends in a signature failure, because
    // sig was made for other fields.
    const char* message;
  };
  // A line break in a value is refused because the signed text puts one field on a line. Values
  // may have 4096 characters and names 64; one more fails. A name with a leading blank is refused
  // rather than trimmed, and a repeated name is an error.
  const Case cases[] = {
      {{{"version", "1\n"}}, "发布清单规范字段无效: version"},
      {{{"v", std::string(4096, 'a')}}, nullptr},
      {{{"v", std::string(4097, 'a')}}, "发布清单规范字段无效: v"},
      {{{std::string(64, 'n'), "1"}}, nullptr},
      {{{std::string(65, 'n'), "1"}}, "发布清单规范字段无效: field name"},
      {{{"version", "1"}, {" version", "2"}}, "sidecar 清单签名字段名无效:  version"},
      {{{"version", "1"}, {"version", "2"}}, "sidecar 清单包含重复签名字段: version"},
  };
  for (const auto& c : cases) {
    auto r = verify_release_manifest("sidecar", c.f, sig, true);
    if (c.message == nullptr) {
      EXPECT_EQ(message_of(r), "sidecar 清单签名校验失败");  // passes the form checks
    } else {
      EXPECT_EQ(message_of(r), c.message);
    }
  }
}

TEST_F(ReleaseManifestTest, SignatureBlockChecks) {
  auto good = sign(fields);
  struct Case {
    std::optional<std::string> key_id, signed_at, signature;
    const char* message;
  };
  const std::string s = *good.signature;
  // Each row spoils one part and keeps the others good. The signature must be unpadded base64url,
  // so "==" and "+" are format errors, while 84 valid characters decode to 63 bytes and fail on
  // length. "other-key" is well formed but has no configured key.
  const Case cases[] = {
      {std::nullopt, good.signed_at, s, "sidecar 清单缺少签名 keyId"},
      {good.key_id, std::nullopt, s, "sidecar 清单缺少 signedAt"},
      {std::string(65, 'k'), good.signed_at, s, "sidecar 清单签名 keyId 无效"},
      {std::string("a/b"), good.signed_at, s, "sidecar 清单签名 keyId 无效"},
      {std::string("other-key"), good.signed_at, s, "sidecar 清单签名 keyId 未受信任: other-key"},
      {good.key_id, std::string("2026-06-08"), s, "sidecar 清单 signedAt 格式无效"},
      {good.key_id, good.signed_at, s + "==", "sidecar 清单签名格式无效"},
      {good.key_id, good.signed_at, "+" + s.substr(1), "sidecar 清单签名格式无效"},
      {good.key_id, good.signed_at, s.substr(0, 84), "sidecar 清单签名长度无效"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(message_of(verify_release_manifest("sidecar", fields,
                                                 {c.key_id, c.signed_at, c.signature}, true)),
              c.message);
}

TEST(Rfc3339, AcceptedAndRefusedForms) {
  // A space or a lower-case "t" may separate date and time, second 60 is accepted, and so is a
  // Unicode minus sign in the offset. That literal is split because the digits after \x92 would
  // otherwise be read as part of the escape.
  for (const char* ok : {"2026-06-08T10:00:00Z", "2026-06-08 10:00:00+08:00",
                         "2026-06-08t10:00:00.123456789z", "2024-02-29T23:59:60-01:30",
                         "2026-06-08T10:00:00\xe2\x88\x92"
                         "05:00"})
    EXPECT_TRUE(is_rfc3339_date_time(ok)) << ok;
  // An offset is required and needs its colon, the day must exist in its month, hour 24 is
  // refused, a dot needs digits after it, and a trailing blank is not trimmed.
  for (const char* bad :
       {"2026-06-08", "2026-06-08T10:00:00", "2026-06-08T10:00:00+0800", "2026-02-30T10:00:00Z",
        "2026-06-08T24:00:00Z", "2026-06-08T10:00:00.Z", "2026-06-08T10:00:00Z "})
    EXPECT_FALSE(is_rfc3339_date_time(bad)) << bad;
}

TEST(ReleaseKeys, ConfigurationLookup) {
  // The configuration is a comma-separated list of id:key pairs, with blanks around both parts
  // ignored.
  auto one = release_public_key(" a : KEY , b:OTHER", "a");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->value(), "KEY");
  // An entry without a colon is skipped, and an id that is not listed gives a successful but empty
  // result. An empty key or a repeated id is an error instead.
  auto none = release_public_key("nocolon,b:x", "a");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
  EXPECT_EQ(release_public_key("a: ", "a").error().text, "发布公钥为空: a");
  EXPECT_EQ(release_public_key("a:x,a:y", "a").error().text, "发布公钥配置包含重复 keyId: a");
}

TEST(ReleaseKeys, BadKeyTexts) {
  ManifestFields f = {{"a", "1"}};
  // 86 characters is the length a signature must have, so the checks get past it and reach the
  // key.
  ReleaseSignature sig{std::string(kReleaseKeyId), "2026-06-08T10:00:00Z", std::string(86, 'A')};
  struct Case {
    std::string key;
    const char* message;
  };
  // The rows fail at successive steps: text that is not base64, then text that decodes to 3 bytes
  // only, then a key of the right length that is not valid.
  const Case cases[] = {
      {"not*base64", "sidecar 清单公钥格式无效"},
      {"AAAA", "sidecar 清单公钥长度无效"},
      // y = 2 is no point of the curve.
      {"AgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "sidecar 清单公钥无效"},
  };
  for (const auto& c : cases) {
    // The variable is set anew for each row, and each row gets its own error, so the keys are
    // looked up at every verification.
    setenv("KOVRA_RELEASE_PUBLIC_KEYS", (std::string(kReleaseKeyId) + ":" + c.key).c_str(), 1);
    EXPECT_EQ(message_of(verify_release_manifest("sidecar", f, sig, true)), c.message) << c.key;
  }
  // The environment belongs to the whole process, so a bad key left here would reach later tests.
  unsetenv("KOVRA_RELEASE_PUBLIC_KEYS");
}

}  // namespace
}  // namespace kovra::sidecar
