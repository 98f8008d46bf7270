// The shell layer put together for one run: the application handle the commands emit events
// through, with its server, event hub, add-on commands and optional window.
#include "shell/shell_app.hpp"

#include <thread>

namespace kovra::shell {

ShellApp::ShellApp(int port, const AssetStore& assets, Dispatcher& dispatcher)
    : port_(port),
      assets_(assets),
      access_(AccessGuard::random(port)),
      plugins_(
          events_, [this] { return window_.load(); }, [this](int code) { request_exit(code); }) {
  server_ = std::make_unique<LoopbackServer>(
      ServerParts{access_, assets, dispatcher, plugins_, events_,
                  [this] {
                    std::lock_guard lock(mu_);
                    // Before the set-up hook there is no workspace to store into.
                    return workspace_.empty() ? std::filesystem::path() : workspace_ / "uploads";
                  },
                  ServerLimits{},
                  [this] {
                    std::lock_guard lock(mu_);
                    return engine_ready_ && engine_ready_();
                  }});
}

ShellApp::~ShellApp() {
  server_->stop();
  if (exit_thread_.joinable()) exit_thread_.join();
}

void ShellApp::emit(std::string_view event, const nlohmann::json& payload) {
  events_.emit(event, payload);
}

void ShellApp::focus_main_window() {
  if (auto* w = window_.load()) w->focus_and_restore();
}

bool ShellApp::bind() { return server_->bind(port_); }

void ShellApp::run() { server_->run(); }

void ShellApp::request_exit(int code) {
  if (exiting_.exchange(true)) return;
  exit_code_ = code;
  // Let the answer of the request that asked for the exit leave first.
  exit_thread_ = std::thread([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server_->stop();
    if (on_exit_) on_exit_();
  });
}

std::string ShellApp::entry_url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?" + std::string(kCodeParameter) + "=" +
         access_.code();
}

void ShellApp::set_workspace(std::filesystem::path workspace) {
  std::lock_guard lock(mu_);
  workspace_ = std::move(workspace);
}

void ShellApp::set_engine_ready_probe(std::function<bool()> probe) {
  std::lock_guard lock(mu_);
  engine_ready_ = std::move(probe);
}

void ShellApp::set_window(NativeWindow* window) { window_ = window; }

}  // namespace kovra::shell
