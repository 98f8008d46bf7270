// The engine child process at the operating-system level: the verified executable it runs from,
// spawning with pipes, and reaping.
#include "engine_link/engine_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <kovra/files.hpp>
#include <mutex>
#include <optional>
#include <vector>

#include "backend_support/file_util.hpp"
#include "backend_support/text_util.hpp"
#include "crypto/sha256.hpp"

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

namespace kovra::sidecar {

namespace fs = std::filesystem;

namespace {

std::error_code errno_code() { return std::error_code(errno, std::generic_category()); }

UniqueFd make_memfd() {
  int fd = ::memfd_create("kovra-analyzer", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
  if (fd < 0 && errno == EINVAL)
    fd = ::memfd_create("kovra-analyzer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  return UniqueFd(fd);
}

// The last sealed copy made, by the identity of the file it was made from. A start checks the
// engine file more than once (the self-check, the choice of program, the launch); the file is
// read and hashed once, and later checks of the unchanged file are handed the same sealed bytes.
struct SealedCopy {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  VerifiedExecutable exe;
};

std::mutex g_sealed_mutex;
std::optional<SealedCopy> g_sealed;

bool same_file(const SealedCopy& c, const struct stat& st) {
  return c.dev == st.st_dev && c.ino == st.st_ino && c.size == st.st_size &&
         c.modified.tv_sec == st.st_mtim.tv_sec && c.modified.tv_nsec == st.st_mtim.tv_nsec &&
         c.changed.tv_sec == st.st_ctim.tv_sec && c.changed.tv_nsec == st.st_ctim.tv_nsec;
}

std::optional<VerifiedExecutable> sealed_copy_of(const struct stat& st) {
  std::lock_guard lock(g_sealed_mutex);
  if (!g_sealed || !same_file(*g_sealed, st)) return std::nullopt;
  const VerifiedExecutable& held = g_sealed->exe;
  UniqueFd fd(::fcntl(held.fd.get(), F_DUPFD_CLOEXEC, 0));
  if (!fd) return std::nullopt;
  return VerifiedExecutable{std::move(fd), held.sha256, held.script, held.size, held.modified_unix};
}

void keep_sealed_copy(const struct stat& st, const VerifiedExecutable& exe) {
  UniqueFd fd(::fcntl(exe.fd.get(), F_DUPFD_CLOEXEC, 0));
  if (!fd) return;
  std::lock_guard lock(g_sealed_mutex);
  g_sealed = SealedCopy{
      st.st_dev,
      st.st_ino,
      st.st_size,
      st.st_mtim,
      st.st_ctim,
      VerifiedExecutable{std::move(fd), exe.sha256, exe.script, exe.size, exe.modified_unix}};
}

}  // namespace

Result<std::optional<VerifiedExecutable>> open_verified_executable(const fs::path& path) {
  UniqueFd src;
  struct stat st {};
  if (auto ec = open_regular_file(path, src, st)) {
    // A symbolic link, or anything but a regular file, is no engine.
    if (*ec == std::errc::too_many_symbolic_link_levels || files::names_no_regular_file(*ec))
      return std::optional<VerifiedExecutable>();
    return io_error(*ec);
  }
  if (auto held = sealed_copy_of(st)) return std::optional<VerifiedExecutable>(std::move(*held));

  UniqueFd copy = make_memfd();
  crypto::Sha256 hash;
  std::vector<char> buf(65536);
  bool first = true;
  VerifiedExecutable out;
  out.size = static_cast<std::uint64_t>(st.st_size);
  out.modified_unix = st.st_mtim.tv_sec < 0 ? 0 : static_cast<std::uint64_t>(st.st_mtim.tv_sec);
  while (true) {
    ssize_t n = ::read(src.get(), buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return io_error(errno_code());
    }
    if (n == 0) break;
    if (first) {
      out.script = n >= 2 && buf[0] == '#' && buf[1] == '!';
      first = false;
    }
    std::string_view chunk(buf.data(), static_cast<std::size_t>(n));
    hash.update(chunk);
    if (copy) {
      if (auto w = sidecar::write_all(copy.get(), chunk)) return io_error(*w);
    }
  }
  out.sha256 = crypto::to_hex(hash.finish());
  if (copy) {
    if (::fcntl(copy.get(), F_ADD_SEALS,
                F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
      return io_error(errno_code());
    out.fd = std::move(copy);
    keep_sealed_copy(st, out);
  } else {
    // Without memory files the opened file itself is run; it is the same inode that was hashed.
    out.fd = std::move(src);
  }
  return std::optional<VerifiedExecutable>(std::move(out));
}

EngineChild::EngineChild(EngineChild&& o) noexcept : pid_(o.pid_), reaped_(o.reaped_) {
  o.pid_ = -1;
  o.reaped_ = true;
}

EngineChild::~EngineChild() {
  if (pid_ > 0 && !reaped_) {
    kill();
    wait();
  }
}

void EngineChild::kill() {
  if (pid_ > 0 && !reaped_) (void)::kill(pid_, SIGKILL);
}

void EngineChild::wait() {
  if (pid_ <= 0 || reaped_) return;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) break;
  }
  reaped_ = true;
}

Result<SpawnedEngine> spawn_engine(const VerifiedExecutable& exe, const std::string& display_path,
                                   const std::vector<std::pair<std::string, std::string>>& env) {
  // A write to an engine that has gone must fail as an error, not end the back end.
  static const bool sigpipe_ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)sigpipe_ignored;
  int in[2], out[2], err[2], report[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return io_error(errno_code());
  UniqueFd in_r(in[0]), in_w(in[1]);
  if (::pipe2(out, O_CLOEXEC) != 0) return io_error(errno_code());
  UniqueFd out_r(out[0]), out_w(out[1]);
  if (::pipe2(err, O_CLOEXEC) != 0) return io_error(errno_code());
  UniqueFd err_r(err[0]), err_w(err[1]);
  if (::pipe2(report, O_CLOEXEC) != 0) return io_error(errno_code());
  UniqueFd report_r(report[0]), report_w(report[1]);

  // Everything the child needs is prepared before fork: after it only system calls are made.
  std::vector<std::string> env_text;
  env_text.reserve(env.size());
  for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string argv0 = display_path;
  char* argv[] = {argv0.data(), nullptr};
  const int exec_fd = exe.fd.get();
  const bool script = exe.script;

  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  pid_t pid = ::fork();
  if (pid == 0) {
    for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
    if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) {
      int e = errno;
      (void)!::write(report[1], &e, sizeof e);
      ::_exit(127);
    }
#ifdef SYS_close_range
    // Nothing the back end holds open leaks into the engine.
    ::syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
#endif
    // An interpreter reopens a script through /dev/fd, so that descriptor must survive exec.
    if (script) ::fcntl(exec_fd, F_SETFD, 0);
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    ::syscall(SYS_execveat, exec_fd, "", argv, envp.data(), AT_EMPTY_PATH);
    int e = errno;
    (void)!::write(report[1], &e, sizeof e);
    ::_exit(127);
  }
  int fork_errno = errno;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (pid < 0)
    return internal_error("无法启动 sidecar 进程 " + display_path + ": " +
                          std::strerror(fork_errno));
  EngineChild child(pid);
  report_w.reset();
  int child_errno = 0;
  ssize_t n;
  do {
    n = ::read(report_r.get(), &child_errno, sizeof child_errno);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    child.wait();
    return internal_error("无法启动 sidecar 进程 " + display_path + ": " +
                          std::strerror(child_errno));
  }
  SpawnedEngine s;
  s.child.emplace(std::move(child));
  s.stdin_w = std::move(in_w);
  s.stdout_r = std::move(out_r);
  s.stderr_r = std::move(err_r);
  return s;
}

Result<void> EngineWriter::write_all(std::string_view bytes) {
  // Pieces of at most 2 MiB; the line stays whole because one writer holds the slot.
  constexpr std::size_t kPiece = 2 * 1024 * 1024;
  while (!bytes.empty()) {
    const std::size_t len = std::min(bytes.size(), kPiece);
    ssize_t n = ::write(fd_.get(), bytes.data(), len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return io_error(errno_code());
    }
    if (n == 0)
      return io_error(std::make_error_code(std::errc::io_error), "failed to write whole buffer");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

namespace {

EngineOutput::Read line_result(std::string line) {
  EngineOutput::Read r;
  if (!is_valid_utf8(line)) {
    r.kind = EngineOutput::Kind::Failure;
    r.error = std::make_error_code(std::errc::invalid_argument);
    r.error_text = "stream did not contain valid UTF-8";
    return r;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  r.kind = EngineOutput::Kind::Line;
  r.line = std::move(line);
  return r;
}

}  // namespace

EngineOutput::Read EngineOutput::read_line() {
  char buf[8192];
  while (true) {
    auto nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl + 1);
      buffer_.erase(0, nl + 1);
      return line_result(std::move(line));
    }
    ssize_t n = ::read(fd_.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Read r;
      r.kind = Kind::Failure;
      r.error = errno_code();
      r.error_text = r.error.message();
      return r;
    }
    if (n == 0) {
      if (buffer_.empty()) return Read{};
      // A last line without its line ending.
      return line_result(std::exchange(buffer_, std::string()));
    }
    buffer_.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace kovra::sidecar
