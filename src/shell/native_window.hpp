// What the shell needs of a desktop window (controls and native dialogs), as an interface so
// that headless mode runs without one and tests can stand in a fake.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/result.hpp"

namespace kovra::shell {

// The desktop window when one exists: window controls and native dialogs, each carried out
// on the window's own thread.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  virtual void minimize() = 0;
  virtual void toggle_maximize() = 0;
  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void close() = 0;
  virtual void start_dragging() = 0;
  virtual void focus_and_restore() = 0;
  virtual bool is_maximized() = 0;

  // The dialog add-on's options object in, the chosen path(s) or null out.
  virtual nlohmann::json open_dialog(const nlohmann::json& options) = 0;
  virtual nlohmann::json save_dialog(const nlohmann::json& options) = 0;
  // The pressed button's label.
  virtual nlohmann::json message_dialog(const nlohmann::json& options) = 0;
};

}  // namespace kovra::shell
