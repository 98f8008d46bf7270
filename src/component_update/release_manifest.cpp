// Signed release manifests: the canonical payload that is signed, the release keys, and the
// signature check.
#include "component_update/release_manifest.hpp"

#include <cstdlib>
#include <set>

#include "backend_support/log.hpp"
#include "backend_support/text_util.hpp"
#include "crypto/base64url.hpp"
#include "crypto/ed25519.hpp"

namespace kovra::sidecar {
namespace {

// Checks that a manifest was signed with a configured release key. verify_release_manifest
// validates the kind, field names and values first, then the key id, time and signature text, and
// last looks up the key and runs the Ed25519 check over the text from canonical_manifest_payload.
// That text is made of name=value lines, so the checks that refuse line breaks are what stops one
// field from reading as two. Fields are signed in the order the caller lists them, so signer and
// checker must use the same order.
constexpr const char* kBuiltinReleaseKeys =
    "kovra-release-20260608:BhbiBDEmNvQBuWO9DKja25IWDRat-6WaDM7SKZsd0ec";

// The explicit length of 3 is needed because a view built from the plain literal would end at its
// leading NUL and be empty.
bool has_line_break_or_nul(std::string_view s) {
  return s.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos;
}

// Text of nothing but whitespace counts as absent, so a blank signature is handled like a missing
// one.
std::optional<std::string> present(const std::optional<std::string>& v) {
  if (!v) return std::nullopt;
  auto t = trim_ws(*v);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

// The limits of 1 to 64 bytes apply after trimming, and the trimmed text is what the caller gets
// back.
Result<std::string> checked_text(std::string_view value, std::string_view label) {
  auto t = trim_ws(value);
  if (t.empty() || t.size() > 64 || has_line_break_or_nul(t))
    return internal_error("发布清单规范字段无效: " + std::string(label));
  return std::string(t);
}

// Reads exactly n decimal digits and checks the bounds itself. For "2026-06" at position 5 with n
// = 2, out goes 0, 0, 6. On false, out may hold a partial value.
bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool is_rfc3339_date_time(std::string_view s) {
  int year, month, day, hour, minute, second;
  // The length test must come before s[4]; it also covers the fixed positions read further down,
  // up to s[18].
  if (!digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !digits(s, 5, 2, month) ||
      s[7] != '-' || !digits(s, 8, 2, day))
    return false;
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024 and 2000 are leap years, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int max_day = kDays[month - 1] + ((month == 2 && leap) ? 1 : 0);
  if (day > max_day) return false;
  if (s[10] != 'T' && s[10] != 't' && s[10] != ' ') return false;
  if (!digits(s, 11, 2, hour) || s[13] != ':' || !digits(s, 14, 2, minute) || s[16] != ':' ||
      !digits(s, 17, 2, second))
    return false;
  // Second 60 is let through for leap seconds, whatever the hour and minute.
  if (hour > 23 || minute > 59 || second > 60) return false;
  // 19 is the length of "2026-06-08T12:30:45", so i now stands at the optional fraction or the
  // zone.
  std::size_t i = 19;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == start) return false;
  }
  if (i >= s.size()) return false;
  if (s[i] == 'Z' || s[i] == 'z') return i + 1 == s.size();
  std::size_t sign_len = 0;
  if (s[i] == '+' || s[i] == '-') {
    sign_len = 1;
  } else if (s.substr(i, 3) == "\xe2\x88\x92") {  // U+2212 MINUS SIGN
    sign_len = 3;
  } else {
    return false;
  }
  i += sign_len;
  int oh, om;
  if (!digits(s, i, 2, oh) || i + 2 >= s.size() || s[i + 2] != ':' || !digits(s, i + 3, 2, om))
    return false;
  if (oh > 23 || om > 59) return false;
  // The five characters of an offset such as "08:00" must end the text; anything after them is
  // refused.
  return i + 5 == s.size();
}

// A variable set to the empty string counts as unset and falls back to the built-in entry.
std::string release_key_config() {
  const char* v = std::getenv("KOVRA_RELEASE_PUBLIC_KEYS");
  return (v != nullptr && *v != '\0') ? std::string(v) : std::string(kBuiltinReleaseKeys);
}

Result<std::optional<std::string>> release_public_key(std::string_view key_id) {
  const std::string config = release_key_config();
  return release_public_key(config, key_id);
}

// The scan goes on after a match so that a repeated id is an error instead of a silent choice
// between two keys. Entries without a colon are skipped, and an unknown id gives an empty
// optional, which the caller must tell apart from an error.
Result<std::optional<std::string>> release_public_key(std::string_view config,
                                                      std::string_view key_id) {
  std::optional<std::string> found;
  std::size_t start = 0;
  // With "a:K1,b:K2" (9 characters) start goes 0, 5, 10, and 10 ends the loop.
  while (start <= config.size()) {
    auto end = config.find(',', start);
    if (end == std::string_view::npos) end = config.size();
    auto entry = config.substr(start, end - start);
    start = end + 1;
    auto colon = entry.find(':');
    if (colon == std::string_view::npos) continue;
    if (trim_ws(entry.substr(0, colon)) != key_id) continue;
    auto key = trim_ws(entry.substr(colon + 1));
    if (key.empty()) return internal_error("发布公钥为空: " + std::string(key_id));
    if (found) return internal_error("发布公钥配置包含重复 keyId: " + std::string(key_id));
    found = std::string(key);
  }
  return found;
}

// Kind k with one field a = 1 gives the version line, then kind=k, a=1, keyId and signedAt, with
// no final line break. Changing this layout or the trimming makes signatures over the earlier text
// fail.
std::string canonical_manifest_payload(std::string_view kind, const ManifestFields& fields,
                                       std::string_view key_id, std::string_view signed_at) {
  std::string out = "kovra-release-manifest-v1\nkind=";
  out += trim_ws(kind);
  for (const auto& [name, value] : fields) {
    out += '\n';
    out += trim_ws(name);
    out += '=';
    out += trim_ws(value);
  }
  out += "\nkeyId=";
  out += trim_ws(key_id);
  out += "\nsignedAt=";
  out += trim_ws(signed_at);
  return out;
}

Result<void> verify_release_manifest(std::string_view kind_in, const ManifestFields& fields,
                                     const ReleaseSignature& sig, bool required) {
  auto kind_r = checked_text(kind_in, "kind");
  if (!kind_r) return kind_r.error();
  const std::string kind(kind_in);
  std::set<std::string> seen;
  for (const auto& [name, value] : fields) {
    auto name_r = checked_text(name, "field name");
    if (!name_r) return name_r.error();
    if (!is_token_text(name)) return internal_error(kind + " 清单签名字段名无效: " + name);
    if (!seen.insert(*name_r).second)
      return internal_error(kind + " 清单包含重复签名字段: " + *name_r);
    // The size is measured after trimming but line breaks are looked for in the raw value, so even
    // a trailing newline is refused.
    if (trim_ws(value).size() > 4096 || has_line_break_or_nul(value))
      return internal_error("发布清单规范字段无效: " + name);
  }
  const auto signature = present(sig.signature);
  if (!signature) {
    // The field checks have already run, so an unsigned manifest must still be well formed. When a
    // signature is not required, keyId and signedAt are not looked at.
    if (required) return internal_error(kind + " 清单缺少发布签名");
    log_target(kLogReleaseManifest)
        ->warn("release manifest has no signature; accepted for legacy compatibility kind={}",
               kind);
    return {};
  }
  const auto key_id = present(sig.key_id);
  if (!key_id) return internal_error(kind + " 清单缺少签名 keyId");
  const auto signed_at = present(sig.signed_at);
  if (!signed_at) return internal_error(kind + " 清单缺少 signedAt");
  if (key_id->size() > 64 || !is_token_text(*key_id))
    return internal_error(kind + " 清单签名 keyId 无效");
  auto at_r = checked_text(*signed_at, "signedAt");
  if (!at_r) return at_r.error();
  if (!is_rfc3339_date_time(*at_r)) return internal_error(kind + " 清单 signedAt 格式无效");
  // A 64-byte signature takes 86 characters in unpadded base64url, well under this cap.
  if (signature->size() > 128 || signature->find_first_of(" \t\n\f\r") != std::string::npos)
    return internal_error(kind + " 清单签名格式无效");

  auto key_r = release_public_key(*key_id);
  if (!key_r) return key_r.error();
  if (!key_r->has_value()) return internal_error(kind + " 清单签名 keyId 未受信任: " + *key_id);
  auto key = crypto::base64url_decode(**key_r);
  if (!key) return internal_error(kind + " 清单公钥格式无效");
  // The fixed-size span below reads 32 bytes from the buffer, so the length has to be settled
  // first.
  if (key->size() != crypto::kEd25519PublicKeyBytes)
    return internal_error(kind + " 清单公钥长度无效");
  std::span<const std::uint8_t, 32> pk(key->data(), 32);
  if (!crypto::ed25519_point_decodes(pk)) return internal_error(kind + " 清单公钥无效");
  auto sig_bytes = crypto::base64url_decode(*signature);
  if (!sig_bytes) return internal_error(kind + " 清单签名格式无效");
  if (sig_bytes->size() != crypto::kEd25519SignatureBytes)
    return internal_error(kind + " 清单签名长度无效");

  // Uses the trimmed key id and time, the same strings that were checked above.
  const std::string text = canonical_manifest_payload(kind, fields, *key_id, *at_r);
  if (!crypto::ed25519_verify_strict(pk, std::span<const std::uint8_t, 64>(sig_bytes->data(), 64),
                                     text))
    return internal_error(kind + " 清单签名校验失败");
  return {};
}

}  // namespace kovra::sidecar
