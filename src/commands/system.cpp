#include "commands/system.hpp"

#include "app/logging.hpp"
#include "app/startup_log.hpp"
#include "commands/command_bodies.hpp"

namespace kovra::commands {
namespace {

constexpr std::size_t kMessageLimit = 2000;
constexpr std::size_t kContextLimit = 4000;
constexpr std::string_view kStartupPrefix = "[KOVRA startup]";
constexpr std::string_view kInvokePrefix = "[KOVRA invoke]";

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

spdlog::level::level_enum ui_level(std::string_view level) {
  if (level == "error") return spdlog::level::err;
  if (level == "warn") return spdlog::level::warn;
  if (level == "info") return spdlog::level::info;
  if (level == "debug") return spdlog::level::debug;
  return spdlog::level::trace;
}

}  // namespace

Result<nlohmann::json> kovra_log(const CommandContext& ctx) {
  const nlohmann::json& payload = ctx.args.json(0);
  const std::string level = payload.value("level", std::string());
  const std::string msg = payload.value("msg", std::string());
  const auto it = payload.find("ctx");
  const std::string line = front_end_log_line(msg, it == payload.end() ? nlohmann::json() : *it);

  // The cut message keeps its beginning, so the prefix test reads the message itself.
  if (starts_with(msg, kStartupPrefix) || starts_with(msg, kInvokePrefix)) {
    if (level == "error" || level == "warn")
      startup_warn(line);
    else
      startup_info(line);
  }
  log_target("ui")->log(ui_level(level), "{}", line);
  return nlohmann::json();
}

std::string truncate_chars(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (count == limit) return std::string(text.substr(0, i)) + "...(truncated)";
    const auto c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    ++count;
  }
  return std::string(text);
}

std::string front_end_log_line(std::string_view msg, const nlohmann::json& ctx) {
  return truncate_chars(msg, kMessageLimit) + " ctx=" + truncate_chars(ctx.dump(), kContextLimit);
}

}  // namespace kovra::commands
