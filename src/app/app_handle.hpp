// The little of the shell that the application state needs, as an interface, so that commands
// and tests do not depend on the HTTP server or the window.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace kovra {

// What the application state reaches of the shell: its event stream, its main window and the
// application exit.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Publishes an event to every page listening for it.
  virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;
  // Brings the main window forward (focus, leave the minimised state); no-op without a window.
  virtual void focus_main_window() = 0;
  // Ends the application with this exit code, from any thread. Handles without a process of
  // their own to end (tests) keep running.
  virtual void request_exit(int /*code*/) {}
};

}  // namespace kovra
