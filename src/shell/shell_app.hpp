// The shell layer put together for one run: the application handle the commands emit events
// through, with its server, event hub, add-on commands and optional window.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/app_handle.hpp"
#include "app/dispatcher.hpp"
#include "shell/access.hpp"
#include "shell/assets.hpp"
#include "shell/event_hub.hpp"
#include "shell/http_server.hpp"
#include "shell/native_window.hpp"
#include "shell/plugins.hpp"

namespace kovra::shell {

// Our desktop-shell layer assembled: access guard, event hub, add-on commands and the
// loopback server, plus the window when there is one.
class ShellApp final : public AppHandle {
 public:
  ShellApp(int port, const AssetStore& assets, Dispatcher& dispatcher);
  ~ShellApp() override;

  void emit(std::string_view event, const nlohmann::json& payload) override;
  void focus_main_window() override;

  bool bind();
  // Serves until an exit is requested; blocks.
  void run();
  // Ends the process's serving with this exit code (from any thread).
  void request_exit(int code) override;
  int exit_code() const { return exit_code_.load(); }

  // The application icon's bytes (an .ico file), for the window.
  std::string window_icon() const { return assets_.get("/favicon.ico").value_or(std::string()); }

  // http://127.0.0.1:<port>/?kovra_code=<one-time code>
  std::string entry_url() const;
  int port() const { return port_; }

  void set_workspace(std::filesystem::path workspace);
  // Tells the event streams opened from now on whether the engine answers.
  void set_engine_ready_probe(std::function<bool()> probe);
  void set_window(NativeWindow* window);
  // Called once an exit has been requested (the window mode closes its loop here).
  void on_exit(std::function<void()> f) { on_exit_ = std::move(f); }

 private:
  int port_;
  const AssetStore& assets_;
  AccessGuard access_;
  EventHub events_;
  PluginHost plugins_;
  std::mutex mu_;
  std::filesystem::path workspace_;
  std::function<bool()> engine_ready_;
  std::atomic<NativeWindow*> window_{nullptr};
  std::unique_ptr<LoopbackServer> server_;
  std::atomic<int> exit_code_{0};
  std::atomic<bool> exiting_{false};
  std::function<void()> on_exit_;
  std::thread exit_thread_;
};

}  // namespace kovra::shell
