// The loopback HTTP server: the page's assets, its IPC bridge, event streams and uploads.
#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/dispatcher.hpp"
#include "shell/access.hpp"
#include "shell/assets.hpp"
#include "shell/event_hub.hpp"
#include "shell/http_connection.hpp"
#include "shell/plugins.hpp"

namespace kovra::shell {

struct ServerParts {
  AccessGuard& access;
  const AssetStore& assets;
  Dispatcher& dispatcher;
  PluginHost& plugins;
  EventHub& events;
  std::function<std::filesystem::path()> upload_dir;  // <workspace>/uploads
  ServerLimits limits{};
  // Whether the engine answers now; told in a stream's opening block, so that a page opened
  // after the engine's start knows it without a round trip of its own.
  std::function<bool()> engine_ready{};
};

// The page's only road to the back end: HTTP on 127.0.0.1 with the per-start secret. One I/O
// thread serves every connection; command bodies run on the dispatcher's workers, add-on
// commands and assets on a small pool of the server's own.
class LoopbackServer final : private RequestHandler {
 public:
  explicit LoopbackServer(ServerParts parts);
  ~LoopbackServer() override;

  // Binds 127.0.0.1:<port>; false when the port cannot be had.
  bool bind(int port);
  // Serves until stop(); blocks the calling thread.
  void run();
  // From any thread.
  void stop();

 private:
  void accept();
  void on_request(const std::shared_ptr<HttpConnection>& conn, HttpRequest req) override;
  void on_closed(HttpConnection* conn) override;

  // Host, Origin and cookie of a request that acts on the back end; false once refused.
  bool guarded(HttpConnection& conn, const HttpRequest& req);
  void command(const std::shared_ptr<HttpConnection>& conn, const std::string& name,
               std::string body);
  void events(const std::shared_ptr<HttpConnection>& conn, const HttpRequest& req);
  void upload(const std::shared_ptr<HttpConnection>& conn, const HttpRequest& req);
  void page(const std::shared_ptr<HttpConnection>& conn, const HttpRequest& req);

  ServerParts parts_;
  asio::io_context io_;
  std::shared_ptr<IoGate> gate_;
  asio::thread_pool work_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer accept_retry_;
  std::unordered_map<HttpConnection*, std::shared_ptr<HttpConnection>> live_;
};

}  // namespace kovra::shell
