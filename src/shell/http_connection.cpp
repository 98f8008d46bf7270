// One client connection of the loopback server.
#include "shell/http_connection.hpp"

#include <asio/post.hpp>
#include <asio/read_until.hpp>
#include <asio/write.hpp>

namespace kovra::shell {
namespace {

// The longest time a finished connection waits for the peer's remaining bytes before it is closed.
constexpr std::chrono::seconds kLingerTime{2};

}  // namespace

void IoGate::post(std::function<void()> f) {
  std::lock_guard lock(mu_);
  // The lock is held during the post, so close cannot return while another thread is still using
  // the io context. After close, posted work is dropped.
  if (io_ != nullptr) asio::post(*io_, std::move(f));
}

void IoGate::close() {
  std::lock_guard lock(mu_);
  io_ = nullptr;
}

void Replier::operator()(HttpResponse res) const {
  // A reply may come from any thread, but the connection is touched only on the io context. It is
  // held weakly: if the client has left by then, the answer is discarded.
  gate_->post([conn = conn_, res = std::move(res)]() mutable {
    if (auto c = conn.lock()) c->respond(std::move(res));
  });
}

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, RequestHandler& handler,
                               std::shared_ptr<IoGate> gate, const ServerLimits& limits)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      keep_alive_timer_(socket_.get_executor()),
      handler_(handler),
      gate_(std::move(gate)),
      limits_(limits),
      in_(limits.header_bytes) {}

// Disabling Nagle's algorithm sends small writes, such as single events, without waiting for more
// data.
void HttpConnection::start() {
  std::error_code ignored;
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  read_head();
}

void HttpConnection::close() {
  if (closed_) return;
  // The flag is set before any callback runs, because those may call close again. Pending socket
  // operations see it too when they complete, and stop.
  closed_ = true;
  // This reference keeps the object alive to the end, even if a callback or on_closed drops the
  // last other one.
  auto self = shared_from_this();
  std::error_code ignored;
  socket_.close(ignored);
  timer_.cancel();
  keep_alive_timer_.cancel();
  if (stream_) stream_->on_ready(nullptr);
  // Each callback is emptied before it is called, so it runs at most once. A body still being read
  // is reported as incomplete.
  if (on_stream_end_) std::exchange(on_stream_end_, nullptr)();
  if (body_done_) std::exchange(body_done_, nullptr)(false);
  handler_.on_closed(this);
}

void HttpConnection::deadline(std::chrono::milliseconds d) {
  // Setting a new expiry cancels the previous wait, so a connection has one deadline at a time.
  // The wait holds a weak reference and does not keep the connection alive.
  timer_.expires_after(d);
  timer_.async_wait([w = weak_from_this(), this](std::error_code ec) {
    auto self = w.lock();
    // A wait that completed just before being re-armed must not end the connection.
    if (ec || !self || timer_.expiry() > std::chrono::steady_clock::now()) return;
    close();
  });
}

void HttpConnection::read_head() {
  if (closed_) return;
  // A connection without valid access gets only the short time for its head.
  deadline(trusted_ ? limits_.trusted_idle_time : limits_.header_time);
  asio::async_read_until(socket_, in_, "\r\n\r\n",
                         [self = shared_from_this()](std::error_code ec, std::size_t n) {
                           if (self->closed_) return;
                           // The input buffer was limited to header_bytes in the constructor;
                           // reaching that limit without a blank line is reported as not_found.
                           if (ec == asio::error::not_found) {
                             self->refuse(plain(431, "Request Header Fields Too Large"));
                             return;
                           }
                           if (ec) {
                             self->close();
                             return;
                           }
                           self->on_head(n);
                         });
}

void HttpConnection::on_head(std::size_t bytes) {
  timer_.cancel();
  // The count includes the four bytes of the blank line, which are cut off: for 100 bytes the head
  // is the first 96. The buffer may hold more than that, and those body bytes stay for
  // read_body_more.
  std::string head(asio::buffers_begin(in_.data()),
                   asio::buffers_begin(in_.data()) + static_cast<std::ptrdiff_t>(bytes - 4));
  in_.consume(bytes);
  auto req = parse_request_head(head);
  if (!req) {
    refuse(plain(400, "Bad Request"));
    return;
  }
  keep_alive_ = req->keep_alive();
  const auto length = content_length(*req);
  // Bodies are measured by Content-Length alone, so a request with any transfer coding is refused
  // before its body could be misread.
  if (req->header("transfer-encoding")) {
    refuse(plain(411, "Length Required: send the body with a Content-Length"));
    return;
  }
  if (!length) {
    refuse(plain(400, "Bad Request: malformed Content-Length"));
    return;
  }
  // This stays set until the whole body was read. respond uses it to decide whether the connection
  // can serve another request.
  body_pending_ = *length > 0;
  body_left_ = *length;
  const auto expect = req->header("expect");
  expect_continue_ = expect && (*expect == "100-continue" || *expect == "100-Continue");
  handler_.on_request(shared_from_this(), std::move(*req));
}

void HttpConnection::read_body(std::uint64_t length, std::function<bool(std::string_view)> on_chunk,
                               std::function<void(bool)> done) {
  body_left_ = length;
  on_chunk_ = std::move(on_chunk);
  body_done_ = std::move(done);
  if (expect_continue_ && length > 0) {
    // The interim answer is sent once, and only when the body is really wanted. A handler that
    // answers without reading spares the client the upload.
    expect_continue_ = false;
    write_then("HTTP/1.1 100 Continue\r\n\r\n", [this] { read_body_more(); });
    return;
  }
  read_body_more();
}

void HttpConnection::read_body_more() {
  if (closed_) return;
  // Bytes that arrived with the head come first.
  while (body_left_ > 0 && in_.size() > 0) {
    // With 10 bytes left and 25 buffered, 10 are taken and 15 stay for the next request's head.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(body_left_, in_.size()));
    const std::string_view piece(static_cast<const char*>(in_.data().data()),
                                 std::min(n, in_.data().size()));
    const std::size_t taken = piece.size();
    const bool go_on = on_chunk_(piece);
    in_.consume(taken);
    body_left_ -= taken;
    // The receiver wants no more. body_pending_ stays set, so the answer that follows closes the
    // connection instead of reusing it.
    if (!go_on) {
      on_chunk_ = nullptr;
      std::exchange(body_done_, nullptr)(false);
      return;
    }
  }
  if (body_left_ == 0) {
    // With the body complete, the time the handler takes to answer is not limited here. A length
    // of zero also arrives at this point.
    timer_.cancel();
    body_pending_ = false;
    on_chunk_ = nullptr;
    std::exchange(body_done_, nullptr)(true);
    return;
  }
  // The deadline is renewed for every read, so it limits the silence between pieces and not the
  // whole upload.
  deadline(limits_.body_silence);
  // Reading no further than the body's end leaves the next request's bytes in the socket.
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(body_left_, piece_.size()));
  socket_.async_read_some(asio::buffer(piece_.data(), want),
                          [self = shared_from_this()](std::error_code ec, std::size_t n) {
                            if (self->closed_) return;
                            if (ec) {
                              self->close();
                              return;
                            }
                            self->body_left_ -= n;
                            if (!self->on_chunk_(std::string_view(self->piece_.data(), n))) {
                              self->on_chunk_ = nullptr;
                              std::exchange(self->body_done_, nullptr)(false);
                              return;
                            }
                            self->read_body_more();
                          });
}

void HttpConnection::write_then(std::string data, std::function<void()> next) {
  // The data must outlive the asynchronous write, so it is kept in a member. That allows one write
  // at a time; the next starts from the continuation or under the writing_ flag.
  out_ = std::move(data);
  asio::async_write(
      socket_, asio::buffer(out_),
      [self = shared_from_this(), next = std::move(next)](std::error_code ec, std::size_t) {
        if (self->closed_) return;
        if (ec) {
          self->close();
          return;
        }
        next();
      });
}

void HttpConnection::respond(HttpResponse res) {
  if (closed_ || stream_) return;
  // Unread body bytes would be taken for the next request's head, so such a connection is not
  // kept.
  const bool keep = keep_alive_ && !body_pending_;
  std::string data = response_head(res, res.body.size(), keep);
  data += res.body;
  write_then(std::move(data), [this, keep] { finish_after_write(keep); });
}

void HttpConnection::refuse(HttpResponse res) {
  if (closed_) return;
  keep_alive_ = false;
  respond(std::move(res));
}

void HttpConnection::finish_after_write(bool keep) {
  if (keep) {
    read_head();
    return;
  }
  linger();
}

void HttpConnection::linger() {
  // Closing with unread bytes would reset the connection and could destroy the answer before
  // the peer reads it; end the sending side and read what still comes, for a short while.
  std::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  deadline(kLingerTime);
  socket_.async_read_some(
      asio::buffer(piece_), [self = shared_from_this()](std::error_code ec, std::size_t) {
        if (self->closed_) return;
        if (ec) {
          self->close();
          return;
        }
        // One more read waits for the peer to finish; whatever it brings, the connection then
        // closes, or the deadline closes it earlier.
        self->socket_.async_read_some(asio::buffer(self->piece_),
                                      [self](std::error_code, std::size_t) { self->close(); });
      });
}

void HttpConnection::open_event_stream(HttpResponse head, std::shared_ptr<EventStream> stream,
                                       std::function<void()> on_end) {
  if (closed_) {
    // The caller is told of the end even if the client left before the stream began, so its
    // cleanup still happens.
    if (on_end) on_end();
    return;
  }
  timer_.cancel();
  stream_ = std::move(stream);
  on_stream_end_ = std::move(on_end);
  writing_ = true;
  write_then(chunked_head(head), [this] {
    writing_ = false;
    watch_for_hang_up();
    schedule_keep_alive();
    // The callback is installed after the head was written, and blocks queued before then trigger
    // it at once. It may run on any pushing thread, so it goes through the gate, and its weak
    // reference keeps stream and connection from owning each other.
    stream_->on_ready([w = weak_from_this(), gate = gate_] {
      gate->post([w] {
        if (auto c = w.lock()) c->pump();
      });
    });
  });
}

void HttpConnection::watch_for_hang_up() {
  // The client has nothing more to say on an event stream. Reading goes on, with the bytes
  // discarded, because a failed read is how a hang-up is noticed.
  socket_.async_read_some(asio::buffer(piece_),
                          [self = shared_from_this()](std::error_code ec, std::size_t) {
                            if (self->closed_) return;
                            if (ec) {
                              self->close();
                              return;
                            }
                            self->watch_for_hang_up();
                          });
}

void HttpConnection::schedule_keep_alive() {
  keep_alive_timer_.expires_after(limits_.keep_alive_interval);
  keep_alive_timer_.async_wait([w = weak_from_this()](std::error_code ec) {
    auto c = w.lock();
    if (ec || !c || c->closed_) return;
    // A write already under way shows the client that the stream lives, so this round is skipped.
    if (!c->writing_) {
      c->writing_ = true;
      // A line starting with a colon is a comment in Server-Sent Events, which pages do not see.
      c->write_then(chunk(": keep-alive\n\n"), [c] {
        c->writing_ = false;
        // Blocks that arrived during the write found writing_ set and were left in the queue, so
        // they are fetched now.
        c->pump();
      });
    }
    c->schedule_keep_alive();
  });
}

void HttpConnection::pump() {
  // Two writes must not overlap, as they share one buffer. A call turned away here is made up for
  // when the running write completes.
  if (closed_ || writing_ || !stream_ || stream_ended_) return;
  std::string blocks = stream_->take_all();
  if (blocks.empty()) {
    // Empty but open means an earlier call already took the blocks.
    if (!stream_->closed()) return;
    stream_ended_ = true;
    writing_ = true;
    // An empty chunk ends a chunked body. writing_ stays set from here on, so no keep-alive can
    // follow it.
    write_then(chunk(""), [this] { linger(); });
    return;
  }
  writing_ = true;
  // Everything queued so far goes out as one chunk; the call after it picks up what came
  // meanwhile.
  write_then(chunk(blocks), [this] {
    writing_ = false;
    pump();
  });
}

}  // namespace kovra::shell
