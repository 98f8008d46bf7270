// Choosing between the desktop window and headless serving, and the window's own loop where the
// build has WebKitGTK.
#include "shell/window_mode.hpp"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/logging.hpp"

namespace kovra::shell {
namespace {

bool has_display() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* s = std::getenv(v);
    // A variable that is set but empty counts as no display.
    if (s != nullptr && *s != '\0') return true;
  }
  return false;
}

int run_headless(ShellApp& app, const std::function<Result<void>()>& setup) {
  // Set-up runs before the address is printed, so a failed start returns 1 without announcing a
  // page that is not served.
  if (auto r = setup(); !r) {
    log_target(kLogMain)->error("[KOVRA] fatal error: {}", app_error_display(r.error()));
    return 1;
  }
  std::printf("Kovra is ready at %s\n", app.entry_url().c_str());
  // run() blocks, and stdout is fully buffered when piped, so without the flush a reader might not
  // see the address until the end.
  std::fflush(stdout);
  app.run();
  return app.exit_code();
}

}  // namespace

bool window_mode_available() {
#ifdef KOVRA_HAS_WEBKIT
  return has_display();
#else
  (void)has_display;
  return false;
#endif
}

int run_shell(ShellApp& app, bool window, const std::function<Result<void>()>& setup,
              const WindowOptions& options) {
#ifdef KOVRA_HAS_WEBKIT
  if (window) return run_window(app, setup, options);
#else
  (void)window;
  (void)options;
#endif
  return run_headless(app, setup);
}

}  // namespace kovra::shell
