#include "shell/http_server.hpp"

#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "app/logging.hpp"
#include "shell/csp.hpp"
#include "shell/permissions.hpp"

namespace kovra::shell {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHttpThreads = 64;
constexpr std::size_t kMaxBody = std::size_t{1} << 30;

// Sends the body as it is. A body of known length passes the library by, which would otherwise
// compress text and JSON on the fly at its highest quality: seconds for a megabyte-sized chunk.
void send_body(httplib::Response& res, std::string body, const std::string& content_type) {
  auto data = std::make_shared<const std::string>(std::move(body));
  res.set_content_provider(
      data->size(), content_type,
      [data](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(data->data() + offset, std::min(length, data->size() - offset));
      },
      [data](bool) {});
}

void refuse(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  send_body(res, text, "text/plain; charset=utf-8");
}

// The JSON text of an answer; a value the writer cannot write becomes the writer's error
// text as a JSON string.
std::string answer_text(const nlohmann::json& v) {
  try {
    return v.dump();
  } catch (const nlohmann::json::exception& e) {
    return nlohmann::json(std::string(e.what()))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

void answer(httplib::Response& res, bool success, const nlohmann::json& v) {
  res.status = success ? 200 : 400;
  send_body(res, answer_text(v), "application/json");
}

std::optional<std::string> header(const httplib::Request& req, const char* name) {
  if (!req.has_header(name)) return std::nullopt;
  return req.get_header_value(name);
}

std::string sanitized_name(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f || c == ':') ? '_' : c;
  }
  while (!out.empty() && out.front() == '.') out.erase(out.begin());
  if (out.size() > 120) out.erase(0, out.size() - 120);
  return out.empty() ? "upload" : out;
}

}  // namespace

Result<fs::path> store_upload(const fs::path& dir, std::string_view name, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return AppError::io_error(ec);
  ::chmod(dir.c_str(), 0700);
  const fs::path target = fs::absolute(dir / (random_hex(8) + "-" + sanitized_name(name)), ec);
  if (ec) return AppError::io_error(ec);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return AppError::io_error(std::error_code(errno, std::system_category()));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(target.c_str());
      return AppError::io_error(std::error_code(err, std::system_category()));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(target.c_str());
    return AppError::io_error(std::error_code(err, std::system_category()));
  }
  return target;
}

LoopbackServer::LoopbackServer(ServerParts parts)
    : parts_(std::move(parts)), server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kHttpThreads); };
  server_->set_payload_max_length(kMaxBody);
  server_->set_keep_alive_max_count(1000);
  // Small answers leave at once instead of waiting for the peer's acknowledgement.
  server_->set_tcp_nodelay(true);
  // Address reuse lets a restart take the port at once; port sharing (the library's default)
  // would let a second process listen on our port beside us.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  routes();
}

LoopbackServer::~LoopbackServer() { stop(); }

bool LoopbackServer::bind(int port) { return server_->bind_to_port("127.0.0.1", port); }

void LoopbackServer::run() { server_->listen_after_bind(); }

void LoopbackServer::stop() {
  parts_.events.shutdown();
  if (server_) server_->stop();
}

void LoopbackServer::routes() {
  auto& access = parts_.access;

  // Every request must be addressed to our own host (no DNS rebinding).
  server_->set_pre_routing_handler([&access](const httplib::Request& req, httplib::Response& res) {
    if (!access.host_ok(req.get_header_value("Host"))) {
      refuse(res, 403, "Forbidden: unexpected Host");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // Requests that act on the back end: our origin and the session cookie.
  auto guarded = [&access](const httplib::Request& req, httplib::Response& res) {
    if (!access.origin_ok(header(req, "Origin"))) {
      refuse(res, 403, "Forbidden: foreign Origin");
      return false;
    }
    if (!access.cookie_ok(req.get_header_value("Cookie"))) {
      refuse(res, 403, "Forbidden: this address needs the access code printed when Kovra started");
      return false;
    }
    return true;
  };

  server_->Post(R"(/ipc/(.+))", [this, guarded](const httplib::Request& req,
                                                httplib::Response& res) {
    if (!guarded(req, res)) return;
    const std::string name = req.matches[1];
    CallBody body = CallBody::from_http(req.body);
    if (name.rfind("plugin:", 0) == 0) {
      if (auto refusal = check_plugin_permission(name, CallOrigin{"main", true})) {
        answer(res, false, *refusal);
        return;
      }
      const auto out = parts_.plugins.call(name, body);
      if (!out.ok) log_target(kLogShell)->debug("[KOVRA] {} refused: {}", name, out.value.dump());
      answer(res, out.ok, out.value);
      return;
    }
    auto promise = std::make_shared<std::promise<CommandOutcome>>();
    auto future = promise->get_future();
    const bool handled = parts_.dispatcher.invoke(
        name, std::move(body), [promise](CommandOutcome o) { promise->set_value(std::move(o)); });
    if (!handled) {
      answer(res, false, "Command " + name + " not found");
      return;
    }
    const CommandOutcome out = future.get();
    answer(res, out.kind == CommandOutcome::Kind::Success, out.value);
  });

  server_->Get("/events", [this, guarded](const httplib::Request& req, httplib::Response& res) {
    if (!guarded(req, res)) return;
    const std::string id = req.get_param_value("stream");
    if (!is_valid_stream_id(id)) {
      refuse(res, 400, "Bad Request: stream must be 1 to 64 of [A-Za-z0-9_-]");
      return;
    }
    // The opening block goes first: a listener may be waiting for this stream already.
    auto stream =
        parts_.events.open_stream(id, sse_block("kovra-stream-open", nlohmann::json::object()));
    res.set_header("Cache-Control", "no-cache");
    res.set_chunked_content_provider(
        "text/event-stream",
        [stream](std::size_t, httplib::DataSink& sink) {
          using namespace std::chrono_literals;
          auto block = stream->next(15s);
          if (stream->closed()) return false;
          const std::string text = block ? *block : std::string(": keep-alive\n\n");
          return sink.write(text.data(), text.size());
        },
        [this, stream](bool) { parts_.events.close_stream(stream); });
  });

  server_->Post("/upload", [this, guarded](const httplib::Request& req, httplib::Response& res) {
    if (!guarded(req, res)) return;
    const fs::path dir = parts_.upload_dir();
    if (dir.empty()) {
      answer(res, false, "the workspace is not ready yet");
      return;
    }
    auto stored = store_upload(dir, req.get_param_value("name"), req.body);
    if (!stored) {
      answer(res, false, app_error_to_json(stored.error()));
      return;
    }
    answer(res, true, nlohmann::json{{"path", stored->string()}});
  });

  server_->Get(R"(/.*)", [this, &access](const httplib::Request& req, httplib::Response& res) {
    if (req.has_param(std::string(kCodeParameter).c_str()) &&
        (req.path == "/" || req.path.empty())) {
      if (!access.exchange_code(req.get_param_value(std::string(kCodeParameter).c_str()))) {
        refuse(res, 403, "Forbidden: this access code is not valid (it works once)");
        return;
      }
      res.set_header("Set-Cookie", access.session_cookie());
      res.set_redirect("/");
      return;
    }
    if (!access.origin_ok(header(req, "Origin")) ||
        !access.cookie_ok(req.get_header_value("Cookie"))) {
      refuse(res, 403,
             "Forbidden: open the address with the access code that Kovra printed at start");
      return;
    }
    auto served = parts_.assets.serve(req.path, fresh_nonce);
    if (!served) {
      refuse(res, 404, "Not Found");
      return;
    }
    res.set_header("Access-Control-Allow-Origin",
                   "http://127.0.0.1:" + std::to_string(access.port()));
    if (served->policy) res.set_header("Content-Security-Policy", *served->policy);
    send_body(res, std::move(served->body), served->content_type);
  });
}

}  // namespace kovra::shell
