// One running instance per user and workspace: a second launch hands its arguments to the running
// one.
#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "kovra/json_depth.hpp"
#include "platform/known_folders.hpp"

namespace kovra::platform {
namespace fs = std::filesystem;

namespace {

// Tested before each read, so a line that ends inside the piece crossing this size is still taken;
// the excess stays below one read buffer.
constexpr std::size_t kMaxHandOver = 1 << 20;

bool fill_address(const fs::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string s = path.string();
  // The closing NUL must fit too, so a path as long as sun_path is refused rather than cut: with
  // Linux's 108 bytes, 107 characters pass and 108 do not.
  if (s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // A send may take only part of the data, and the loop goes on with the rest. MSG_NOSIGNAL
    // turns a closed peer into an error return instead of a SIGPIPE, which by default ends the
    // process.
    const auto n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads up to a line feed, waiting at most `timeout_ms` for each piece.
std::optional<std::string> read_line(int fd, int timeout_ms) {
  std::string out;
  char buf[4096];
  while (out.size() < kMaxHandOver) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, timeout_ms);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    const auto n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    out.append(buf, static_cast<std::size_t>(n));
    if (auto nl = out.find('\n'); nl != std::string::npos) return out.substr(0, nl);
  }
  return std::nullopt;
}

// The kernel supplies the peer's user id, so it does not rest on anything the peer sends. Both
// ends check it before they exchange data.
bool peer_is_same_user(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

bool hand_over(const fs::path& socket_path, const HandOver& mine) {
  sockaddr_un addr{};
  if (!fill_address(socket_path, addr)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok =
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && peer_is_same_user(fd);
  if (ok) {
    const nlohmann::json msg = {{"argv", mine.argv}, {"cwd", mine.cwd}};
    // Line feeds inside strings are escaped by dump, so the one added here is the only raw one and
    // ends the message for read_line. Invalid UTF-8, which arguments and paths may hold, is
    // replaced instead of making dump throw.
    ok = write_all(fd, msg.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  }
  // The running instance answers once its callback has returned.
  if (ok) ok = read_line(fd, 30000).has_value();
  ::close(fd);
  return ok;
}

}  // namespace

std::string instance_name(const std::string& app_id, const fs::path& workspace) {
  std::error_code ec;
  // Links and dot segments are resolved as far as the path exists, so that different spellings of
  // one folder lead to the same lock and socket.
  fs::path canonical = fs::weakly_canonical(workspace, ec);
  if (ec) canonical = workspace;
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const unsigned char c : canonical.string()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return app_id + "-" + hex;
}

std::unique_ptr<SingleInstance> SingleInstance::acquire(const std::string& app_id,
                                                        const fs::path& workspace,
                                                        const HandOver& mine, Role& role) {
  role = Role::First;
  std::unique_ptr<SingleInstance> self(new SingleInstance());
  const fs::path dir = runtime_dir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  ::chmod(dir.c_str(), 0700);
  const std::string stem = instance_name(app_id, workspace);
  self->lock_path_ = dir / (stem + ".lock");
  self->socket_path_ = dir / (stem + ".sock");

  self->lock_fd_ = ::open(self->lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // The lock decides who is first, not the socket file: the kernel drops it when its holder ends,
  // even after a crash, while a socket file would stay behind.
  if (self->lock_fd_ >= 0 && ::flock(self->lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    if (hand_over(self->socket_path_, mine)) {
      role = Role::HandedOver;
      return nullptr;
    }
    // Lock taken but nobody answers: start as an ordinary instance without the socket.
    ::close(self->lock_fd_);
    // With both descriptors at -1, serve does nothing and the destructor leaves the lock holder's
    // socket file alone.
    self->lock_fd_ = -1;
    return self;
  }

  ::unlink(self->socket_path_.c_str());
  sockaddr_un addr{};
  if (!fill_address(self->socket_path_, addr)) return self;
  self->listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (self->listen_fd_ < 0) return self;
  // bind refuses a path that exists, hence the unlink above for a socket left by a crash. From
  // listen on, launches can connect and queue even before serve is called.
  if (::bind(self->listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(self->listen_fd_, 8) != 0) {
    ::close(self->listen_fd_);
    self->listen_fd_ = -1;
    return self;
  }
  ::chmod(self->socket_path_.c_str(), 0600);
  return self;
}

void SingleInstance::serve(std::function<void(const HandOver&)> on_second) {
  if (listen_fd_ < 0 || thread_.joinable()) return;
  if (::pipe2(stop_pipe_, O_CLOEXEC) != 0) return;
  // Set before the thread starts, because accept_loop reads it without a lock.
  on_second_ = std::move(on_second);
  thread_ = std::thread([this] { accept_loop(); });
}

void SingleInstance::accept_loop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    const int r = ::poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    // The stop pipe is looked at before the listener, so a shutdown wins over launches still
    // waiting in the queue.
    if (r < 0 || (fds[1].revents & POLLIN) != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (peer_is_same_user(fd)) {
      if (auto line = read_line(fd, 5000)) {
        auto msg = compute::parse_bounded_json_or_discarded(*line);
        if (msg.is_object() && msg.contains("argv") && msg["argv"].is_array()) {
          HandOver h;
          for (const auto& a : msg["argv"])
            if (a.is_string()) h.argv.push_back(a.get<std::string>());
          if (auto c = msg.find("cwd"); c != msg.end() && c->is_string())
            h.cwd = c->get<std::string>();
          on_second_(h);
          // Sent only after the callback has returned: this line is what ends the wait in
          // hand_over. Its result is ignored, as the launch may have given up by then.
          write_all(fd, "ok\n");
        }
      }
    }
    ::close(fd);
  }
}

SingleInstance::~SingleInstance() {
  // The byte wakes the poll in accept_loop, which has no timeout. The join then waits for a
  // callback still running, so the object must not be destroyed from within on_second.
  if (stop_pipe_[1] >= 0) {
    [[maybe_unused]] auto n = ::write(stop_pipe_[1], "x", 1);
  }
  if (thread_.joinable()) thread_.join();
  for (int fd : stop_pipe_)
    if (fd >= 0) ::close(fd);
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
  }
  // Released last: were the lock free before the socket file is removed, a new launch could bind
  // its own socket and the unlink above would delete it.
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

}  // namespace kovra::platform
