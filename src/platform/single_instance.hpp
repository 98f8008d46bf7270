// One running instance per user and workspace: a second launch hands its arguments to the
// running one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kovra::platform {

// What a second launch hands to the running instance.
struct HandOver {
  std::vector<std::string> argv;
  std::string cwd;
};

// One running instance per user and workspace: a lock file plus a Unix socket in the runtime
// folder, both named after the application identifier and the workspace.
class SingleInstance {
 public:
  enum class Role { First, HandedOver };

  // Takes the lock, or hands `mine` over to the running instance. When the lock is taken but
  // the running instance cannot be reached, this launch goes on as an ordinary instance.
  static std::unique_ptr<SingleInstance> acquire(const std::string& app_id,
                                                 const std::filesystem::path& workspace,
                                                 const HandOver& mine, Role& role);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Serves hand-overs on a thread of its own, one after another; the launch waits until
  // `on_second` has returned.
  void serve(std::function<void(const HandOver&)> on_second);

  const std::filesystem::path& socket_path() const { return socket_path_; }

 private:
  SingleInstance() = default;
  void accept_loop();

  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  std::filesystem::path socket_path_;
  std::filesystem::path lock_path_;
  std::function<void(const HandOver&)> on_second_;
  std::thread thread_;
};

// The name stem of the lock and socket: "<app id>-<16 hex digits of the workspace path>".
std::string instance_name(const std::string& app_id, const std::filesystem::path& workspace);

}  // namespace kovra::platform
