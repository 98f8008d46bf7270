// Bringing the engine back after it died: restarts with a back-off and a budget, yielding to a
// shutdown, another start or an engine that came up meanwhile.
#include <thread>

#include "backend_support/log.hpp"
#include "engine_link/sidecar_manager.hpp"

namespace kovra::sidecar {

namespace {

std::string duration_text(std::chrono::milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + "s";
  return std::to_string(d.count()) + "ms";
}

// Called with the life-cycle lock held: the recovery ends once a shutdown, a start of someone
// else's or an engine that came up has taken over.
bool recovery_over(SidecarManager& m) {
  return m.shutdown.load() || m.generation.load() != m.recovery_generation ||
         read_sidecar_state(m) != SidecarStatus::Crashed;
}

}  // namespace

std::optional<std::uint64_t> handle_sidecar_lost(SidecarManager& m, const EventEmitter& app,
                                                 const std::string& reason,
                                                 std::uint64_t generation) {
  std::lock_guard lifecycle(m.lifecycle_mu);
  if (m.shutdown.load() || m.generation.load() != generation) return std::nullopt;
  const std::uint64_t next = m.generation.fetch_add(1) + 1;
  set_sidecar_state(m, SidecarStatus::Crashed);
  emit_sidecar_status(app, "crashed", "分析引擎连接中断，正在自动恢复", true, std::nullopt);
  startup_warn("[KOVRA startup] " + reason + "; automatic recovery scheduled");
  fail_pending_requests(m, ErrorCode::RpcSidecarDown, reason);
  {
    std::lock_guard lock(m.writer_mu);
    m.writer.reset();  // closes the engine's standard input
  }
  {
    std::lock_guard lock(m.io_mu);
    m.io.reset();
  }
  {
    std::lock_guard lock(m.child_mu);
    m.child.reset();  // ends and reaps the process
  }
  return next;
}

void reset_restart_budget(SidecarManager& m) {
  m.restarts_used.store(0);
  m.exhaustion_reported.store(false);
}

void restart_sidecar_with_backoff(const EventEmitter& app, const std::shared_ptr<SidecarManager>& m,
                                  std::uint64_t generation) {
  auto log = log_target(kLogSidecar);
  // The life-cycle lock is held for every check, every report and every restart, and let go
  // only while waiting: a loss handled meanwhile hands its generation to this one recovery
  // instead of starting a second one beside it.
  std::unique_lock lifecycle(m->lifecycle_mu);
  if (!m->recovery_running) {  // called directly rather than through start_recovery_thread
    m->recovery_running = true;
    m->recovery_generation = generation;
  }
  const auto finish = [&] { m->recovery_running = false; };
  while (true) {
    if (recovery_over(*m)) return finish();
    const std::uint32_t attempt = m->restarts_used.fetch_add(1) + 1;
    if (attempt > 3) break;
    const auto delay = m->timings().restart_unit * (1 << (attempt - 1));
    log->warn("[KOVRA] attempting sidecar restart in {} (attempt {}/3)", duration_text(delay),
              attempt);
    emit_sidecar_status(app, "restarting", "分析引擎正在自动恢复", true, attempt);
    lifecycle.unlock();
    std::this_thread::sleep_for(delay);
    lifecycle.lock();
    if (recovery_over(*m)) return finish();
    shutdown_sidecar(*m);
    auto r = start_sidecar(m, app);
    if (r) {
      log->info("[KOVRA] sidecar restarted");
      return finish();
    }
    log->warn("[KOVRA] sidecar restart attempt {} failed: {}", attempt, debug_text(r.error()));
    m->recovery_generation = m->generation.load();
  }
  finish();
  if (m->exhaustion_reported.exchange(true)) return;
  log->error("[KOVRA] sidecar restart attempts exhausted");
  startup_warn("[KOVRA startup] sidecar automatic restart attempts exhausted");
  emit_sidecar_status(app, "error", "分析引擎自动恢复失败，请点击重试", false, 3);
}

void start_recovery_thread(const EventEmitter& app, std::shared_ptr<SidecarManager> m,
                           std::uint64_t generation) {
  {
    std::lock_guard lifecycle(m->lifecycle_mu);
    m->recovery_generation = generation;
    // One recovery at a time: the running one takes the newer loss over at its next check.
    if (m->recovery_running) return;
    m->recovery_running = true;
  }
  std::thread([app, m = std::move(m), generation] {
    restart_sidecar_with_backoff(app, m, generation);
  }).detach();
}

}  // namespace kovra::sidecar
