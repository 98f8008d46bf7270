// Starting and stopping the engine process, each step logged with its time, so that a slow or
// failed start can be told apart from a crash.
#include <chrono>
#include <thread>

#include "backend_support/log.hpp"
#include "engine_link/engine_launch.hpp"
#include "engine_link/sidecar_manager.hpp"
#include "engine_link/start_pack.hpp"

namespace kovra::sidecar {

namespace {

using Clock = std::chrono::steady_clock;

// Takes the engine through its starting, ready, crashed and stopped states, keeping the manager's
// writer, output and child slots in step. A start launches the process, fills the slots, starts
// the reader thread and pings until the engine answers; a shutdown kills the process and empties
// the slots. Both raise the generation number, which tells one launch from the next. They are
// meant to run under lifecycle_mu, as stop_sidecar and restart_sidecar_locked do.
std::string ms_since(Clock::time_point t) {
  return std::to_string(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

Result<void> start_sidecar(const std::shared_ptr<SidecarManager>& m, const EventEmitter& app) {
  {
    std::unique_lock lock(m->status_mu);
    // Checking and claiming the status under one lock lets a single caller launch. A caller that
    // finds Starting returns success at once, so success does not by itself mean the engine is
    // ready.
    if (m->status == SidecarStatus::Starting || m->status == SidecarStatus::Ready) return {};
    m->status = SidecarStatus::Starting;
  }
  emit_sidecar_status(app, "starting", "分析引擎正在启动", true, std::nullopt);
  const auto t0 = Clock::now();
  log_target(kLogSidecar)->info("[KOVRA] spawning sidecar...");
  m->shutdown.store(false);
  // fetch_add returns the old value: with 4 stored, 5 is stored and this start is generation 5.
  const std::uint64_t generation = m->generation.fetch_add(1) + 1;
  {
    // A process left running by a failed readiness check is ended first: its reader waits on
    // its output while holding the output slot, and would otherwise hold up this start.
    std::lock_guard lock(m->child_mu);
    if (m->child) m->child->kill();
  }
  {
    // The slots are replaced together under their locks, taken in the order writer, output, child.
    // Code that holds more than one of them must keep this order to avoid deadlock.
    std::lock_guard writer_lock(m->writer_mu);
    std::lock_guard io_lock(m->io_mu);
    std::lock_guard child_lock(m->child_mu);
    const auto t1 = Clock::now();
    auto launched = launch_sidecar(m->token());
    if (!launched) {
      set_sidecar_state(*m, SidecarStatus::Crashed);
      emit_sidecar_status(app, "crashed", "分析引擎启动失败，正在尝试恢复", true, std::nullopt);
      log_target(kLogSidecar)
          ->error("[KOVRA] sidecar spawn failed: {}", debug_text(launched.error()));
      return launched.error();
    }
    startup_info("[KOVRA startup] sidecar spawn process=" + ms_since(t1) + "ms");
    m->writer.emplace(std::move(launched->writer));
    m->io.emplace(std::move(launched->output));
    m->child.reset();
    m->child.emplace(std::move(launched->child));
  }
  // Must run before the first ping, whose reply arrives on the output this thread reads, and after
  // the block above has released the output slot.
  start_reader_thread(app, m, generation);

  std::optional<AppError> last;
  // If every ping times out, the loop lasts three time-outs and three gaps: with 5 s and 1 s that
  // is 18 s.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    const auto tk = Clock::now();
    auto pong = send_rpc_request(*m, "system.ping", nullptr, m->timings().ping_timeout);
    if (pong) {
      set_sidecar_state(*m, SidecarStatus::Ready);
      reset_restart_budget(*m);
      emit_sidecar_status(app, "ready", "分析引擎已就绪", false, std::nullopt);
      warm_start_pack(m);
      startup_info("[KOVRA startup] sidecar ready attempt=" + std::to_string(attempt) +
                   " ping=" + ms_since(tk) + "ms total=" + ms_since(t0) + "ms");
      return {};
    }
    startup_warn("[KOVRA startup] sidecar ping attempt " + std::to_string(attempt) +
                 " failed after " + ms_since(tk) + "ms: " + debug_text(pong.error()));
    last = pong.error();
    // An engine whose output has ended cannot answer a later ping either.
    if (m->output_ended.load() == generation) break;
    std::this_thread::sleep_for(m->timings().ping_gap);
  }
  set_sidecar_state(*m, SidecarStatus::Crashed);
  emit_sidecar_status(app, "crashed", "分析引擎启动失败，正在尝试恢复", true, std::nullopt);
  // An error is present here, since the loop runs at least once and is left only by returning
  // success or after recording a failure.
  return *last;
}

void shutdown_sidecar(SidecarManager& m) {
  // The flag and the new generation are set before the kill, so they are already visible when the
  // engine's output ends.
  m.shutdown.store(true);
  m.generation.fetch_add(1);
  {
    std::lock_guard lock(m.child_mu);
    std::optional<EngineChild> child = std::move(m.child);
    m.child.reset();
    if (child) {
      child->kill();
      child->wait();
    }
  }
  {
    std::lock_guard lock(m.writer_mu);
    m.writer.reset();
  }
  {
    // Taken only after the process is dead: the reader holds this lock while waiting for output,
    // and the end of that output is what lets it go.
    std::lock_guard lock(m.io_mu);
    m.io.reset();
  }
  set_sidecar_state(m, SidecarStatus::Stopped);
  // Comes last, so a caller woken by the failure finds the engine already marked as stopped and
  // the slots empty.
  fail_pending_requests(m, ErrorCode::RpcSidecarDown, "sidecar shutdown");
}

void stop_sidecar(SidecarManager& m) {
  std::lock_guard lifecycle(m.lifecycle_mu);
  shutdown_sidecar(m);
}

Result<void> restart_sidecar_locked(const std::shared_ptr<SidecarManager>& m,
                                    const EventEmitter& app) {
  std::lock_guard lifecycle(m->lifecycle_mu);
  // Stop and start share one hold of the lock, so no other holder can come between them.
  // stop_sidecar is not used because it would take the lock a second time.
  shutdown_sidecar(*m);
  return start_sidecar(m, app);
}

}  // namespace kovra::sidecar
