// The engine manager: the running engine's state, its pending requests, and start, stop,
// restart and recovery.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend_support/errors.hpp"
#include "backend_support/events.hpp"
#include "engine_link/engine_process.hpp"
#include "engine_link/engine_settings.hpp"
#include "engine_link/reply_channel.hpp"
#include "engine_link/rpc_protocol.hpp"
#include "engine_link/shared_replies.hpp"
#include "kovra/error_code.hpp"

namespace kovra::sidecar {

enum class SidecarStatus : std::uint8_t {
  NotStarted = 0,
  Starting = 1,
  Ready = 2,
  Crashed = 3,
  Stopped = 4
};

// The one shared record through which the back end owns the engine. Locks are taken one at a
// time in the orders the request path, the start, the shutdown and the loss handling state.
class SidecarManager {
 public:
  explicit SidecarManager(EngineTimings timings = {});
  SidecarManager(const SidecarManager&) = delete;
  SidecarManager& operator=(const SidecarManager&) = delete;

  const std::string& token() const { return token_; }
  const EngineTimings& timings() const { return timings_; }

  std::shared_mutex status_mu;
  SidecarStatus status = SidecarStatus::NotStarted;
  // Told of every status change, so a caller waiting out a start hears its end at once.
  std::condition_variable_any status_changed;

  std::mutex writer_mu;
  std::optional<EngineWriter> writer;

  std::mutex io_mu;
  std::optional<EngineOutput> io;

  std::mutex child_mu;
  std::optional<EngineChild> child;

  std::mutex pending_mu;
  std::unordered_map<std::uint64_t, ReplyChannel::Sender> pending;

  std::mutex lifecycle_mu;
  std::atomic<bool> shutdown{false};
  std::atomic<std::uint64_t> generation{0};
  std::atomic<std::uint64_t> next_id{1};
  // Automatic restarts spent since the engine last came up, shared by successive recoveries so
  // an engine that dies on every start is given up after three attempts.
  std::atomic<std::uint32_t> restarts_used{0};
  std::atomic<bool> exhaustion_reported{false};
  // The automatic recovery under way, if any, and the generation it looks after; both are read
  // and changed under lifecycle_mu only, so at most one recovery runs at a time.
  bool recovery_running = false;
  std::uint64_t recovery_generation = 0;
  // The generation whose engine output has ended; requests to it fail at once from then on.
  std::atomic<std::uint64_t> output_ended{0};

  // Answers shared between identical requests; every write invalidates them.
  SharedReplies shared_replies;

 private:
  std::string token_;
  EngineTimings timings_;
};

SidecarStatus read_sidecar_state(SidecarManager& m);
void set_sidecar_state(SidecarManager& m, SidecarStatus s);
// The status once it is no longer Starting, or Starting still after `limit`.
SidecarStatus wait_out_start(SidecarManager& m, std::chrono::milliseconds limit);

// Writes one request and waits for its reply at most `timeout`; returns the reply's result.
Result<nlohmann::json> send_rpc_request(SidecarManager& m, std::string_view method,
                                        nlohmann::json params, std::chrono::milliseconds timeout);

// Answers every waiting request with an error reply of `code` and `message`.
void fail_pending_requests(SidecarManager& m, ErrorCode code, const std::string& message);

// Start, readiness and shutdown. Callers of start_sidecar and shutdown_sidecar hold lifecycle_mu.
Result<void> start_sidecar(const std::shared_ptr<SidecarManager>& m, const EventEmitter& app);
void shutdown_sidecar(SidecarManager& m);
void stop_sidecar(SidecarManager& m);
Result<void> restart_sidecar_locked(const std::shared_ptr<SidecarManager>& m,
                                    const EventEmitter& app);

// A start asked for by the user, or an engine that came up, earns three fresh restarts.
void reset_restart_budget(SidecarManager& m);

// Loss and recovery.
std::optional<std::uint64_t> handle_sidecar_lost(SidecarManager& m, const EventEmitter& app,
                                                 const std::string& reason,
                                                 std::uint64_t generation);
void restart_sidecar_with_backoff(const EventEmitter& app, const std::shared_ptr<SidecarManager>& m,
                                  std::uint64_t generation);
// Starts the recovery of `generation` on a thread of its own, unless one is already running:
// that one then looks after `generation` instead.
void start_recovery_thread(const EventEmitter& app, std::shared_ptr<SidecarManager> m,
                           std::uint64_t generation);

// The output reader of one start; runs on a thread of its own until its generation ends.
void sidecar_reader_task(EventEmitter app, std::shared_ptr<SidecarManager> m,
                         std::uint64_t generation);
void start_reader_thread(const EventEmitter& app, std::shared_ptr<SidecarManager> m,
                         std::uint64_t generation);

}  // namespace kovra::sidecar
