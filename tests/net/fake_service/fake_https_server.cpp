// An HTTPS server on loopback for the network tests, so the clients' TLS and host rules run as in
// production.
#include "fake_https_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace kovra::testing {

// Two loopback servers, each running on a thread of its own and using a port the system picks. The
// HTTPS one gets its certificate and key from pki_, made for the given hosts; a failure there
// shows only when start() returns false. Its port is known after start(), so the connect_to
// strings are of use only from then on. The proxy listens from its constructor and keeps the first
// line of each request it receives, under a mutex shared with the reader.
FakeHttpsServer::FakeHttpsServer(const std::vector<std::string>& hosts)
    : hosts_(hosts), pki_(hosts) {
  server_ = std::make_unique<httplib::SSLServer>(pki_.cert_file().c_str(), pki_.key_file().c_str());
}

FakeHttpsServer::~FakeHttpsServer() {
  // Stopping comes first because the thread sits in listen_after_bind until then, and the join
  // would not return. Without a started thread there is nothing to join.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

bool FakeHttpsServer::start() {
  if (!pki_.ok() || !server_->is_valid()) return false;
  // Binding happens before the thread starts, so port_ is set for every caller once start()
  // returns. The loop below then waits at most 200 times 5 ms, one second, for the server to run.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 200 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return server_->is_running();
}

std::vector<std::string> FakeHttpsServer::connect_to() const {
  std::vector<std::string> out;
  for (const auto& h : hosts_) out.push_back(h + ":443:127.0.0.1:" + std::to_string(port_));
  return out;
}

std::string FakeHttpsServer::connect_to_env() const {
  std::string out;
  for (const auto& m : connect_to()) out += (out.empty() ? "" : ",") + m;
  return out;
}

RecordingProxy::RecordingProxy() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listen_fd_, 8);
  // Port 0 let the kernel choose, so the real number has to be read back from the socket.
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RecordingProxy::~RecordingProxy() {
  // serve() looks at stop_ between connections and polls for 50 ms at a time, so an idle proxy
  // ends quickly. The socket is closed only after the join, while no thread can still be using it.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
}

std::vector<std::string> RecordingProxy::request_lines() {
  std::lock_guard lock(mu_);
  return lines_;
}

void RecordingProxy::serve() {
  for (int accepted = 0; accepted < 16 && !stop_;) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++accepted;
    std::string got;
    char buf[1024];
    // The headers may arrive in pieces, so reading goes on until the blank line. Forty tries of at
    // most 50 ms each limit a silent client to about two seconds.
    for (int i = 0; i < 40 && got.find("\r\n\r\n") == std::string::npos; ++i) {
      pollfd q{fd, POLLIN, 0};
      if (::poll(&q, 1, 50) <= 0) continue;
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    {
      std::lock_guard lock(mu_);
      lines_.push_back(got.substr(0, got.find("\r\n")));
    }
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nproxied";
    const char refuse[] =
        "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // A tunnel request is recorded but refused with 403, so no tunnelled traffic passes; a plain
    // request gets 200 with the body "proxied".
    const bool tunnel = got.rfind("CONNECT ", 0) == 0;
    const char* r = tunnel ? refuse : reply;
    (void)::send(fd, r, std::char_traits<char>::length(r), MSG_NOSIGNAL);
    ::close(fd);
  }
}

}  // namespace kovra::testing
