// The system command group: the front end's log lines written into the back end's log, cut to a
// bounded length.
#include "commands/system.hpp"

#include <cstdio>

#include "app/app_state.hpp"
#include "app/logging.hpp"
#include "app/startup_log.hpp"
#include "commands/command_bodies.hpp"
#include "commands/input_file.hpp"
#include "kovra/text.hpp"
#include "platform/path_opener.hpp"

namespace kovra::commands {
namespace {

// Serves three page requests: writing a log line, opening a path inside the workspace, and
// changing the brand settings, which is refused. Log text is cut by characters first and escaped
// afterwards, then goes to the "ui" log and, for marked messages, to the startup log as well. A
// path is fully resolved before it is compared with the workspace and handed to the platform
// launcher.
constexpr std::size_t kMessageLimit = 2000;
constexpr std::size_t kContextLimit = 4000;
constexpr std::string_view kStartupPrefix = "[KOVRA startup]";
constexpr std::string_view kInvokePrefix = "[KOVRA invoke]";

// substr shortens itself to the text's length, so a text shorter than the prefix simply compares
// unequal.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// An unknown or empty level falls to trace, so the line is still passed to the logger at the
// lowest level.
spdlog::level::level_enum ui_level(std::string_view level) {
  if (level == "error") return spdlog::level::err;
  if (level == "warn") return spdlog::level::warn;
  if (level == "info") return spdlog::level::info;
  if (level == "debug") return spdlog::level::debug;
  return spdlog::level::trace;
}

}  // namespace

Result<CommandValue> kovra_log(const CommandContext& ctx) {
  const nlohmann::json& payload = ctx.args.json(0);
  const std::string level = payload.value("level", std::string());
  const std::string msg = payload.value("msg", std::string());
  const auto it = payload.find("ctx");
  // A missing context becomes JSON null, so the line then ends in " ctx=null".
  const std::string line = front_end_log_line(msg, it == payload.end() ? nlohmann::json() : *it);

  // The cut message keeps its beginning, so the prefix test reads the message itself.
  if (starts_with(msg, kStartupPrefix) || starts_with(msg, kInvokePrefix)) {
    // The startup log gets two levels only: error and warn become a warning, the rest information.
    // The line still goes to the "ui" log below.
    if (level == "error" || level == "warn")
      startup_warn(line);
    else
      startup_info(line);
  }
  // The text is passed as an argument to "{}", so braces in it are not read as format fields.
  log_target("ui")->log(ui_level(level), "{}", line);
  return CommandValue();
}

Result<CommandValue> kovra_open_path(const CommandContext& ctx) {
  namespace fs = std::filesystem;
  const std::string raw = ctx.args.json(0).value("path", std::string());
  const std::string_view text = compute::trim_unicode_whitespace(raw);
  // Tested after trimming, so a path of blanks counts as empty.
  if (text.empty()) return AppError::internal("路径不能为空");
  // System calls end a path at the first NUL, so one inside the text would make them resolve a
  // shorter path than the one given.
  KOVRA_TRY_VOID(refuse_nul_in_path(text, "无法解析目标路径"));
  std::error_code ec;
  // Links and ".." are resolved first, so the comparison below sees where the path really ends.
  const fs::path target = fs::canonical(fs::path(std::string(text)), ec);
  if (ec) return AppError::internal("无法解析目标路径: " + ec.message());
  // The workspace is resolved too; if it were reached through a link, a resolved target inside it
  // would not match the unresolved form.
  const fs::path workspace = fs::canonical(ctx.state->workspace_dir(), ec);
  if (ec) return AppError::internal("无法解析工作区路径: " + ec.message());
  if (!platform::path_is_within(workspace, target))
    return AppError::internal("只能打开工作区目录内的路径");
  const auto launcher = platform::path_launcher();
  // A failed test gives false, and the target is then shown as a file.
  const bool folder = fs::is_directory(target, ec);
  auto opened = folder ? launcher->open_folder(target) : launcher->show_file(target);
  if (!opened) return AppError::internal("无法打开路径: " + opened.error().text);
  return CommandValue();
}

Result<CommandValue> kovra_save_brand_config(const CommandContext&) {
  log_target("system")->warn("blocked attempt to override protected brand config");
  return AppError::internal("品牌身份已锁定，不能修改站点名称、Logo 或微信二维码");
}

std::string truncate_chars(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Reached only while text remains, so a text of exactly `limit` characters is returned whole.
    // With limit 2, "abc" becomes "ab...(truncated)".
    if (count == limit) return std::string(text.substr(0, i)) + "...(truncated)";
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of a UTF-8 sequence: 0x41 is 1 byte, 0xC3 starts 2, 0xE4
    // starts 3, other values count as 4. Stepping by whole sequences keeps the cut from splitting
    // a character.
    i += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    ++count;
  }
  return std::string(text);
}

std::string escape_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Gives 0 past the end, so the look-ahead below needs no length tests and an incomplete sequence
  // matches no pattern.
  const auto at = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned c = at(i);
    char esc[8];
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(esc, sizeof esc, "\\x%02x", c);
      out += esc;
    } else if (c == 0xC2 && at(i + 1) >= 0x80 && at(i + 1) < 0xA0) {
      std::snprintf(esc, sizeof esc, "\\u%04x", at(i + 1));
      out += esc;
      // Skips the second byte; the loop's own step moves past the first.
      i += 1;
    } else if (c == 0xE2 && at(i + 1) == 0x80 && (at(i + 2) == 0xA8 || at(i + 2) == 0xA9)) {
      out += at(i + 2) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string front_end_log_line(std::string_view msg, const nlohmann::json& ctx) {
  // Cutting comes first, so the limits count characters of the source and no escape is split. The
  // written line can be longer: 2000 line breaks become 4000 characters.
  return escape_controls(truncate_chars(msg, kMessageLimit)) +
         " ctx=" + escape_controls(truncate_chars(ctx.dump(), kContextLimit));
}

}  // namespace kovra::commands
