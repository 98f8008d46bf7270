// Newline-delimited JSON-RPC 2.0 over a pair of streams. Each request gets exactly one reply
// line; replies may come in any order because worker methods run concurrently.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "common/method_context.hpp"
#include "methods/method_table.hpp"

namespace asio {
class thread_pool;
}

namespace kovra::engine::rpc {

struct ServerOptions {
  std::string token;  // empty: no token configured, requests are not checked
  std::size_t worker_threads = 4;
  std::size_t max_line_bytes = 512u * 1024u * 1024u;
  // Run on a worker each time the last request in flight has answered.
  std::function<void()> on_idle;
};

class Server {
 public:
  Server(const methods::MethodTable& table, methods::MethodContext context, std::ostream& out,
         std::ostream& diag, ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Reads requests until the input ends, then waits for every running request to answer.
  // Unties `in`, so reading never flushes the reply stream.
  void run(std::istream& in);

  // Handles one line; used by run() and by tests.
  void handle_line(std::string_view line);
  // Waits until no request is in flight.
  void drain();

  void notify(const std::string& method, nlohmann::json params);

 private:
  void dispatch(nlohmann::json id, const methods::MethodEntry& entry, nlohmann::json params,
                std::string method);
  void answer(const nlohmann::json& id, Result<nlohmann::json> outcome);
  void write_line(const nlohmann::json& message);
  void log(std::string_view text);

  const methods::MethodTable& table_;
  methods::MethodContext context_;
  std::ostream& out_;
  std::ostream& diag_;
  ServerOptions options_;
  std::mutex write_mutex_;
  std::mutex diag_mutex_;
  std::mutex inflight_mutex_;
  std::condition_variable inflight_cv_;
  std::size_t inflight_ = 0;
  std::unique_ptr<asio::thread_pool> pool_;
};

}  // namespace kovra::engine::rpc
