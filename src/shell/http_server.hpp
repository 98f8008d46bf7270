#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/dispatcher.hpp"
#include "shell/access.hpp"
#include "shell/assets.hpp"
#include "shell/event_hub.hpp"
#include "shell/plugins.hpp"

namespace httplib {
class Server;
}

namespace kovra::shell {

struct ServerParts {
  AccessGuard& access;
  const AssetStore& assets;
  Dispatcher& dispatcher;
  PluginHost& plugins;
  EventHub& events;
  std::function<std::filesystem::path()> upload_dir;  // <workspace>/uploads
};

// The page's only road to the back end: HTTP on 127.0.0.1 with the per-start secret.
class LoopbackServer {
 public:
  explicit LoopbackServer(ServerParts parts);
  ~LoopbackServer();

  // Binds 127.0.0.1:<port>; false when the port cannot be had.
  bool bind(int port);
  // Serves until stop(); blocks the calling thread.
  void run();
  void stop();

 private:
  void routes();

  ServerParts parts_;
  std::unique_ptr<httplib::Server> server_;
};

// Stores an uploaded file under `dir` with a fresh name (mode 0600); the absolute path.
Result<std::filesystem::path> store_upload(const std::filesystem::path& dir, std::string_view name,
                                           std::string_view bytes);

}  // namespace kovra::shell
