// The bodies of the engine commands: readiness, restart, component installation and status.
#include "engine_link/engine_commands.hpp"

#include <chrono>
#include <thread>

#include "backend_support/log.hpp"
#include "engine_link/engine_launch.hpp"

namespace kovra::sidecar {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Carries out the engine commands by combining the component installation check with the start and
// stop functions, logging how long the readiness steps take. The readiness command waits for a
// start in progress, returns if the engine is ready, and otherwise checks the installation, starts
// the engine and makes one more attempt through a restart. The lock lifecycle_mu is taken here
// around start_sidecar, while stop_sidecar and restart_sidecar_locked take it themselves.
std::string ms_since(Clock::time_point t) {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

Result<json> ensure_sidecar_ready(const std::shared_ptr<SidecarManager>& m, const EventEmitter& app,
                                  const ComponentOptions& options) {
  const auto t0 = Clock::now();
  // A start under way is waited out; its end is heard at once, not at the next look.
  const SidecarStatus status = wait_out_start(*m, 30 * m->timings().ready_poll);
  // The wait is limited to 30 poll periods, so a 500 ms period would allow 15 s. A start still
  // running after that is left alone and the caller is told to retry.
  if (status == SidecarStatus::Starting) return internal_error("分析引擎仍在启动中，请稍后重试");
  if (status == SidecarStatus::Ready) {
    startup_info("[KOVRA startup] ensure_sidecar_ready already-ready " + ms_since(t0) + "ms");
    return json(nullptr);
  }
  const auto t1 = Clock::now();
  auto installed = ensure_sidecar_installed(app, options);
  if (!installed) {
    startup_warn("[KOVRA startup] ensure_sidecar_ready install failed: " +
                 debug_text(installed.error()));
    return installed.error();
  }
  startup_info("[KOVRA startup] ensure_sidecar_ready install-check " + ms_since(t1) + "ms");
  const auto t2 = Clock::now();
  Result<void> started;
  {
    // Held for this block only: restart_sidecar_locked below takes the same lock, so it must be
    // free by then.
    std::lock_guard lifecycle(m->lifecycle_mu);
    reset_restart_budget(*m);
    started = start_sidecar(m, app);
  }
  if (started) {
    startup_info("[KOVRA startup] ensure_sidecar_ready spawn=" + ms_since(t2) +
                 "ms total=" + ms_since(t0) + "ms");
    return json(nullptr);
  }
  const AppError first = started.error();
  const auto t3 = Clock::now();
  // The component is checked again before the retry, as its files may have changed since the first
  // check. If this check fails, its error is returned instead of the start's.
  KOVRA_TRY_VOID(ensure_sidecar_installed(app, options));
  startup_warn("[KOVRA startup] ensure_sidecar_ready retry install-check " + ms_since(t3) +
               "ms after spawn error: " + debug_text(first));
  const auto t4 = Clock::now();
  if (auto restarted = restart_sidecar_locked(m, app); restarted) {
    startup_info("[KOVRA startup] ensure_sidecar_ready restart=" + ms_since(t4) +
                 "ms total=" + ms_since(t0) + "ms");
    return json(nullptr);
  }
  // The error of the first start is the one reported; the restart's own error is dropped.
  return first;
}

Result<json> restart_sidecar(const std::shared_ptr<SidecarManager>& m, const EventEmitter& app,
                             const ComponentOptions& options) {
  // The engine is stopped before the component is checked, so a failed check leaves it stopped.
  stop_sidecar(*m);
  KOVRA_TRY_VOID(ensure_sidecar_installed(app, options));
  reset_restart_budget(*m);
  KOVRA_TRY_VOID(restart_sidecar_locked(m, app));
  return json(nullptr);
}

Result<nlohmann::ordered_json> ensure_sidecar_component(const std::shared_ptr<SidecarManager>& m,
                                                        const EventEmitter& app,
                                                        const ComponentOptions& options) {
  // The engine stays stopped on success as well as on failure; a later readiness or restart
  // command starts it again.
  stop_sidecar(*m);
  auto installed = ensure_sidecar_installed(app, options);
  if (!installed) {
    startup_warn("[KOVRA startup] ensure_sidecar_component failed: " +
                 debug_text(installed.error()));
    return installed.error();
  }
  return to_json(*installed);
}

Result<nlohmann::ordered_json> component_status() {
  KOVRA_TRY(const ComponentStatus s, sidecar_component_status());
  return to_json(s);
}

}  // namespace kovra::sidecar
