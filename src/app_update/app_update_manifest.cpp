// The application-update manifest.
#include "app_update/app_update_manifest.hpp"

#include "backend_support/json_fields.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/component_download.hpp"
#include "component_update/release_manifest.hpp"
#include "kovra/json_depth.hpp"
#include "net/http_client.hpp"
#include "net/service_settings.hpp"

namespace kovra::commands {
namespace {

using sidecar::ascii_lower;
using sidecar::internal_error;
using sidecar::trim_ws;

// Asks the update service for the newest release and decides whether its manifest may be used.
// check_for_update fetches a size-limited reply, read_update_manifest turns it into fields, and
// validate_update_manifest checks their form and passes them to the release signature check. The
// version is then compared with the running one and the answer is built as JSON. The download and
// the installation call the same reader and validators, so a rule changed here also applies to
// receipts already on disk.
constexpr std::string_view kCheckPath = "/kovra/app-update";
// 64 KiB; fetch_limited receives it as the bound for the reply.
constexpr std::uint64_t kManifestReplyLimit = 65'536;
constexpr std::chrono::seconds kCheckConnectTimeout{8};

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Upper case is let through for a channel the user asks for, but not for one named in a manifest.
bool is_channel_char(char c, bool upper_allowed) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         (upper_allowed && c >= 'A' && c <= 'Z');
}

// Accepts 1 to 32 characters with no surrounding white space: "beta-2" passes, "Beta" and an empty
// text do not.
Result<void> validate_manifest_channel(const std::string& channel) {
  bool ok = trim_ws(channel) == channel && !channel.empty() && channel.size() <= 32;
  for (char c : channel) ok = ok && is_channel_char(c, false);
  if (!ok) return internal_error("更新清单频道无效");
  return {};
}

}  // namespace

// Checks presence and type only; validate_update_manifest judges the values. Without with_notes
// the notes stay unset and are not even looked at, which is how receipts are read.
std::optional<AppUpdateManifest> read_update_manifest(const nlohmann::json& value, bool with_notes,
                                                      std::string& error) {
  if (!value.is_object()) {
    error = std::string("invalid type: ") + sidecar::json_type_name(value) +
            ", expected struct AppUpdateManifest";
    return std::nullopt;
  }
  AppUpdateManifest m;
  sidecar::FieldReader r{value, error};
  // The chain stops at the first field that cannot be read, so the error text belongs to that
  // field.
  if (!r.string("version", true, m.version) || !r.string("url", true, m.url) ||
      !r.string("sha256", true, m.sha256) || !r.opt_u64("sizeBytes", "size_bytes", m.size_bytes) ||
      !r.opt_string("pubDate", "pub_date", m.pub_date) ||
      (with_notes && !r.opt_string("notesMd", "notes_md", m.notes_md)) ||
      !r.flag("mandatory", m.mandatory) || !r.opt_string("channel", nullptr, m.channel) ||
      !r.opt_string("keyId", "key_id", m.key_id) ||
      !r.opt_string("signedAt", "signed_at", m.signed_at) ||
      !r.opt_string("signature", nullptr, m.signature))
    return std::nullopt;
  return m;
}

Result<sidecar::ReleaseVersion> parse_update_version(std::string_view text) {
  static const sidecar::VersionTexts kTexts{"更新清单版本号无效",
                                            "更新版本号必须使用 MAJOR.MINOR.PATCH 数字格式",
                                            "更新版本号数值超出范围"};
  return sidecar::parse_release_version(text, kTexts);
}

// Gives -1, 0 or 1 from the parsed versions. Comparing the texts would put "1.10.0" before
// "1.9.0".
Result<int> compare_update_versions(std::string_view a, std::string_view b) {
  KOVRA_TRY(const auto va, parse_update_version(a));
  KOVRA_TRY(const auto vb, parse_update_version(b));
  return va < vb ? -1 : (va == vb ? 0 : 1);
}

Result<void> ensure_upgrade_version(std::string_view version) {
  KOVRA_TRY(const int order, compare_update_versions(version, kRunningVersion));
  // Equal versions are refused too, so neither a reinstall nor a downgrade gets through.
  if (order <= 0)
    return internal_error("拒绝安装非升级版本: 当前 " + std::string(kRunningVersion) + "，清单 " +
                          std::string(version));
  return {};
}

Result<void> validate_update_url(std::string_view url) {
  static const sidecar::DownloadUrlTexts kTexts{
      "更新下载地址格式无效",
      "更新下载地址无效: ",
      "更新下载地址必须使用 HTTPS",
      "更新下载地址不能包含凭据、非标准端口、查询参数或片段",
      "更新下载地址必须使用官方云储存域名",
      "更新安装包必须位于官方云储存目录",
      "更新安装包 URL 必须直接指向官方目录下的 ASCII 文件名",
  };
  // Returns the file name at the end of the URL once the address has passed; only its extension is
  // left to check.
  KOVRA_TRY(const std::string name, sidecar::check_download_url(url, kInstallerUrlFolder, kTexts));
  const std::string suffix = "." + std::string(kInstallerExtension);
  const std::string lower = ascii_lower(name);
  // The length is tested first, because the subtraction on the next line would wrap around for a
  // name shorter than the suffix.
  if (lower.size() < suffix.size() ||
      lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0)
    return internal_error("更新下载地址必须指向 " + std::string(kInstallerExtension) + " 安装包");
  return {};
}

// Checks the form of each field before the signature, so a malformed manifest gets a specific
// message. Callers rely on success meaning that size_bytes holds a value.
Result<void> validate_update_manifest(const AppUpdateManifest& m) {
  KOVRA_TRY_VOID(parse_update_version(m.version));
  const auto sha = trim_ws(m.sha256);
  // The 64 digits are counted on the trimmed text, so a good digest with stray blanks gets its own
  // message below.
  bool hex = sha.size() == 64;
  for (char c : sha) hex = hex && is_hex_digit(c);
  if (!hex) return internal_error("更新清单中的 SHA256 无效");
  if (sha != m.sha256) return internal_error("更新清单中的 SHA256 含多余空白");
  if (!m.size_bytes) return internal_error("更新清单缺少安装包大小");
  if (*m.size_bytes < 1 || *m.size_bytes > kMaxInstallerBytes)
    return internal_error("更新安装包大小异常: " + std::to_string(*m.size_bytes) + " bytes");
  // A manifest without a channel is checked and verified under the default one.
  const std::string channel = m.channel_or_default();
  KOVRA_TRY_VOID(validate_manifest_channel(channel));
  if (!m.pub_date) return internal_error("更新清单缺少 pubDate");
  if (trim_ws(*m.pub_date) != *m.pub_date || m.pub_date->size() > 64 ||
      !sidecar::is_rfc3339_date_time(*m.pub_date))
    return internal_error("更新清单 pubDate 格式无效");
  KOVRA_TRY_VOID(validate_update_url(m.url));
  // The values handed to the signature check, in one fixed spelling: the digest in lower case, the
  // size in decimal, mandatory as "1" or "0". The application id and platform come from constants,
  // not from the manifest. Release notes are absent, so a receipt without them still verifies.
  // Changing a spelling here would alter what is compared with existing signatures.
  const sidecar::ManifestFields fields = {
      {"appId", std::string(kUpdateAppId)},
      {"platform", std::string(kUpdatePlatform)},
      {"channel", channel},
      {"version", m.version},
      {"url", m.url},
      {"sha256", ascii_lower(m.sha256)},
      {"sizeBytes", std::to_string(*m.size_bytes)},
      {"pubDate", *m.pub_date},
      {"mandatory", m.mandatory ? "1" : "0"},
  };
  return sidecar::verify_release_manifest(kUpdateManifestKind, fields,
                                          {m.key_id, m.signed_at, m.signature}, true);
}

// Never fails: a missing value, a non-string, blanks or a forbidden character all give the default
// channel. " beta " becomes "beta", while "beta&x" falls back.
std::string requested_channel(const nlohmann::json& argument) {
  if (!argument.is_string()) return std::string(kDefaultChannel);
  const auto text = trim_ws(argument.get_ref<const std::string&>());
  bool ok = !text.empty();
  for (char c : text) ok = ok && is_channel_char(c, true);
  return ok ? std::string(text) : std::string(kDefaultChannel);
}

Result<nlohmann::ordered_json> check_for_update(const std::string& channel,
                                                std::chrono::milliseconds total_timeout) {
  net::HttpClientOptions o;
  o.user_agent = std::string(kUpdateUserAgent);
  o.connect_timeout = kCheckConnectTimeout;
  o.total_timeout = total_timeout;
  o.follow_redirects = false;
  const net::HttpClient client(net::with_service_transport(std::move(o)));
  // The channel goes into the query without escaping, so it must hold only characters that
  // requested_channel lets through.
  const std::string url = net::service_settings().web_api_base + std::string(kCheckPath) +
                          "?appId=" + std::string(kUpdateAppId) +
                          "&platform=" + std::string(kUpdatePlatform) + "&channel=" + channel +
                          "&current=" + std::string(kRunningVersion);
  auto reply = sidecar::fetch_limited(client, url, total_timeout, "更新清单", kManifestReplyLimit);
  if (reply.send_error) {
    if (reply.send_error->kind == net::HttpErrorKind::Timeout)
      return internal_error("检查更新超时，请稍后重试");
    return internal_error("连接更新服务失败: " + reply.send_error->message);
  }

  nlohmann::ordered_json out;
  out["currentVersion"] = kRunningVersion;
  // Both statuses mean that no release is offered. The answer keeps the same keys with null
  // values, so the receiver handles one shape.
  if (reply.status == 404 || reply.status == 204) {
    out["latestVersion"] = nullptr;
    out["available"] = false;
    out["channel"] = channel;
    for (const char* key :
         {"pubDate", "notesMd", "sizeBytes", "sha256", "url", "keyId", "signedAt", "signature"})
      out[key] = nullptr;
    out["mandatory"] = false;
    out["message"] = "当前已经是最新版本";
    return out;
  }
  if (reply.status < 200 || reply.status > 299)
    return internal_error("更新服务返回异常: HTTP " + std::to_string(reply.status));
  if (!reply.body) return internal_error("读取更新清单失败: no body");
  if (!*reply.body) return reply.body->error();
  // A view into the reply, which must outlive it. The loop below drops leading UTF-8 byte order
  // marks, however many there are, before parsing.
  std::string_view text = **reply.body;
  while (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  auto read = compute::parse_bounded_json(text);
  if (!read)
    return internal_error("更新清单解析失败: " + read.error().message +
                          "，原始响应片段: " + sidecar::manifest_excerpt(text));
  const nlohmann::json parsed = std::move(*read);
  std::string field_error;
  auto m = read_update_manifest(sidecar::unwrap_data_envelope(parsed), true, field_error);
  if (!m) return internal_error("更新清单字段无效: " + field_error);
  // Must come before the fields are used: it guarantees the size that is dereferenced further
  // down.
  KOVRA_TRY_VOID(validate_update_manifest(*m));
  const std::string returned(trim_ws(m->channel_or_default()));
  // A valid manifest for another channel is still refused: asking for "beta" and receiving
  // "stable" is an error, not an update.
  if (returned != channel)
    return internal_error("更新清单频道不匹配: 请求 " + channel + "，返回 " + returned);
  KOVRA_TRY(const int order, compare_update_versions(m->version, kRunningVersion));
  // An equal or older release is no error; its details are still returned, with available set to
  // false.
  const bool available = order > 0;
  out["latestVersion"] = m->version;
  out["available"] = available;
  out["channel"] = channel;
  out["pubDate"] = optional_text<nlohmann::ordered_json>(m->pub_date);
  out["notesMd"] = optional_text<nlohmann::ordered_json>(m->notes_md);
  out["sizeBytes"] = *m->size_bytes;
  out["sha256"] = m->sha256;
  out["url"] = m->url;
  out["keyId"] = optional_text<nlohmann::ordered_json>(m->key_id);
  out["signedAt"] = optional_text<nlohmann::ordered_json>(m->signed_at);
  out["signature"] = optional_text<nlohmann::ordered_json>(m->signature);
  out["mandatory"] = m->mandatory;
  out["message"] = available ? "发现新版本" : "当前已经是最新版本";
  return out;
}

}  // namespace kovra::commands
