// The engine manager: the running engine's state, its pending requests, and start, stop, restart
// and recovery.
#include "engine_link/sidecar_manager.hpp"

#include <limits>
#include <vector>

#include "backend_support/log.hpp"
#include "backend_support/uuid.hpp"
#include "engine_link/rpc_protocol.hpp"

namespace kovra::sidecar {

using nlohmann::json;

// Pairs each request to the engine with its reply through a shared map of pending ids.
// send_rpc_request registers the sending half of a channel, writes one line under writer_mu, then
// blocks on the receiving half until a reply, a time-out or a closed channel ends the wait.
// fail_pending_requests empties the map and answers the waiters itself. The status has its own
// lock and condition variable, so a start can be waited out without holding up requests.
SidecarManager::SidecarManager(EngineTimings timings)
    : token_(random_uuid_v4()), timings_(timings) {}

SidecarStatus read_sidecar_state(SidecarManager& m) {
  std::shared_lock lock(m.status_mu);
  return m.status;
}

void set_sidecar_state(SidecarManager& m, SidecarStatus s) {
  {
    std::unique_lock lock(m.status_mu);
    m.status = s;
  }
  // Notified after status_mu is released, so a woken waiter can take the lock at once.
  m.status_changed.notify_all();
}

SidecarStatus wait_out_start(SidecarManager& m, std::chrono::milliseconds limit) {
  std::shared_lock lock(m.status_mu);
  // The condition is tested before the first wait, so any status but Starting returns immediately,
  // and a wake-up that leaves it at Starting goes back to waiting.
  m.status_changed.wait_for(lock, limit, [&] { return m.status != SidecarStatus::Starting; });
  return m.status;
}

namespace {

void remove_pending(SidecarManager& m, std::uint64_t id) {
  std::lock_guard lock(m.pending_mu);
  m.pending.erase(id);
}

std::string failed_line(const std::string& method, const std::string& detail,
                        ErrorCode code = ErrorCode::RpcSidecarDown) {
  return "[KOVRA RPC] method=" + method + " failed code=" + std::string(error_code_text(code)) +
         " " + detail;
}

std::uint64_t timeout_millis(std::chrono::milliseconds t) {
  // A negative count would wrap when cast: -1 would be reported as 18446744073709551615 ms.
  return t.count() < 0 ? 0 : static_cast<std::uint64_t>(t.count());
}

}  // namespace

Result<json> send_rpc_request(SidecarManager& m, std::string_view method, json params,
                              std::chrono::milliseconds timeout) {
  const std::string name(method);
  const auto status = read_sidecar_state(m);
  // Starting and Ready let every method through; system.ping passes in any state but still needs a
  // writer below.
  if ((status == SidecarStatus::NotStarted || status == SidecarStatus::Crashed ||
       status == SidecarStatus::Stopped) &&
      method != "system.ping") {
    startup_warn(failed_line(name, "stage=status"));
    return sidecar_down();
  }
  const std::uint64_t id = m.next_id.fetch_add(1);
  KOVRA_TRY(const json p, request_params(std::move(params), m.token()));
  auto [sender, receiver] = ReplyChannel::make();
  {
    // Registered before the line is written, because the reply may arrive before this thread
    // begins to wait.
    std::lock_guard lock(m.pending_mu);
    m.pending.insert_or_assign(id, std::move(sender));
  }
  {
    // Held across the whole write so lines of concurrent requests cannot mix. The failure paths
    // take pending_mu inside it, so code holding pending_mu must not take writer_mu.
    std::lock_guard writer_lock(m.writer_mu);
    if (!m.writer) {
      remove_pending(m, id);
      startup_warn(failed_line(name, "stage=writer"));
      return sidecar_down();
    }
    // The engine's output has ended: no reply can come, so nothing is sent.
    if (m.output_ended.load() == m.generation.load()) {
      remove_pending(m, id);
      startup_warn(failed_line(name, "stage=output"));
      return sidecar_down();
    }
    auto line = request_line(id, method, p);
    Result<void> written = line ? m.writer->write_all(*line) : Result<void>(line.error());
    if (!written) {
      remove_pending(m, id);
      startup_warn("[KOVRA RPC] method=" + name +
                   " failed stage=send error=" + debug_text(written.error()));
      return written.error();
    }
  }
  RpcResponse reply;
  switch (receiver.wait_for(timeout, reply)) {
    case ReplyChannel::Receiver::Outcome::TimedOut: {
      // Nobody waits for this id any more; left in place, its entry would stay in the map.
      remove_pending(m, id);
      const auto ms = timeout_millis(timeout);
      startup_warn(failed_line(name, "timeout_ms=" + std::to_string(ms), ErrorCode::RpcTimeout));
      return rpc_timeout(ms);
    }
    case ReplyChannel::Receiver::Outcome::Closed:
      startup_warn(failed_line(name, "stage=response"));
      return sidecar_down();
    case ReplyChannel::Receiver::Outcome::Value:
      break;
  }
  if (auto* result = std::get_if<json>(&reply.outcome)) return std::move(*result);
  auto& err = std::get<RpcError>(reply.outcome);
  startup_warn("[KOVRA RPC] method=" + name + " failed code=" + err.code +
               " message=" + err.message);
  return engine_error(err.code, err.message, err.data);
}

void fail_pending_requests(SidecarManager& m, ErrorCode code, const std::string& message) {
  std::unordered_map<std::uint64_t, ReplyChannel::Sender> taken;
  {
    std::lock_guard lock(m.pending_mu);
    // Swapping moves every waiter out in one step, so the replies are sent without pending_mu, and
    // requests registered afterwards are untouched. The waiters receive an ordinary error reply
    // and return through engine_error.
    taken.swap(m.pending);
  }
  if (taken.empty()) return;
  log_target(kLogSidecar)
      ->warn("[KOVRA] failing {} pending RPC calls due to: {}", taken.size(), message);
  for (auto& [id, sender] : taken) {
    RpcResponse r;
    r.id = id;
    r.outcome = RpcError{std::string(error_code_text(code)), message, std::nullopt};
    (void)sender.send(std::move(r));
  }
}

}  // namespace kovra::sidecar
