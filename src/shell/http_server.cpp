// The loopback HTTP server: the page's assets, its IPC bridge, event streams and uploads.
#include "shell/http_server.hpp"

#include <asio/post.hpp>

#include "app/logging.hpp"
#include "shell/content_coding.hpp"
#include "shell/csp.hpp"
#include "shell/permissions.hpp"
#include "shell/upload_store.hpp"

namespace kovra::shell {
namespace fs = std::filesystem;

namespace {

// Add-on commands may wait (a listener for a stream still connecting, a native dialog); they
// get threads of their own so the I/O thread never waits.
constexpr std::size_t kWorkThreads = 16;

// Where the build puts the files whose names carry a hash of their content.
constexpr std::string_view kContentNamedFolder = "/assets/";

// A JSON answer; an ordered value keeps its members in their order.
HttpResponse answer(bool success, const CommandValue& v) {
  return HttpResponse{success ? 200 : 400, "application/json", v.dump(), {}};
}

HttpResponse too_large(std::uint64_t limit) {
  return plain(413, "Payload Too Large: at most " + std::to_string(limit) + " bytes here");
}

PluginOutcome call_plugin(PluginHost& plugins, const std::string& name, const CallBody& body) {
  try {
    return plugins.call(name, body);
  } catch (const std::exception& e) {
    return {false, nlohmann::json("invalid args for command " + name + ": " + e.what())};
  }
}

}  // namespace

LoopbackServer::LoopbackServer(ServerParts parts)
    : parts_(std::move(parts)),
      gate_(std::make_shared<IoGate>(io_)),
      work_(kWorkThreads),
      acceptor_(io_),
      accept_retry_(io_) {}

LoopbackServer::~LoopbackServer() {
  stop();
  work_.join();
  gate_->close();
  auto live = std::move(live_);
  live_.clear();
  for (auto& [raw, conn] : live) conn->close();
  std::error_code ignored;
  acceptor_.close(ignored);
}

bool LoopbackServer::bind(int port) {
  std::error_code ec;
  const asio::ip::tcp::endpoint at(asio::ip::make_address_v4("127.0.0.1"),
                                   static_cast<unsigned short>(port));
  acceptor_.open(at.protocol(), ec);
  if (ec) return false;
  // Address reuse lets a restart take the port at once (no port sharing with others).
  acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  acceptor_.bind(at, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    acceptor_.close(ec);
    return false;
  }
  return true;
}

void LoopbackServer::run() {
  asio::post(io_, [this] { accept(); });
  io_.run();
}

void LoopbackServer::stop() {
  parts_.events.shutdown();
  io_.stop();
}

void LoopbackServer::accept() {
  acceptor_.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
    if (!acceptor_.is_open() || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors, for instance: try again shortly instead of spinning.
      accept_retry_.expires_after(std::chrono::milliseconds(50));
      accept_retry_.async_wait([this](std::error_code e) {
        if (!e) accept();
      });
      return;
    }
    RequestHandler& handler = *this;
    auto conn = std::make_shared<HttpConnection>(std::move(socket), handler, gate_, parts_.limits);
    live_.emplace(conn.get(), conn);
    conn->start();
    accept();
  });
}

void LoopbackServer::on_closed(HttpConnection* conn) { live_.erase(conn); }

bool LoopbackServer::guarded(HttpConnection& conn, const HttpRequest& req) {
  if (!parts_.access.origin_ok(req.header("origin"))) {
    conn.refuse(plain(403, "Forbidden: foreign Origin"));
    return false;
  }
  if (!parts_.access.cookie_ok(req.header("cookie").value_or(""))) {
    conn.refuse(
        plain(403, "Forbidden: this address needs the access code printed when Kovra started"));
    return false;
  }
  conn.trust();
  return true;
}

void LoopbackServer::on_request(const std::shared_ptr<HttpConnection>& conn, HttpRequest req) {
  // Every request must be addressed to our own host (no DNS rebinding). All access checks
  // use the head alone: no body is read before they pass.
  if (!parts_.access.host_ok(req.header("host").value_or(""))) {
    conn->refuse(plain(403, "Forbidden: unexpected Host"));
    return;
  }
  const std::uint64_t length = content_length(req).value_or(0);
  constexpr std::string_view kIpc = "/ipc/";
  if (req.method == "POST" && req.path.rfind(kIpc, 0) == 0) {
    if (!guarded(*conn, req)) return;
    if (length > parts_.limits.command_body_bytes) {
      conn->refuse(too_large(parts_.limits.command_body_bytes));
      return;
    }
    auto body = std::make_shared<std::string>();
    body->reserve(static_cast<std::size_t>(length));
    conn->read_body(
        length,
        [body](std::string_view piece) {
          body->append(piece);
          return true;
        },
        [this, weak = std::weak_ptr(conn), name = req.path.substr(kIpc.size()), body](bool ok) {
          auto c = weak.lock();
          if (ok && c) command(c, name, std::move(*body));
        });
    return;
  }
  if (req.method == "POST" && req.path == "/upload") {
    upload(conn, req);
    return;
  }
  if (req.method != "GET") {
    conn->refuse(plain(404, "Not Found"));
    return;
  }
  if (length > 0) {
    conn->refuse(plain(400, "Bad Request: a GET request carries no body"));
    return;
  }
  if (req.path == "/events")
    events(conn, req);
  else
    page(conn, req);
}

void LoopbackServer::command(const std::shared_ptr<HttpConnection>& conn, const std::string& name,
                             std::string text) {
  auto parsed = CallBody::parse(text);
  text = std::string();
  if (auto* why = std::get_if<std::string>(&parsed)) {
    conn->respond(answer(false, "invalid args for command `" + name + "`: " + *why));
    return;
  }
  CallBody body = std::move(std::get<CallBody>(parsed));
  if (name.rfind("plugin:", 0) == 0) {
    if (auto refusal = check_plugin_permission(name, CallOrigin{"main", true})) {
      conn->respond(answer(false, *refusal));
      return;
    }
    asio::post(work_, [this, name, body = std::move(body), reply = conn->replier()] {
      auto out = call_plugin(parts_.plugins, name, body);
      HttpResponse res = answer(out.ok, std::move(out.value));
      if (!out.ok) log_target(kLogShell)->debug("[KOVRA] {} refused: {}", name, res.body);
      reply(std::move(res));
    });
    return;
  }
  const bool handled = parts_.dispatcher.invoke(
      name, std::move(body), [reply = conn->replier()](CommandOutcome out) {
        reply(answer(out.kind == CommandOutcome::Kind::Success, std::move(out.value)));
      });
  if (!handled) conn->respond(answer(false, "Command " + name + " not found"));
}

void LoopbackServer::events(const std::shared_ptr<HttpConnection>& conn, const HttpRequest& req) {
  if (!guarded(*conn, req)) return;
  const std::string id = req.param("stream");
  if (!is_valid_stream_id(id)) {
    conn->respond(plain(400, "Bad Request: stream must be 1 to 64 of [A-Za-z0-9_-]"));
    return;
  }
  // The opening block goes first: a listener may be waiting for this stream already.
  nlohmann::json opening = nlohmann::json::object();
  if (parts_.engine_ready && parts_.engine_ready()) opening["engineReady"] = true;
  auto stream = parts_.events.open_stream(id, sse_block("kovra-stream-open", opening));
  HttpResponse head{200, "text/event-stream", {}, {{"Cache-Control", "no-cache"}}};
  conn->open_event_stream(std::move(head), stream,
                          [this, stream] { parts_.events.close_stream(stream); });
}

void LoopbackServer::upload(const std::shared_ptr<HttpConnection>& conn, const HttpRequest& req) {
  if (!guarded(*conn, req)) return;
  const std::uint64_t length = content_length(req).value_or(0);
  if (length > parts_.limits.upload_body_bytes) {
    conn->refuse(too_large(parts_.limits.upload_body_bytes));
    return;
  }
  const fs::path dir = parts_.upload_dir();
  if (dir.empty()) {
    conn->refuse(answer(false, "the workspace is not ready yet"));
    return;
  }
  auto created = UploadFile::create(dir, req.param("name"));
  if (!created) {
    conn->refuse(answer(false, app_error_to_json(created.error())));
    return;
  }
  // The body goes to the file as it arrives; any failure removes the file and its folder.
  auto file = std::make_shared<std::optional<UploadFile>>(std::move(*created));
  auto failure = std::make_shared<std::optional<AppError>>();
  conn->read_body(
      length,
      [file, failure](std::string_view piece) {
        auto written = (**file).write(piece);
        if (!written) *failure = written.error();
        return written.has_value();
      },
      [weak = std::weak_ptr(conn), file, failure](bool ok) {
        auto c = weak.lock();
        if (!ok || !c) {
          file->reset();
          if (c && *failure) c->refuse(answer(false, app_error_to_json(**failure)));
          return;
        }
        auto stored = (**file).commit();
        file->reset();
        if (!stored)
          c->respond(answer(false, app_error_to_json(stored.error())));
        else
          c->respond(answer(true, nlohmann::json{{"path", stored->string()}}));
      });
}

void LoopbackServer::page(const std::shared_ptr<HttpConnection>& conn, const HttpRequest& req) {
  auto& access = parts_.access;
  const std::string code_key(kCodeParameter);
  if (req.has_param(code_key) && (req.path == "/" || req.path.empty())) {
    if (!access.exchange_code(req.param(code_key))) {
      conn->respond(plain(403, "Forbidden: this access code is not valid (it works once)"));
      return;
    }
    conn->trust();
    conn->respond(HttpResponse{302,
                               "text/plain; charset=utf-8",
                               {},
                               {{"Location", "/"}, {"Set-Cookie", access.session_cookie()}}});
    return;
  }
  if (!access.origin_ok(req.header("origin")) ||
      !access.cookie_ok(req.header("cookie").value_or(""))) {
    conn->respond(
        plain(403, "Forbidden: open the address with the access code that Kovra printed at start"));
    return;
  }
  conn->trust();
  // Pages are decompressed and given a nonce: off the I/O thread.
  const bool brotli = accepts_coding(req.header("accept-encoding"), "br");
  asio::post(work_, [this, path = req.path, brotli, reply = conn->replier()] {
    auto served = parts_.assets.serve(path, fresh_nonce, brotli);
    if (!served) {
      reply(plain(404, "Not Found"));
      return;
    }
    HttpResponse res{200, std::move(served->content_type), std::move(served->body), {}};
    res.headers.emplace_back("Access-Control-Allow-Origin",
                             "http://127.0.0.1:" + std::to_string(parts_.access.port()));
    if (served->policy) res.headers.emplace_back("Content-Security-Policy", *served->policy);
    if (served->content_encoding)
      res.headers.emplace_back("Content-Encoding", *served->content_encoding);
    if (served->varies_by_encoding) res.headers.emplace_back("Vary", "Accept-Encoding");
    // The built files are named by their content, so a kept web-view profile reuses them (and
    // the scripts' compiled code) at the next start without asking again. A page is asked for
    // each time: it carries a fresh nonce.
    if (served->key.starts_with(kContentNamedFolder))
      res.headers.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
    reply(std::move(res));
  });
}

}  // namespace kovra::shell
