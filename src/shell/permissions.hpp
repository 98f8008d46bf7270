// The permission set of the add-on commands: which "plugin:<module>|<command>" names the main
// window may call, and the refusal text for the others.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kovra::shell {

// Where a call comes from, as the bridge sees it.
struct CallOrigin {
  std::string_view window_label;
  bool local;  // the application's own pages
};

// The add-on commands the main window may call ("plugin:<module>|<command>"), in name order.
std::span<const std::string_view> allowed_plugin_commands();

// Nothing when the add-on command is allowed from that origin, else the refusal text
// "Command <name> not allowed by ACL".
std::optional<std::string> check_plugin_permission(std::string_view name, const CallOrigin& origin);

}  // namespace kovra::shell
