// The add-on commands of our shell layer (app, event, window, dialog, shell open, process, os),
// answered in process without the command table.
#include "shell/plugins.hpp"

#include <sys/utsname.h>

#include <cstdlib>
#include <regex>

#include "app/identity.hpp"
#include "platform/process_launch.hpp"

namespace kovra::shell {
namespace {

using namespace std::chrono_literals;

PluginOutcome ok(nlohmann::json v = nullptr) { return {true, std::move(v)}; }
PluginOutcome reject(std::string text) { return {false, nlohmann::json(std::move(text))}; }

// A missing key and a value that is not a string both come back as an empty string, so callers
// cannot tell them apart and must validate the text before using it.
std::string text_arg(const nlohmann::json& args, const char* key) {
  auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The window is passed as a function and asked for again by each command that needs it, because
// ShellApp may set the window after this host is built. The hub is kept by reference and must
// outlive the host.
PluginHost::PluginHost(EventHub& hub, std::function<NativeWindow*()> window,
                       std::function<void(int)> exit_process)
    : hub_(hub), window_(std::move(window)), exit_(std::move(exit_process)) {}

PluginOutcome PluginHost::call(std::string_view name, const CallBody& body) {
  if (body.raw) return reject("invalid args for command " + std::string(name) + ": raw bytes");
  // A missing body or one that is not an object, such as [1], becomes an empty object, so the
  // handlers can look up keys without checking the type again.
  const nlohmann::json args =
      body.json && body.json->is_object() ? *body.json : nlohmann::json::object();
  constexpr std::string_view prefix = "plugin:";
  // The prefix is cut without a test, relying on the permission check; a name shorter than seven
  // characters would make substr throw. For plugin:window|close this leaves window|close, the bar
  // is at 6, and the parts are window and close.
  const std::string_view full = name.substr(prefix.size());
  const auto bar = full.find('|');
  const std::string_view module = full.substr(0, bar);
  // Without a bar, npos + 1 would wrap to 0 and the module name would be taken as the command too,
  // so the command is set empty instead.
  const std::string_view cmd =
      bar == std::string_view::npos ? std::string_view() : full.substr(bar + 1);
  if (module == "event") return event(cmd, args);
  if (module == "dialog") return dialog(cmd, args);
  if (module == "window") return window(cmd);
  if (module == "shell" && cmd == "open") return shell_open(args);
  if (module == "process" && cmd == "exit") return process_exit(args);
  if (module == "app") return app_info(cmd);
  if (module == "os") return os_info(cmd);
  return reject("Command " + std::string(name) + " is not available in this shell");
}

PluginOutcome PluginHost::process_exit(const nlohmann::json& args) {
  int code = 0;
  // An absent or null code means exit code 0; anything else has to decode as a 32-bit integer, or
  // nothing is stopped.
  if (auto it = args.find("code"); it != args.end() && !it->is_null()) {
    auto decoded = decode_value(*it, ArgType::Int32, nullptr);
    if (auto* why = std::get_if<std::string>(&decoded))
      return reject("invalid args `code` for command `exit`: " + *why);
    code = std::get<nlohmann::json>(decoded).get<int>();
  }
  // The page's close button asks for this. Without a native window the back end serves a
  // browser tab, which would stay open showing an engine that is gone: stop it where it was
  // started instead.
  if (window_() == nullptr) return reject("window unavailable: stop Kovra where it was started");
  // ShellApp's handler only starts a thread that stops the server a little later, so control
  // returns here and the page can still get its answer.
  exit_(code);
  return ok();
}

PluginOutcome PluginHost::event(std::string_view cmd, const nlohmann::json& args) {
  const std::string event = text_arg(args, "event");
  if (!is_valid_event_name(event))
    return reject("invalid event name: event names may hold only letters, digits, -, /, : and _");
  if (cmd == "listen") {
    const std::string stream = text_arg(args, "stream");
    if (!is_valid_stream_id(stream)) return reject("invalid event stream id");
    auto id = hub_.listen(event, stream, 10s);
    if (!id) return reject("event stream " + stream + " is not open");
    return ok(*id);
  }
  if (cmd == "unlisten") {
    auto it = args.find("eventId");
    // Parsed JSON holds 7 as unsigned but -1 as signed and 7.0 as a float, so of these just the
    // first is taken as an id.
    if (it == args.end() || !it->is_number_unsigned()) return reject("invalid args: eventId");
    hub_.unlisten(it->get<std::uint64_t>());
    return ok();
  }
  if (cmd == "emit" || cmd == "emit_to") {
    auto it = args.find("payload");
    // An event without a payload is still sent, with null in its place.
    hub_.emit(event, it == args.end() ? nlohmann::json() : *it);
    return ok();
  }
  return reject("Command plugin:event|" + std::string(cmd) + " is not available in this shell");
}

PluginOutcome PluginHost::dialog(std::string_view cmd, const nlohmann::json& args) {
  NativeWindow* w = window_();
  if (w == nullptr) return reject("dialog unavailable");
  if (cmd == "open") return ok(w->open_dialog(args));
  if (cmd == "save") return ok(w->save_dialog(args));
  if (cmd == "message") return ok(w->message_dialog(args));
  return reject("Command plugin:dialog|" + std::string(cmd) + " is not available in this shell");
}

PluginOutcome PluginHost::window(std::string_view cmd) {
  NativeWindow* w = window_();
  if (w == nullptr) return reject("window unavailable");
  if (cmd == "minimize")
    w->minimize();
  else if (cmd == "toggle_maximize" || cmd == "internal_toggle_maximize")
    w->toggle_maximize();
  else if (cmd == "maximize")
    w->maximize();
  else if (cmd == "unmaximize")
    w->unmaximize();
  else if (cmd == "close" || cmd == "destroy")
    w->close();
  else if (cmd == "start_dragging")
    w->start_dragging();
  else if (cmd == "is_maximized")
    return ok(w->is_maximized());
  else
    return reject("Command plugin:window|" + std::string(cmd) + " is not available in this shell");
  return ok();
}

PluginOutcome PluginHost::shell_open(const nlohmann::json& args) {
  const std::string target = text_arg(args, "path");
  if (!is_openable_target(target)) return reject("the open target is not allowed: " + target);
  if (auto r = platform::launch_detached("xdg-open", {target}); !r)
    return reject("failed to open " + target + ": " + r.error().text);
  return ok();
}

PluginOutcome PluginHost::app_info(std::string_view cmd) {
  if (cmd == "version" || cmd == "shell_version") return ok(std::string(kVersion));
  if (cmd == "name") return ok(std::string(kProductName));
  if (cmd == "identifier") return ok(std::string(kAppIdentifier));
  return reject("Command plugin:app|" + std::string(cmd) + " is not available in this shell");
}

PluginOutcome PluginHost::os_info(std::string_view cmd) {
  utsname u{};
  ::uname(&u);
  if (cmd == "platform" || cmd == "os_type") return ok("linux");
  if (cmd == "arch") return ok(std::string(u.machine));
  if (cmd == "version") return ok(std::string(u.release));
  if (cmd == "locale") {
    const char* lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    // de_DE.UTF-8 is cut at the dot to de_DE and becomes de-DE below; C.UTF-8 is cut to C and so
    // ends as null. Without a dot, find gives npos and the whole text stays.
    l = l.substr(0, l.find('.'));
    for (auto& c : l)
      if (c == '_') c = '-';
    if (l.empty() || l == "C" || l == "POSIX") return ok(nullptr);
    return ok(l);
  }
  return reject("Command plugin:os|" + std::string(cmd) + " is not available in this shell");
}

bool is_openable_target(std::string_view target) {
  // Compiled once, on the first call, since building a regex is costly. The final .+ needs one
  // more character after the word part: tel:12 matches as 1 then 2, tel:1 does not. Schemes are
  // case-sensitive, and a file: target is refused.
  static const std::regex kPattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(target.begin(), target.end(), kPattern);
}

}  // namespace kovra::shell
