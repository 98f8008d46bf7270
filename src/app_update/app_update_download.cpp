// Bringing an update's installer into the update folder.
#include "app_update/app_update_download.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <limits>

#include "app_update/app_update_files.hpp"
#include "backend_support/file_util.hpp"
#include "backend_support/json_fields.hpp"
#include "backend_support/text_util.hpp"
#include "backend_support/uuid.hpp"
#include "crypto/sha256.hpp"
#include "net/http_client.hpp"
#include "net/service_settings.hpp"

namespace kovra::commands {
namespace {

namespace fs = std::filesystem;
using sidecar::ascii_lower;
using sidecar::internal_error;
using sidecar::io_error;
using sidecar::trim_ws;

// Brings an update's installer into the update folder and records what was verified about it.
// download_update_installer validates the request, then either reuses a matching installer or
// streams the body through InstallerSink, which writes a temporary file while hashing and counting
// it. The file gets its final name after its size and digest match, and is then read again from
// disk. Both routes end in write_update_receipt, whose JSON read_update_receipt turns back into a
// receipt. The process-wide lock is not taken by the download itself: a caller that needs
// exclusion first gets it from try_begin_update_operation.
constexpr std::chrono::seconds kDownloadConnectTimeout{8};
// Ten minutes for the whole transfer, set both on the client and on the request.
constexpr std::chrono::seconds kDownloadTotalTimeout{600};

// Not recursive: a thread that already holds it must not try to take it again.
std::mutex g_update_operation;

// One text for both limit checks in InstallerSink, in whole units of 1024 * 1024 bytes; the
// division drops any remainder.
std::string too_large() {
  return "安装包超过大小限制: " + std::to_string(kMaxInstallerBytes / (1024 * 1024)) + " MB";
}

// Deletes a file; a missing one is no error.
std::optional<std::error_code> remove_if_present(const fs::path& path) {
  // unlink removes a symbolic link itself and leaves its target alone.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return std::nullopt;
  return sidecar::last_error();
}

// Best effort: temporary files that interrupted downloads left behind.
void sweep_partial_downloads(const fs::path& folder) {
  std::error_code ec;
  // The error_code overload keeps an unreadable folder from throwing; the sweep then simply does
  // nothing.
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    const std::string name = it->path().filename().string();
    // The text after the last dot decides, so "kovra-1.2.3-setup.<uuid>.download" is swept while
    // "kovra-1.2.3-setup.deb" stays. The sweep cannot tell a leftover from a file still being
    // written, which is one reason two downloads must not share the folder.
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && name.compare(dot + 1, std::string::npos, "download") == 0)
      (void)::unlink(it->path().c_str());
  }
}

// Streams the body into a fresh temporary file, hashing and counting as it goes.
struct InstallerSink : net::BodySink {
  const sidecar::EventEmitter* app = nullptr;
  fs::path temp;
  std::uint64_t expected = 0;
  // Set by a callback just before it returns false, so the caller can tell the sink's own refusal
  // from a transport error and report the precise reason.
  std::optional<AppError> failure;
  sidecar::UniqueFd file;
  // True while the temporary file exists under its own name and is this sink's to delete. It is
  // cleared on discard and after the rename, so discard does not touch a file the sink did not
  // create.
  bool created = false;
  crypto::Sha256 digest;
  std::uint64_t count = 0;

  // Checks the head before anything touches the disk, so a refused response leaves no file. A
  // status outside 200 to 299 is a failure, which includes a redirect such as 302.
  bool on_head(const net::HttpResponseHead& head) override {
    if (head.status < 200 || head.status > 299) {
      failure = internal_error("下载安装包失败: HTTP " + std::to_string(head.status));
      return false;
    }
    // A response without a length passes here; its real size is counted in on_chunk and compared
    // once the stream has ended.
    if (head.content_length && *head.content_length != expected) {
      failure = internal_error("安装包响应大小不匹配: 清单 " + std::to_string(expected) +
                               " bytes，响应 " + std::to_string(*head.content_length) + " bytes");
      return false;
    }
    if (expected > kMaxInstallerBytes) {
      failure = internal_error(too_large());
      return false;
    }
    // O_EXCL refuses a name that already exists, even a symbolic link, so the body cannot land in
    // someone else's file. Mode 0600 keeps it to the owner, and O_CLOEXEC keeps the descriptor out
    // of programs started meanwhile.
    file.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file) {
      failure = io_error(sidecar::last_error());
      return false;
    }
    created = true;
    return true;
  }

  bool on_chunk(std::span<const std::byte> chunk) override {
    // Counted before the write, so the chunk that crosses the limit is refused and never reaches
    // the file. This also bounds a body whose length was not announced.
    count += chunk.size();
    if (count > kMaxInstallerBytes) {
      failure = internal_error(too_large());
      return false;
    }
    // The digest takes the same bytes in the same order as the file. If the write below fails the
    // stream ends, so a digest that ran ahead of the file is never used.
    digest.update(chunk);
    if (auto w = sidecar::write_all(
            file.get(),
            std::string_view(reinterpret_cast<const char*>(chunk.data()), chunk.size()))) {
      failure = io_error(*w);
      return false;
    }
    emit_update_progress(app, "downloading", count, expected, "正在下载安装包");
    return true;
  }

  // Closes and deletes the temporary file; a failed deletion replaces the failure.
  AppError discard(AppError why) {
    // Closed before the deletion. When no file was created, as after a refused head, only the
    // given error is returned.
    file.reset();
    if (created) {
      created = false;
      if (auto ec = remove_if_present(temp)) return io_error(*ec);
    }
    return why;
  }
};

// Formats the current UTC time as date, time, optional fraction and "+00:00"; the receipt stores
// it as downloadedAt.
std::string utc_now_rfc3339() {
  using namespace std::chrono;
  const auto now = time_point_cast<nanoseconds>(system_clock::now());
  // floor rounds towards the past, so the remainder in nanos lies between 0 and 999999999 and can
  // be printed as a fraction.
  const auto secs = floor<seconds>(now);
  const auto nanos = (now - secs).count();
  const std::time_t t = system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::string out = buf;
  if (nanos != 0) {
    char frac[16];
    // Padded to nine digits so leading zeros survive: 5000000 ns gives "005000000", cut to "005";
    // 123456000 ns gives "123456"; 123456789 ns keeps all nine digits. Without the padding,
    // 5000000 would read as half a second or more.
    std::snprintf(frac, sizeof frac, "%09lld", static_cast<long long>(nanos));
    std::string f = frac;
    // 3, 6 or 9 digits: as many as the value needs.
    if (f.compare(3, 6, "000000") == 0)
      f.resize(3);
    else if (f.compare(6, 3, "000") == 0)
      f.resize(6);
    out += "." + f;
  }
  return out + "+00:00";
}

// Both callers arrive here after the digest matched and the receipt was written, which is why
// verified is a constant. The ordered JSON type keeps the keys in this sequence.
nlohmann::ordered_json download_result(const AppUpdateManifest& request, std::uint64_t size,
                                       const std::string& digest) {
  nlohmann::ordered_json out;
  out["version"] = request.version;
  out["sizeBytes"] = size;
  out["sha256"] = digest;
  out["verified"] = true;
  return out;
}

bool same_digest(std::string_view a, std::string_view b) {
  return crypto::equals_ignore_ascii_case(trim_ws(a), trim_ws(b));
}

}  // namespace

void emit_update_progress(const sidecar::EventEmitter* app, std::string_view phase,
                          std::uint64_t done, std::uint64_t total, std::string_view message) {
  // Accepts both a null pointer and an emitter that holds no function, so callers can report
  // progress without checking first.
  if (app == nullptr || !*app) return;
  nlohmann::json p;
  p["phase"] = phase;
  p["done"] = done;
  p["total"] = total;
  p["progress"] = sidecar::progress_fraction(done, total);
  p["message"] = message;
  (*app)(kUpdateProgressEvent, p);
}

std::optional<std::unique_lock<std::mutex>> try_begin_update_operation() {
  // Does not wait: if another operation holds the mutex the caller gets nothing at once. On
  // success ownership moves out with the returned lock, and the mutex is freed when that lock is
  // destroyed.
  std::unique_lock lock(g_update_operation, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  return lock;
}

// The receipt is one flat object: the manifest's fields sit beside the receipt's own, so the same
// value also goes to read_update_manifest. Only presence and type are judged here; the schema
// number, the digests and the signature are checked by the installation.
std::optional<UpdateReceipt> read_update_receipt(const nlohmann::json& value, std::string& error) {
  if (!value.is_object()) {
    error = std::string("invalid type: ") + sidecar::json_type_name(value) +
            ", expected struct UpdateReceipt";
    return std::nullopt;
  }
  UpdateReceipt r;
  sidecar::FieldReader f{value, error};
  if (!f.integer("schemaVersion", r.schema_version)) return std::nullopt;
  auto m = read_update_manifest(value, false, error);
  if (!m) return std::nullopt;
  r.manifest = std::move(*m);
  if (!f.string("installerFile", true, r.installer_file) ||
      !f.string("downloadedAt", true, r.downloaded_at) ||
      !f.u64("downloadedSize", r.downloaded_size) ||
      !f.string("downloadedSha256", true, r.downloaded_sha256))
    return std::nullopt;
  return r;
}

// Repeats the checks on name, manifest, digest and size before writing, so a receipt is not stored
// for an installer that contradicts its manifest.
Result<void> write_update_receipt(const AppUpdateManifest& request, const fs::path& installer,
                                  const std::string& downloaded_sha256,
                                  std::uint64_t downloaded_size) {
  const std::string name = installer.filename().string();
  if (!sidecar::is_valid_utf8(name)) return internal_error("无法生成更新安装凭据");
  // The installation derives this name again from the version and refuses a receipt that holds
  // another one.
  if (name != installer_file_name(request.version)) return internal_error("更新安装包文件名无效");
  UpdateReceipt r;
  r.schema_version = 1;
  r.manifest = request;
  // Release notes are not among the fields handed to the signature check, so dropping them leaves
  // the manifest verifiable.
  r.manifest.notes_md.reset();
  // Trimmed before validation, because validate_update_manifest rejects a digest with surrounding
  // white space.
  r.manifest.sha256 = ascii_lower(trim_ws(request.sha256));
  r.installer_file = name;
  r.downloaded_at = utc_now_rfc3339();
  r.downloaded_size = downloaded_size;
  r.downloaded_sha256 = ascii_lower(trim_ws(downloaded_sha256));
  KOVRA_TRY_VOID(validate_update_manifest(manifest_from_receipt(r)));
  if (r.downloaded_sha256.size() != r.manifest.sha256.size() ||
      !crypto::equals_ignore_ascii_case(r.downloaded_sha256, r.manifest.sha256))
    return internal_error("更新安装包校验值不一致");
  if (request.size_bytes && *request.size_bytes != 0 && *request.size_bytes != downloaded_size)
    return internal_error("更新安装包大小不一致");
  if (!installer.has_parent_path()) return internal_error("无法定位更新目录");
  const fs::path receipt = receipt_path_for_version(installer.parent_path(), request.version);

  const auto& m = r.manifest;
  // These keys must stay in step with read_update_receipt and read_update_manifest; renaming one
  // here makes stored receipts unreadable to the installation.
  nlohmann::ordered_json j;
  j["schemaVersion"] = r.schema_version;
  j["version"] = m.version;
  j["channel"] = optional_text<nlohmann::ordered_json>(m.channel);
  j["url"] = m.url;
  j["sha256"] = m.sha256;
  j["sizeBytes"] = m.size_bytes ? nlohmann::ordered_json(*m.size_bytes) : nullptr;
  j["pubDate"] = optional_text<nlohmann::ordered_json>(m.pub_date);
  j["mandatory"] = m.mandatory;
  j["keyId"] = optional_text<nlohmann::ordered_json>(m.key_id);
  j["signedAt"] = optional_text<nlohmann::ordered_json>(m.signed_at);
  j["signature"] = optional_text<nlohmann::ordered_json>(m.signature);
  j["installerFile"] = r.installer_file;
  j["downloadedAt"] = r.downloaded_at;
  j["downloadedSize"] = r.downloaded_size;
  j["downloadedSha256"] = r.downloaded_sha256;
  std::string text;
  // dump throws when a string is not valid UTF-8; that becomes an ordinary error result.
  try {
    text = j.dump(2);
  } catch (const nlohmann::json::exception& e) {
    return sidecar::json_error(e.what());
  }
  if (auto ec = sidecar::write_file_atomically(receipt, text)) return io_error(*ec);
  return {};
}

Result<nlohmann::ordered_json> download_update_installer(const sidecar::EventEmitter* app,
                                                         const AppUpdateManifest& request_in) {
  AppUpdateManifest request = request_in;
  request.notes_md.reset();
  // Comes before any file or network access. It guarantees a size from 1 to kMaxInstallerBytes,
  // and a URL and digest of the accepted form.
  KOVRA_TRY_VOID(validate_update_manifest(request));
  KOVRA_TRY_VOID(ensure_upgrade_version(request.version));
  const std::uint64_t size_hint = request.size_bytes.value_or(0);
  emit_update_progress(app, "downloading", 0, size_hint, "正在检查本地安装包");

  KOVRA_TRY(const fs::path folder, updates_folder());
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return io_error(ec);
  // Runs before this call picks its own temporary name, so it cannot delete the file about to be
  // written.
  sweep_partial_downloads(folder);
  const fs::path installer = folder / installer_file_name(request.version);
  fs::path temp = installer;
  // The random part gives each attempt its own name, and the ending lets a later sweep find it. It
  // lies in the installer's folder, so the final rename stays within one directory.
  temp.replace_extension(sidecar::random_uuid_v4() + ".download");
  emit_update_progress(app, "downloading", 0, size_hint, "正在校验本地安装包");

  // An installer already in the folder is reused when its size and digest match.
  struct stat st {};
  // A missing installer or a directory under that name is no error here; the download simply goes
  // ahead.
  if (::stat(installer.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // The cheap size comparison comes first, so a file of the wrong length is not read through for
    // its digest.
    if (size_hint == 0 || size == size_hint) {
      KOVRA_TRY(const std::string digest, hash_file_sha256(installer));
      if (same_digest(digest, request.sha256)) {
        emit_update_progress(app, "verified", size, size, "已找到本地安装包并校验通过");
        // Written again on reuse, so a receipt that was lost or never completed is restored
        // without a new download.
        KOVRA_TRY_VOID(write_update_receipt(request, installer, digest, size));
        return download_result(request, size, digest);
      }
    }
  }

  if (auto e = remove_if_present(temp)) return io_error(*e);
  emit_update_progress(app, "downloading", 0, size_hint, "正在连接更新服务器");
  net::HttpClientOptions o;
  o.user_agent = std::string(kUpdateUserAgent);
  o.connect_timeout = kDownloadConnectTimeout;
  o.total_timeout = kDownloadTotalTimeout;
  // With redirects off, the address fetched is the one validate_update_url accepted.
  o.follow_redirects = false;
  const net::HttpClient client(net::with_service_transport(std::move(o)));
  net::HttpRequest req;
  req.url = std::string(trim_ws(request.url));
  req.timeout = kDownloadTotalTimeout;

  InstallerSink sink;
  sink.app = app;
  sink.temp = temp;
  sink.expected = size_hint;
  const auto out = client.stream(req, sink);
  // Asked first, because a stream that the sink stopped is explained better by the sink's reason
  // than by the transport's.
  if (sink.failure) return sink.discard(*sink.failure);
  if (!out.head) {
    if (out.error && out.error->kind == net::HttpErrorKind::Timeout)
      return internal_error("下载安装包超时，请检查网络后重试");
    return internal_error("下载安装包失败: " + (out.error ? out.error->message : std::string()));
  }
  if (out.error) return sink.discard(internal_error("读取安装包数据失败: " + out.error->message));
  if (!sink.created) return sink.discard(internal_error("读取安装包数据失败: no body"));
  // Forces the data to disk before the rename, so a crash cannot leave the final name on a file
  // whose contents were never stored.
  if (::fsync(sink.file.get()) != 0) return sink.discard(io_error(sidecar::last_error()));
  // release gives up ownership so the descriptor is not closed twice. The result is checked
  // because close can report a late write error.
  if (::close(sink.file.release()) != 0) return sink.discard(io_error(sidecar::last_error()));
  if (size_hint != 0 && sink.count != size_hint)
    return sink.discard(internal_error("安装包大小不匹配: 期望 " + std::to_string(size_hint) +
                                       " bytes，实际 " + std::to_string(sink.count) + " bytes"));
  const std::string digest = crypto::to_hex(sink.digest.finish());
  if (!same_digest(digest, request.sha256))
    return sink.discard(internal_error("安装包校验失败: 期望 " +
                                       std::string(trim_ws(request.sha256)) + "，实际 " + digest));

  // rename() replaces an older installer in one step.
  if (::rename(temp.c_str(), installer.c_str()) != 0) return io_error(sidecar::last_error());
  // The temporary name is gone now, so the sink has nothing left to delete.
  sink.created = false;
  struct stat placed {};
  if (::stat(installer.c_str(), &placed) != 0) return io_error(sidecar::last_error());
  // Reads the file back through its final name, so the comparison covers what is on disk and not
  // just the bytes that passed through memory.
  KOVRA_TRY(const std::string again, hash_file_sha256(installer));
  if (!S_ISREG(placed.st_mode) || static_cast<std::uint64_t>(placed.st_size) != sink.count ||
      !same_digest(again, digest)) {
    // Removed so that the next call does not come across a damaged installer.
    if (auto e = remove_if_present(installer)) return io_error(*e);
    return internal_error("安装包落盘后完整性复核失败，请重新下载");
  }
  // The receipt comes last, once the file is proven. If the process ends before this, the finished
  // installer can still be reused by its digest on the next call.
  KOVRA_TRY_VOID(write_update_receipt(request, installer, digest, sink.count));
  emit_update_progress(app, "verified", sink.count, sink.count, "安装包已下载并校验通过");
  return download_result(request, sink.count, digest);
}

}  // namespace kovra::commands
