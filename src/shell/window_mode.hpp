// Choosing between the desktop window and headless serving, and the window's own loop where
// the build has WebKitGTK.
#pragma once

#include <functional>

#include "app/result.hpp"
#include "shell/shell_app.hpp"

namespace kovra::shell {

// How the window is opened.
struct WindowOptions {
  // A WebDriver session that started the process may drive the view.
  bool automation = false;
};

// A desktop window can be shown: the build has WebKitGTK and a display is there.
bool window_mode_available();

// Serves the page: in a window on the entry address (the set-up hook runs once the window
// exists), or headless, printing the address to open. Returns the exit code.
int run_shell(ShellApp& app, bool window, const std::function<Result<void>()>& setup,
              const WindowOptions& options = {});

// The window mode's loop; only built with WebKitGTK.
int run_window(ShellApp& app, const std::function<Result<void>()>& setup,
               const WindowOptions& options);

}  // namespace kovra::shell
