// The component manifest fetched again in the background, so an engine update is found while the
// application runs and not only at its start.
#include <thread>

#include "backend_support/file_util.hpp"
#include "backend_support/log.hpp"
#include "component_update/component_download.hpp"
#include "component_update/component_install.hpp"
#include "component_update/component_manager.hpp"
#include "component_update/component_paths.hpp"
#include "component_update/trust_record.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Compares the installed engine file with a freshly fetched manifest and replaces it when they
// differ. A match only renews the trust record; a mismatch leads to a download and an install, and
// a failed install parks the file with its own trust record for the next launch. The manifest is
// validated and checked for a downgrade before the file is compared or anything is downloaded.
// background_trust_refresh is the entry point: it waits, filters by component source and turns
// errors into log warnings.
Result<void> refresh_once(const EventEmitter& app, const ComponentStatus& status,
                          const ComponentOptions& options) {
  std::unique_ptr<net::HttpClient> client = make_component_client();
  auto reply = fetch_limited(*client, component_manifest_url(), options.manifest_timeout,
                             kManifestLabel, kManifestReplyLimit);
  if (reply.send_error) {
    if (reply.send_error->kind == net::HttpErrorKind::Timeout)
      return internal_error("连接分析器组件服务超时");
    return internal_error("连接分析器组件服务失败: " + reply.send_error->message);
  }
  if (reply.status < 200 || reply.status > 299)
    return internal_error("分析器组件服务返回异常: HTTP " + std::to_string(reply.status));
  // The status test above must come first: body is filled only for a 2xx reply.
  if (!*reply.body) return reply.body->error();
  auto manifest = parse_manifest_reply(reply.body->value());
  if (!manifest) return manifest.error();
  KOVRA_TRY_VOID(validate_component_manifest(*manifest, true));
  KOVRA_TRY_VOID(check_downgrade(*manifest));

  const auto t = Clock::now();
  // The outer result says whether the comparison could be made, the inner value whether the file
  // matched. A file that cannot be compared ends the refresh instead of starting a download.
  auto match = file_matches_manifest(fs::path(status.path), *manifest);
  if (!match) return match.error();
  startup_info(
      std::string("[KOVRA startup] sidecar background-sha match=") + (*match ? "true" : "false") +
      " " +
      std::to_string(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count()) +
      "ms");
  // This branch downloads nothing and does not take the component lock. Passing the size as both
  // done and total reports full progress.
  if (*match) {
    KOVRA_TRY_VOID(record_trusted_component(status, *manifest));
    emit_sidecar_progress(&app, "ready", status.size_bytes, status.size_bytes, std::nullopt,
                          "分析引擎后台校验完成");
    return {};
  }

  // Installing replaces files the component manager also works on: hold its lock meanwhile.
  std::lock_guard lock(component_lock());
  auto exe = component_exe_path();
  if (!exe) return exe.error();
  std::error_code ec;
  fs::create_directories(exe->parent_path(), ec);
  if (ec) return io_error(ec);
  const fs::path temp = component_temp_path(*exe, "refresh-download");
  // No emitter is passed, so a background download raises no progress events. The client that
  // fetched the manifest is used again.
  auto n = download_component(nullptr, *client, *manifest, temp);
  if (!n) return n.error();
  // A failed install is not returned as an error; control falls through to the deferral below.
  auto installed = install_downloaded_component(temp, *exe, *manifest, *n);
  if (installed) {
    KOVRA_TRY_VOID(record_trusted_component(*installed, *manifest));
    startup_info("[KOVRA startup] sidecar background-updated path=" + exe->string());
    log_target(kLogComponent)->info("[KOVRA] background sidecar update installed");
    return {};
  }
  // Deferred to the next launch.
  const fs::path pending = pending_component_path(*exe, manifest->version);
  fs::create_directories(pending.parent_path(), ec);
  if (ec) return io_error(ec);
  (void)::unlink(pending.c_str());
  // A rename copies nothing, so both paths must lie on one filesystem. The steps that follow use
  // the pending path, as the temporary name is gone.
  if (::rename(temp.c_str(), pending.c_str()) != 0) return io_error(last_error());
  auto record = build_trust_record(pending, *manifest);
  if (!record) return record.error();
  auto record_path = pending_trust_record_path();
  if (!record_path) return record_path.error();
  // Written last, so a pending record is never stored before the file it was built from is in
  // place.
  KOVRA_TRY_VOID(write_record_file(*record_path, *record));
  startup_warn("[KOVRA startup] sidecar background update deferred; current_path=" + status.path +
               " pending_path=" + pending.string() + " reason=" + debug_text(installed.error()));
  log_target(kLogComponent)
      ->warn("[KOVRA] sidecar update downloaded and deferred until next launch: {}",
             debug_text(installed.error()));
  // Deferral counts as success, so the caller does not log a failure on top of these warnings.
  return {};
}

}  // namespace

// Sleeps on the calling thread, so it should run on one that can be blocked. The arguments are its
// own copies, and the status tested after the delay is the one from the time of the call.
void background_trust_refresh(EventEmitter app, ComponentStatus status, ComponentOptions options) {
  std::this_thread::sleep_for(options.refresh_delay);
  if (!status.installed || status.source != "external") return;
  // There is no retry: an error ends this refresh and is only logged.
  if (auto r = refresh_once(app, status, options); !r) {
    startup_warn("[KOVRA startup] sidecar background trust refresh failed: " +
                 debug_text(r.error()));
    log_target(kLogComponent)
        ->warn("[KOVRA] background sidecar trust refresh failed: {}", debug_text(r.error()));
  }
}

}  // namespace kovra::sidecar
