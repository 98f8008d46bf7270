// File helpers the component code needs: an owning file descriptor, bounded reads and atomic
// writes.
#include "backend_support/file_util.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <kovra/files.hpp>

#include "backend_support/uuid.hpp"

namespace kovra::sidecar {

// Wraps POSIX file calls so that a returned error code means failure and nullopt means success.
// Reads share one opener that hands the descriptor to a UniqueFd; atomic writes fill a temporary
// sibling and rename it, so a reader of the destination sees the old content or the new. errno has
// to be fetched right after the failing call, before another call overwrites it.
std::error_code last_error() { return std::error_code(errno, std::generic_category()); }

std::optional<std::error_code> open_regular_file(const std::filesystem::path& path, UniqueFd& fd,
                                                 struct stat& st) {
  int raw = -1;
  if (auto ec = files::open_regular_file(path, raw, st)) return ec;
  // Closes whatever fd held before; when opening fails, fd keeps its earlier descriptor.
  fd.reset(raw);
  return std::nullopt;
}

std::optional<std::error_code> read_small_file(const std::filesystem::path& path,
                                               std::uint64_t limit, std::string& out, UniqueFd& fd,
                                               struct stat& st) {
  if (auto ec = open_regular_file(path, fd, st)) return ec;
  if (auto ec = files::read_bounded(fd.get(), static_cast<std::uint64_t>(st.st_size), limit, out))
    return ec;
  return std::nullopt;
}

std::optional<std::error_code> read_small_file(const std::filesystem::path& path,
                                               std::uint64_t limit, std::string& out) {
  UniqueFd fd;
  struct stat st {};
  return read_small_file(path, limit, out, fd, st);
}

std::optional<std::error_code> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    // A zero count makes no progress, so it ends as an error instead of looping forever.
    if (n == 0) return std::make_error_code(std::errc::io_error);
    // If 4 of 10 bytes were taken, the next round writes the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

std::optional<std::error_code> write_file_atomically(const std::filesystem::path& path,
                                                     std::string_view content) {
  std::filesystem::path tmp = path;
  // Appending to the full path keeps the temporary file on the same file system, which rename
  // needs; the UUID keeps concurrent writers apart.
  tmp += "." + random_uuid_v4() + ".tmp";
  UniqueFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd) return last_error();
  auto fail = [&](std::error_code ec) {
    fd.reset();
    ::unlink(tmp.c_str());
    return ec;
  };
  if (auto w = write_all(fd.get(), content)) return fail(*w);
  if (::fsync(fd.get()) != 0) return fail(last_error());
  fd.reset();
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    // Saved before unlink, which may change errno.
    auto ec = last_error();
    ::unlink(tmp.c_str());
    return ec;
  }
  return std::nullopt;
}

}  // namespace kovra::sidecar
