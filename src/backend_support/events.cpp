// The engine progress and status events the page listens to.
#include "backend_support/events.hpp"

#include <cmath>

#include "backend_support/log.hpp"

namespace kovra::sidecar {

// Builds the JSON payloads for progress and status and passes them to the caller's emitter, on the
// calling thread and before returning. A missing emitter is treated differently by the two:
// progress is dropped silently, while a status leaves a warning in the log.
bool is_valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '/' || c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

double progress_fraction(std::uint64_t done, std::uint64_t total) {
  // The zero test comes first because 0/0 would give NaN. The cap covers a count that overshoots:
  // 150 of 100 gives 1.0, 50 of 200 gives 0.25.
  return total == 0 ? 0.0 : std::fmin(1.0, static_cast<double>(done) / static_cast<double>(total));
}

void emit_sidecar_progress(const EventEmitter* app, std::string_view phase, std::uint64_t done,
                           std::uint64_t total, std::optional<double> bytes_per_second,
                           std::string_view message) {
  // An empty std::function counts as no listener too; calling one would throw
  // std::bad_function_call.
  if (app == nullptr || !*app) return;
  nlohmann::json p;
  p["phase"] = phase;
  p["done"] = done;
  p["total"] = total;
  p["progress"] = progress_fraction(done, total);
  // JSON has no NaN or infinity, so such a rate is sent as null, like an unknown one; the key is
  // present either way.
  if (bytes_per_second && std::isfinite(*bytes_per_second))
    p["bytesPerSecond"] = *bytes_per_second;
  else
    p["bytesPerSecond"] = nullptr;
  p["message"] = message;
  (*app)("kovra-sidecar-progress", p);
}

void emit_sidecar_status(const EventEmitter& app, std::string_view status, std::string_view message,
                         bool retrying, std::optional<std::uint32_t> attempt) {
  nlohmann::json p;
  p["status"] = status;
  p["message"] = message;
  p["retrying"] = retrying;
  p["attempt"] = attempt ? nlohmann::json(*attempt) : nlohmann::json(nullptr);
  if (!app) {
    log_target(kLogSidecar)
        ->warn("[KOVRA] failed to emit sidecar status {}: {}", status, "no event stream");
    return;
  }
  app("kovra-sidecar-status", p);
}

}  // namespace kovra::sidecar
