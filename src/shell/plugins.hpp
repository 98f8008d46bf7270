// The add-on commands of our shell layer (app, event, window, dialog, shell open, process, os),
// answered in process without the command table.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/arg_decode.hpp"
#include "shell/event_hub.hpp"
#include "shell/native_window.hpp"

namespace kovra::shell {

// The answer of an add-on command: a value, or a rejection the page sees as a plain string.
struct PluginOutcome {
  bool ok;
  nlohmann::json value;
};

// The add-on commands of our shell layer that the pages use.
class PluginHost {
 public:
  PluginHost(EventHub& hub, std::function<NativeWindow*()> window,
             std::function<void(int)> exit_process);

  // `name` has passed the permission check.
  PluginOutcome call(std::string_view name, const CallBody& body);

 private:
  PluginOutcome event(std::string_view cmd, const nlohmann::json& args);
  PluginOutcome dialog(std::string_view cmd, const nlohmann::json& args);
  PluginOutcome window(std::string_view cmd);
  PluginOutcome process_exit(const nlohmann::json& args);
  PluginOutcome shell_open(const nlohmann::json& args);
  PluginOutcome app_info(std::string_view cmd);
  PluginOutcome os_info(std::string_view cmd);

  EventHub& hub_;
  std::function<NativeWindow*()> window_;
  std::function<void(int)> exit_;
};

// The open command's accepted targets: ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+
bool is_openable_target(std::string_view target);

}  // namespace kovra::shell
