#include "backend_support/file_util.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "backend_support/uuid.hpp"

namespace kovra::sidecar {

std::error_code last_error() { return std::error_code(errno, std::generic_category()); }

std::optional<std::error_code> read_small_file(const std::filesystem::path& path,
                                               std::uint64_t limit, std::string& out) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return last_error();
  out.clear();
  char buf[8192];
  while (true) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    if (out.size() > limit) return std::make_error_code(std::errc::file_too_large);
  }
  return std::nullopt;
}

std::optional<std::error_code> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (n == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

std::optional<std::error_code> write_file_atomically(const std::filesystem::path& path,
                                                     std::string_view content) {
  std::filesystem::path tmp = path;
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
    auto ec = last_error();
    ::unlink(tmp.c_str());
    return ec;
  }
  return std::nullopt;
}

}  // namespace kovra::sidecar
