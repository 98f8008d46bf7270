// The engine's standard output read line by line: replies handed to their waiting callers, events
// to the page, and lines of an engine since replaced dropped.
#include <chrono>
#include <thread>

#include "backend_support/log.hpp"
#include "engine_link/rpc_protocol.hpp"
#include "engine_link/sidecar_manager.hpp"

namespace kovra::sidecar {

namespace {

bool stale(const SidecarManager& m, std::uint64_t generation) {
  return m.shutdown.load() || m.generation.load() != generation;
}

void handle_line(const EventEmitter& app, SidecarManager& m, const std::string& line) {
  auto log = log_target(kLogSidecar);
  if (auto reply = parse_response(line)) {
    std::lock_guard lock(m.pending_mu);
    auto it = m.pending.find(reply->id);
    if (it == m.pending.end()) {
      log->warn("[KOVRA] orphan response id={}", reply->id);
      return;
    }
    auto sender = std::move(it->second);
    m.pending.erase(it);
    (void)sender.send(std::move(*reply));  // a waiter that left drops it silently
    return;
  }
  if (auto event = parse_event(line)) {
    const std::string name = event_name_for(event->method);
    if (!is_valid_event_name(name)) {
      log->warn("[KOVRA] failed to emit event {}: {}", name, "invalid event name");
    } else if (!app) {
      log->warn("[KOVRA] failed to emit event {}: {}", name, "no event stream");
    } else {
      app(name, event->params);
    }
    return;
  }
  log->warn("[KOVRA] unparseable sidecar line: {}", line);
}

}  // namespace

void sidecar_reader_task(EventEmitter app, std::shared_ptr<SidecarManager> m,
                         std::uint64_t generation) {
  auto log = log_target(kLogSidecar);
  while (true) {
    if (stale(*m, generation)) return;
    EngineOutput::Read r;
    {
      std::unique_lock lock(m->io_mu);
      if (!m->io) {
        lock.unlock();
        std::this_thread::sleep_for(m->timings().idle_look_again);
        continue;
      }
      r = m->io->read_line();
    }
    if (stale(*m, generation)) return;
    std::string reason;
    if (r.kind == EngineOutput::Kind::Line) {
      handle_line(app, *m, r.line);
      continue;
    }
    if (r.kind == EngineOutput::Kind::End) {
      log->warn("[KOVRA] sidecar EOF");
      reason = "sidecar EOF";
    } else {
      const auto e = io_error(r.error, r.error_text);
      log->error("[KOVRA] sidecar recv error: {}", debug_text(e));
      reason = "sidecar recv error: " + debug_text(e);
    }
    // The requests waiting on this engine are failed at once, before the loss handling waits
    // for the life-cycle lock: a start holding it may be waiting for a readiness reply.
    if (!stale(*m, generation)) {
      m->output_ended.store(generation);
      fail_pending_requests(*m, ErrorCode::RpcSidecarDown, reason);
    }
    if (auto next = handle_sidecar_lost(*m, app, reason, generation))
      start_recovery_thread(app, m, *next);
    return;
  }
}

void start_reader_thread(const EventEmitter& app, std::shared_ptr<SidecarManager> m,
                         std::uint64_t generation) {
  std::thread(sidecar_reader_task, app, std::move(m), generation).detach();
}

}  // namespace kovra::sidecar
