/*
 * Hands out spdlog loggers by target name, building each on first use from the default logger's
 * sinks and level, and sends the start-up messages through one of them.
 */
#include "sidecar/log.hpp"

#include <mutex>

namespace kovra::sidecar {

std::shared_ptr<spdlog::logger> log_target(std::string_view name) {
  static std::mutex mu;
  // Held across lookup and registration, because register_logger throws when the name is already
  // registered.
  std::lock_guard lock(mu);
  const std::string n(name);
  if (auto existing = spdlog::get(n)) return existing;
  auto base = spdlog::default_logger();
  auto made = std::make_shared<spdlog::logger>(n, base->sinks().begin(), base->sinks().end());
  made->set_level(base->level());
  spdlog::register_logger(made);
  return made;
}

void startup_info(const std::string& message) { log_target(kLogSidecar)->info("{}", message); }
void startup_warn(const std::string& message) { log_target(kLogSidecar)->warn("{}", message); }

}  // namespace kovra::sidecar
