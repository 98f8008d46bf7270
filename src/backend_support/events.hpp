// The engine progress and status events the page listens to.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace kovra::sidecar {

// Publishes an event to every window and listener of the application.
using EventEmitter = std::function<void(std::string_view name, const nlohmann::json& payload)>;

// The event stream accepts names made only of letters, digits, "-", "/", ":" and "_".
bool is_valid_event_name(std::string_view name);

// done / total, at most 1; 0 when nothing is expected.
double progress_fraction(std::uint64_t done, std::uint64_t total);

// "kovra-sidecar-progress": phase, done, total, progress, bytesPerSecond, message.
void emit_sidecar_progress(const EventEmitter* app, std::string_view phase, std::uint64_t done,
                           std::uint64_t total, std::optional<double> bytes_per_second,
                           std::string_view message);

// "kovra-sidecar-status": status, message, retrying, attempt.
void emit_sidecar_status(const EventEmitter& app, std::string_view status, std::string_view message,
                         bool retrying, std::optional<std::uint32_t> attempt);

}  // namespace kovra::sidecar
