// Making sure an engine is installed and trusted: finds, downloads, verifies and records it.
#include "component_update/component_manager.hpp"

#include <sys/stat.h>

#include <thread>

#include "backend_support/file_util.hpp"
#include "backend_support/log.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/component_download.hpp"
#include "component_update/component_install.hpp"
#include "component_update/component_paths.hpp"
#include "component_update/trust_record.hpp"
#include "crypto/sha256.hpp"
#include "engine_link/engine_process.hpp"
#include "engine_link/engine_settings.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Decides at start-up which engine executable is used. With the component lock held, it first
// installs an update left pending, then looks up the current component and judges it on local
// evidence: the trust record for an external file, the configured digest for a bundled one. If
// that passes, the caller gets the component at once and a detached thread looks at it again.
// Otherwise the published manifest is fetched and validated, and the file on disk is either kept
// because it matches or replaced by a download. A failed pending update is only logged, while
// failures to get or validate the manifest are returned.
Result<bool> bundled_file_matches(const fs::path& path, std::string_view digest) {
  if (!crypto::is_sha256_hex(digest)) return false;
  auto exe = open_verified_executable(path);
  if (!exe) return exe.error();
  return exe->has_value() && crypto::equals_ignore_ascii_case((*exe)->sha256, digest);
}

std::string ms_since(Clock::time_point t) {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

std::string bool_text(bool b) { return b ? "true" : "false"; }

// Uses lstat, so a symbolic link counts as present even when what it points to is gone.
bool path_exists(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// B: a component downloaded in the background and left for this run.
Result<void> apply_pending_update() {
  auto record_path = pending_trust_record_path();
  if (!record_path) return record_path.error();
  auto record = read_record_file(*record_path, "待安装 sidecar 信任记录大小异常");
  if (!record) return record.error();
  if (!record->has_value()) return {};
  const auto& r = **record;
  auto exe = component_exe_path();
  if (!exe) return exe.error();
  // The record is turned back into a manifest so that it passes the same checks as one just
  // fetched from the service.
  const SidecarManifest m = manifest_from_trust_record(r);
  KOVRA_TRY_VOID(validate_component_manifest(m, true));
  KOVRA_TRY_VOID(check_downgrade(m));
  const fs::path pending = fs::path(r.path);
  // The recorded path must equal the name derived from the executable's path and the recorded
  // version, so an altered record cannot direct the installer to another file. The shared folder
  // is also what install_component requires.
  if (!same_path(pending, pending_component_path(*exe, r.version)) ||
      !same_path(pending.parent_path(), exe->parent_path())) {
    (void)remove_pending_trust_record();
    return internal_error("待安装 sidecar 路径不在受信任目录内");
  }
  // With the file gone there is nothing to install. The leftover record is dropped and the run
  // goes on as if no update had been pending.
  if (!path_exists(pending)) {
    (void)remove_pending_trust_record();
    return {};
  }
  auto matches = trust_record_matches(pending, r, true);
  if (!matches) return matches.error();
  // A file that differs from its record is deleted together with the record, and this counts as
  // success, so the same file is not tried again at the next start.
  if (!*matches) {
    (void)::unlink(pending.c_str());
    (void)remove_pending_trust_record();
    return {};
  }
  // The pending record is removed last. If recording trust fails after the install, the record
  // stays, but the next run finds the pending file already moved away and simply drops the record.
  KOVRA_TRY_VOID(install_component(pending, *exe, r.sha256, r.size_bytes));
  ComponentStatus st{true, "external", exe->string(), r.size_bytes, "分析器组件已更新"};
  KOVRA_TRY_VOID(record_trusted_component(st, m));
  (void)remove_pending_trust_record();
  startup_info("[KOVRA startup] sidecar pending update applied path=" + exe->string());
  return {};
}

// Only fast changes the path taken by ensure_sidecar_installed; fresh picks the wording of
// messages, and the other two are written to the log.
struct TrustDecision {
  bool fast = false, fresh = false, refresh = false, app_version_match = false;
};

// The default, all false, sends the caller to the published manifest. A missing or unreadable
// trust record, a component that is not installed and one of size zero all end that way.
TrustDecision decide_trust(const ComponentStatus& status) {
  TrustDecision d;
  if (status.installed && status.source == "external" && status.size_bytes != 0) {
    auto record = read_trust_record();
    if (!record || !record->has_value()) return d;
    const auto& r = **record;
    const auto t1 = Clock::now();
    bool match = r.schema_version == 2 && r.path == status.path &&
                 r.size_bytes == status.size_bytes && crypto::is_sha256_hex(r.sha256) &&
                 validate_component_manifest(manifest_from_trust_record(r), true).has_value();
    if (match) {
      // Only size and modification time are compared with the record, so no hash of the whole file
      // delays the start.
      auto st = file_size_and_mtime(fs::path(status.path));
      match = st && st->size == r.size_bytes && st->modified_unix == r.modified_unix;
    }
    const auto now = now_unix_seconds();
    // If the clock has been set back before the recorded time, the unsigned subtraction would wrap
    // to a huge age; zero is used instead. An age of exactly 604,800 seconds is still fresh, and
    // 604,801 is stale.
    const std::uint64_t age = now > r.trusted_at_unix ? now - r.trusted_at_unix : 0;
    const bool stale = age > kTrustFreshSeconds;
    d.app_version_match = r.app_version == kAppVersion;
    startup_info("[KOVRA startup] sidecar trust-metadata match=" + bool_text(match) + " stale=" +
                 bool_text(stale) + " app_version_match=" + bool_text(d.app_version_match) + " " +
                 ms_since(t1) + "ms");
    // A stale record does not prevent a fast start. A matching record eight days old gives fast
    // true, fresh false and refresh true.
    d.fast = match;
    d.fresh = match && !stale;
    d.refresh = match && (stale || !d.app_version_match);
  } else if (status.installed && status.source == "bundled" && status.size_bytes != 0) {
    // An empty digest cannot match: bundled_file_matches returns false for text that is not a
    // SHA-256 in hex, and the published manifest then decides.
    const std::string digest(trim_ws(engine_settings().bundled_digest));
    if (digest.empty())
      startup_warn("[KOVRA startup] bundled sidecar self-check has no embedded sha256");
    bool match = false;
    // Checked through the sealed copy the launch will run, so that the file is hashed once.
    auto r = bundled_file_matches(fs::path(status.path), digest);
    if (!r) {
      startup_warn("[KOVRA startup] bundled sidecar self-check failed: " + debug_text(r.error()));
    } else {
      match = *r;
      if (!match && !digest.empty())
        startup_warn("[KOVRA startup] bundled sidecar self-check mismatch path=" + status.path);
      startup_info("[KOVRA startup] bundled sidecar self-check match=" + bool_text(match) +
                   " path=" + status.path);
    }
    // A bundled component is judged by digest alone, so its age plays no part and a match is fresh
    // at once.
    d.fast = d.fresh = match;
    d.refresh = false;
    d.app_version_match = true;
  }
  return d;
}

}  // namespace

// The mutex is a function-local static, created on first use, and C++ makes that initialisation
// thread-safe.
std::mutex& component_lock() {
  static std::mutex mu;
  return mu;
}

// A record that is already gone counts as success, so callers need not check for it first.
Result<void> remove_pending_trust_record() {
  auto p = pending_trust_record_path();
  if (!p) return p.error();
  if (::unlink(p->c_str()) != 0 && errno != ENOENT) return io_error(last_error());
  return {};
}

// A manifest without a size is an error, not a mismatch; a mismatch would let the caller go on to
// download.
Result<bool> file_matches_manifest(const fs::path& path, const SidecarManifest& m) {
  if (!m.size_bytes) return internal_error("分析器组件清单缺少 sizeBytes");
  return verify_component_file(path, m.sha256, *m.size_bytes);
}

// The record is built from status.path, so callers here run this once the file is in its final
// place.
Result<void> record_trusted_component(const ComponentStatus& status, const SidecarManifest& m) {
  auto r = build_trust_record(fs::path(status.path), m);
  if (!r) return r.error();
  auto path = trust_record_path();
  if (!path) return path.error();
  return write_record_file(*path, *r);
}

// The size is the byte count reported by the download, and install_component checks it against the
// file both before and after the move.
Result<ComponentStatus> install_downloaded_component(const fs::path& temp, const fs::path& exe,
                                                     const SidecarManifest& m, std::uint64_t size) {
  KOVRA_TRY_VOID(install_component(temp, exe, m.sha256, size));
  const std::string version(trim_ws(m.version));
  return ComponentStatus{true, "external", exe.string(), size,
                         version.empty() ? "分析器组件已安装" : "分析器组件已安装: " + version};
}

Result<ComponentStatus> ensure_sidecar_installed(const EventEmitter& app,
                                                 const ComponentOptions& options) {
  const auto t0 = Clock::now();
  // Held until the function returns, through the network requests and the download as well, so
  // another run waits for the whole of this one.
  std::lock_guard lock(component_lock());
  if (auto b = apply_pending_update(); !b) {
    startup_warn("[KOVRA startup] sidecar pending update apply failed: " + debug_text(b.error()));
    log_target(kLogComponent)
        ->warn("[KOVRA] pending sidecar update apply failed: {}", debug_text(b.error()));
  }

  emit_sidecar_progress(&app, "checking", 0, 0, std::nullopt, "正在准备分析引擎");
  // Read after the pending update has been applied, so the status describes the file that is now
  // in place.
  auto current = sidecar_component_status();
  if (!current) return current.error();
  ComponentStatus status = *current;

  const TrustDecision d = decide_trust(status);
  if (d.fast) {
    emit_sidecar_progress(&app, "ready", status.size_bytes, status.size_bytes, std::nullopt,
                          d.fresh ? "分析引擎已快速就绪" : "本机分析引擎已快速启动，后台校验中");
    // std::thread copies its arguments, which lets the thread outlive this call. It starts after
    // every fast decision, whatever refresh says.
    std::thread(background_trust_refresh, app, status, options).detach();
    startup_info("[KOVRA startup] ensure_installed fast-start trusted=" + bool_text(d.fresh) +
                 " refresh=" + bool_text(d.refresh) + " app_version_match=" +
                 bool_text(d.app_version_match) + " " + ms_since(t0) + "ms");
    status.message =
        d.fresh ? "本机已验证分析器组件已快速启动" : "本机分析器组件已快速启动，后台校验中";
    return status;
  }

  // F: the published manifest decides.
  if (!status.installed)
    emit_sidecar_progress(&app, "download_required", 0, 0, std::nullopt,
                          "本机未找到分析引擎，正在获取下载信息");
  auto client = make_component_client();
  emit_sidecar_progress(&app, "manifest", 0, 0, std::nullopt, "正在读取分析引擎清单");
  auto reply = fetch_limited(*client, component_manifest_url(), options.manifest_timeout,
                             kManifestLabel, kManifestReplyLimit);
  // The checks run from the outside in: a send error, then the status code, then the body, which
  // is dereferenced only once the first two have passed.
  if (reply.send_error) {
    if (reply.send_error->kind == net::HttpErrorKind::Timeout)
      return internal_error("连接分析器组件服务超时，请检查网络后重试");
    return internal_error("连接分析器组件服务失败: " + reply.send_error->message);
  }
  if (reply.status == 401 || reply.status == 403)
    return internal_error("分析器组件服务暂不可用，请稍后重试");
  // 204 lies inside the 2xx range, so it must be caught before the general range test below lets
  // it through.
  if (reply.status == 204 || reply.status == 404)
    return internal_error("分析器组件下载地址尚未配置，请先在网站后台发布 sidecar 组件");
  if (reply.status < 200 || reply.status > 299)
    return internal_error("分析器组件服务返回异常: HTTP " + std::to_string(reply.status));
  if (!*reply.body)
    return internal_error("读取分析器组件清单失败: " + display_text(reply.body->error()));
  auto manifest = parse_manifest_reply(reply.body->value());
  if (!manifest) return manifest.error();
  // Both checks come before the manifest's address or digest is used for anything.
  KOVRA_TRY_VOID(validate_component_manifest(*manifest, true));
  KOVRA_TRY_VOID(check_downgrade(*manifest));

  // G: the component on the machine may already be the published one.
  const auto t2 = Clock::now();
  bool match = false;
  if (status.installed) {
    // A file that cannot be examined ends the run with an error; only a clean mismatch leads on to
    // the download.
    auto m = file_matches_manifest(fs::path(status.path), *manifest);
    if (!m) return m.error();
    match = *m;
  }
  startup_info("[KOVRA startup] sidecar manifest-match installed=" + bool_text(status.installed) +
               " match=" + bool_text(match) + " " + ms_since(t2) + "ms");
  if (match) {
    (void)record_trusted_component(status, *manifest);
    emit_sidecar_progress(&app, "ready", status.size_bytes, status.size_bytes, std::nullopt,
                          "分析引擎已是最新版本");
    startup_info("[KOVRA startup] ensure_installed current-match " + ms_since(t0) + "ms");
    status.message = "分析器组件已是最新版本";
    return status;
  }

  // H: download and install the published component.
  emit_sidecar_progress(&app, "download_required", 0, manifest->size_bytes.value_or(0), 0.0,
                        status.installed ? "分析引擎需要更新，准备下载" : "正在准备下载分析引擎");
  auto exe = component_exe_path();
  if (!exe) return exe.error();
  std::error_code ec;
  // install_component takes a temporary file only from the target's own folder, so that folder
  // must exist before the download starts.
  fs::create_directories(exe->parent_path(), ec);
  if (ec) return io_error(ec);
  const fs::path temp = component_temp_path(*exe, "download");
  auto n = download_component(&app, *client, *manifest, temp);
  if (!n) {
    if (status.installed)
      return internal_error(
          "分析引擎下载失败，且本机已安装组件与服务器清单不一致。为避免使用损坏或过期组件，已暂停启"
          "动，请检查网络后重试: " +
          display_text(n.error()));
    return n.error();
  }
  emit_sidecar_progress(&app, "verifying", *n, manifest->size_bytes.value_or(*n), std::nullopt,
                        "正在校验分析引擎");
  emit_sidecar_progress(&app, "installing", *n, *n, std::nullopt, "正在安装分析引擎");
  auto installed = install_downloaded_component(temp, *exe, *manifest, *n);
  if (!installed) return installed.error();
  // Unlike the already-current case above, a failure to record trust is returned here, although
  // the new file is in place. A later run can still accept that file by comparing it with the
  // manifest.
  KOVRA_TRY_VOID(record_trusted_component(*installed, *manifest));
  emit_sidecar_progress(&app, "ready", *n, *n, std::nullopt, "分析引擎已安装");
  startup_info("[KOVRA startup] ensure_installed downloaded " + ms_since(t0) + "ms");
  return installed;
}

}  // namespace kovra::sidecar
