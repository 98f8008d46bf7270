// One client connection of the loopback server: reads request heads under a size cap and a
// time-out, reads or streams bodies on demand, writes answers, and holds event streams as
// plain sockets (no thread waits on them). Everything runs on the server's I/O thread except
// Replier, which any thread may call.
#pragma once

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/streambuf.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "shell/event_hub.hpp"
#include "shell/http_request.hpp"

namespace kovra::shell {

struct ServerLimits {
  std::chrono::milliseconds header_time{5000};         // a request head must arrive in this time
  std::chrono::milliseconds trusted_idle_time{60000};  // next head after an authorised request
  std::chrono::milliseconds body_silence{30000};       // longest pause while a body arrives
  std::chrono::milliseconds keep_alive_interval{15000};
  std::size_t header_bytes = 16 * 1024;
  std::uint64_t command_body_bytes = std::uint64_t{8} << 20;
  std::uint64_t upload_body_bytes = std::uint64_t{128} << 20;
};

// Posts work to the I/O thread from any thread, until the server closes it.
class IoGate {
 public:
  explicit IoGate(asio::io_context& io) : io_(&io) {}
  void post(std::function<void()> f);
  void close();

 private:
  std::mutex mu_;
  asio::io_context* io_;
};

class HttpConnection;

class RequestHandler {
 public:
  virtual ~RequestHandler() = default;
  // A complete, well-formed request head; the handler answers through the connection.
  virtual void on_request(const std::shared_ptr<HttpConnection>& conn, HttpRequest req) = 0;
  virtual void on_closed(HttpConnection* conn) = 0;
};

// Answers a request from any thread; dropped when the connection or the server is gone.
class Replier {
 public:
  Replier(std::weak_ptr<HttpConnection> conn, std::shared_ptr<IoGate> gate)
      : conn_(std::move(conn)), gate_(std::move(gate)) {}
  void operator()(HttpResponse res) const;

 private:
  std::weak_ptr<HttpConnection> conn_;
  std::shared_ptr<IoGate> gate_;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(asio::ip::tcp::socket socket, RequestHandler& handler,
                 std::shared_ptr<IoGate> gate, const ServerLimits& limits);

  void start();
  void close();

  // Requests on this connection carried valid access: it may wait longer for the next one.
  void trust() { trusted_ = true; }
  Replier replier() { return Replier(weak_from_this(), gate_); }

  // The answer; the connection then waits for the next request when both sides allow it.
  void respond(HttpResponse res);
  // The answer, after which the connection ends; an announced body is left unread.
  void refuse(HttpResponse res);
  // Reads the announced body of `length` bytes, handing it over in pieces; `on_chunk` returning
  // false stops the reading. `done(true)` once all of it arrived, `done(false)` when it did not.
  void read_body(std::uint64_t length, std::function<bool(std::string_view)> on_chunk,
                 std::function<void(bool)> done);
  // Answers with an event stream fed from `stream`; `on_end` runs once the connection ends.
  void open_event_stream(HttpResponse head, std::shared_ptr<EventStream> stream,
                         std::function<void()> on_end);

 private:
  void read_head();
  void on_head(std::size_t bytes);
  void read_body_more();
  void write_then(std::string data, std::function<void()> next);
  void finish_after_write(bool keep);
  void linger();
  void deadline(std::chrono::milliseconds d);
  void watch_for_hang_up();
  void pump();
  void schedule_keep_alive();

  asio::ip::tcp::socket socket_;
  asio::steady_timer timer_;
  asio::steady_timer keep_alive_timer_;
  RequestHandler& handler_;
  std::shared_ptr<IoGate> gate_;
  const ServerLimits& limits_;
  asio::streambuf in_;
  std::array<char, 64 * 1024> piece_{};
  std::string out_;
  bool closed_ = false;
  bool trusted_ = false;
  bool keep_alive_ = false;
  bool body_pending_ = false;  // an announced body not (fully) read

  std::uint64_t body_left_ = 0;
  std::function<bool(std::string_view)> on_chunk_;
  std::function<void(bool)> body_done_;
  bool expect_continue_ = false;

  std::shared_ptr<EventStream> stream_;
  std::function<void()> on_stream_end_;
  bool writing_ = false;
  bool stream_ended_ = false;
};

}  // namespace kovra::shell
