// The permission set of the add-on commands: which "plugin:<module>|<command>" names the main
// window may call, and the refusal text for the others.
#include "shell/permissions.hpp"

#include <algorithm>
#include <array>

#include "shell/app_config.hpp"

namespace kovra::shell {
namespace {

// The resolved grant of the main window: local pages only, no scopes, nothing denied.
constexpr std::array<std::string_view, 120> kAllowed = [] {
  // The size must equal the number of names, 120 now, so adding or removing one changes it here
  // and in the declaration above. Too small a size does not compile; too large a one leaves empty
  // string views at the end, which would sort to the front and make the empty name count as
  // listed. A name here is only permitted, not necessarily answered: plugin:menu|new passes the
  // check, yet PluginHost::call rejects it as not available in this shell.
  std::array<std::string_view, 120> a{
      "plugin:app|bundle_type",
      "plugin:app|identifier",
      "plugin:app|name",
      "plugin:app|register_listener",
      "plugin:app|remove_listener",
      "plugin:app|shell_version",
      "plugin:app|version",
      "plugin:dialog|message",
      "plugin:dialog|open",
      "plugin:dialog|save",
      "plugin:event|emit",
      "plugin:event|emit_to",
      "plugin:event|listen",
      "plugin:event|unlisten",
      "plugin:image|from_bytes",
      "plugin:image|from_path",
      "plugin:image|new",
      "plugin:image|rgba",
      "plugin:image|size",
      "plugin:log|log",
      "plugin:menu|append",
      "plugin:menu|create_default",
      "plugin:menu|get",
      "plugin:menu|insert",
      "plugin:menu|is_checked",
      "plugin:menu|is_enabled",
      "plugin:menu|items",
      "plugin:menu|new",
      "plugin:menu|popup",
      "plugin:menu|prepend",
      "plugin:menu|remove",
      "plugin:menu|remove_at",
      "plugin:menu|set_accelerator",
      "plugin:menu|set_as_app_menu",
      "plugin:menu|set_as_help_menu_for_nsapp",
      "plugin:menu|set_as_window_menu",
      "plugin:menu|set_as_windows_menu_for_nsapp",
      "plugin:menu|set_checked",
      "plugin:menu|set_enabled",
      "plugin:menu|set_icon",
      "plugin:menu|set_text",
      "plugin:menu|text",
      "plugin:os|arch",
      "plugin:os|locale",
      "plugin:os|os_type",
      "plugin:os|platform",
      "plugin:os|version",
      "plugin:path|basename",
      "plugin:path|dirname",
      "plugin:path|extname",
      "plugin:path|is_absolute",
      "plugin:path|join",
      "plugin:path|normalize",
      "plugin:path|resolve",
      "plugin:path|resolve_directory",
      "plugin:process|exit",
      "plugin:resources|close",
      "plugin:shell|open",
      "plugin:store|clear",
      "plugin:store|delete",
      "plugin:store|entries",
      "plugin:store|get",
      "plugin:store|get_store",
      "plugin:store|has",
      "plugin:store|keys",
      "plugin:store|length",
      "plugin:store|load",
      "plugin:store|reload",
      "plugin:store|reset",
      "plugin:store|save",
      "plugin:store|set",
      "plugin:store|values",
      "plugin:tray|get_by_id",
      "plugin:tray|new",
      "plugin:tray|remove_by_id",
      "plugin:tray|set_icon",
      "plugin:tray|set_icon_as_template",
      "plugin:tray|set_menu",
      "plugin:tray|set_show_menu_on_left_click",
      "plugin:tray|set_temp_dir_path",
      "plugin:tray|set_title",
      "plugin:tray|set_tooltip",
      "plugin:tray|set_visible",
      "plugin:webview|get_all_webviews",
      "plugin:webview|internal_toggle_devtools",
      "plugin:webview|webview_position",
      "plugin:webview|webview_size",
      "plugin:window|available_monitors",
      "plugin:window|close",
      "plugin:window|current_monitor",
      "plugin:window|cursor_position",
      "plugin:window|destroy",
      "plugin:window|get_all_windows",
      "plugin:window|inner_position",
      "plugin:window|inner_size",
      "plugin:window|internal_toggle_maximize",
      "plugin:window|is_always_on_top",
      "plugin:window|is_closable",
      "plugin:window|is_decorated",
      "plugin:window|is_enabled",
      "plugin:window|is_focused",
      "plugin:window|is_fullscreen",
      "plugin:window|is_maximizable",
      "plugin:window|is_maximized",
      "plugin:window|is_minimizable",
      "plugin:window|is_minimized",
      "plugin:window|is_resizable",
      "plugin:window|is_visible",
      "plugin:window|maximize",
      "plugin:window|minimize",
      "plugin:window|monitor_from_point",
      "plugin:window|outer_position",
      "plugin:window|outer_size",
      "plugin:window|primary_monitor",
      "plugin:window|scale_factor",
      "plugin:window|start_dragging",
      "plugin:window|theme",
      "plugin:window|title",
      "plugin:window|toggle_maximize",
      "plugin:window|unmaximize",
  };
  // Sorting happens while the table is built at compile time, so a name may be added anywhere in
  // the list and the binary search below still has the order it depends on.
  std::sort(a.begin(), a.end());
  return a;
}();

}  // namespace

// The span looks into the static table and its views point at string literals, so callers may keep
// it for the life of the program without copying.
std::span<const std::string_view> allowed_plugin_commands() { return kAllowed; }

// Three conditions must hold together: the name is listed, the call comes from a local page, and
// its window is the main one. The refusal reads the same whichever failed, so plugin:app|name from
// a page that is not local gives "Command plugin:app|name not allowed by ACL", just as an unlisted
// name would.
std::optional<std::string> check_plugin_permission(std::string_view name,
                                                   const CallOrigin& origin) {
  // The whole name is compared byte for byte, with no wildcards, prefixes or case folding:
  // plugin:window|close is found, plugin:window|Close and plugin:window are not.
  const bool listed = std::binary_search(kAllowed.begin(), kAllowed.end(), name);
  // An empty optional means allowed, so a caller that tests the result as a boolean sees true for
  // a refusal.
  if (listed && origin.local && origin.window_label == kMainWindowLabel) return std::nullopt;
  return "Command " + std::string(name) + " not allowed by ACL";
}

}  // namespace kovra::shell
