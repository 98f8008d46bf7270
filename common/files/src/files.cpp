// The file reads both programs share: regular files only, opened without blocking, bounded, and
// renames that never replace another file.
#include "kovra/files.hpp"

#include <fcntl.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <unistd.h>

#include <cerrno>

namespace kovra::files {

namespace {

std::error_code last_error() { return std::error_code(errno, std::generic_category()); }

class FileErrors : public std::error_category {
 public:
  const char* name() const noexcept override { return "kovra.files"; }
  std::string message(int) const override { return "not a regular file"; }
};

// More names than any burst of writers in one second could take.
constexpr int kMaxNames = 10000;

}  // namespace

std::error_code not_regular_file_error() {
  static const FileErrors category;
  return std::error_code(1, category);
}

bool names_no_regular_file(const std::error_code& ec) {
  return ec == not_regular_file_error() || ec == std::errc::is_a_directory;
}

std::error_code open_regular_file(const std::filesystem::path& path, int& fd, struct stat& st) {
  fd = -1;
  int f = -1;
  do {
    f = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (f < 0 && errno == EINTR);
  if (f < 0) return last_error();
  if (::fstat(f, &st) != 0) {
    const auto ec = last_error();
    ::close(f);
    return ec;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(f);
    return S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                               : not_regular_file_error();
  }
  // Reads of a regular file never wait for a writer; the flag goes all the same, so that the
  // descriptor behaves as an ordinary one wherever it is handed on.
  if (const int flags = ::fcntl(f, F_GETFL); flags >= 0)
    static_cast<void>(::fcntl(f, F_SETFL, flags & ~O_NONBLOCK));
  fd = f;
  return {};
}

std::error_code read_bounded(int fd, std::uint64_t size_hint, std::uint64_t limit,
                             std::string& out) {
  out.clear();
  if (size_hint > limit) return std::make_error_code(std::errc::file_too_large);
  out.reserve(static_cast<std::size_t>(size_hint));
  char buf[8192];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    if (n == 0) return {};
    if (out.size() + static_cast<std::size_t>(n) > limit) {
      out.clear();
      return std::make_error_code(std::errc::file_too_large);
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
}

std::error_code read_regular_file(const std::filesystem::path& path, std::uint64_t limit,
                                  std::string& out) {
  int fd = -1;
  struct stat st {};
  if (auto ec = open_regular_file(path, fd, st)) return ec;
  const auto ec = read_bounded(fd, static_cast<std::uint64_t>(st.st_size), limit, out);
  ::close(fd);
  return ec;
}

std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return last_error();
  // A file system without the flag: a hard link is just as exclusive.
  if (::link(from.c_str(), to.c_str()) != 0) return last_error();
  static_cast<void>(::unlink(from.c_str()));
  return {};
}

std::error_code place_under_new_name(const std::filesystem::path& tmp,
                                     const std::filesystem::path& folder, std::string_view stem,
                                     std::string_view extension, std::filesystem::path& placed) {
  for (int n = 1; n <= kMaxNames; ++n) {
    std::string name(stem);
    if (n > 1) name += "_" + std::to_string(n);
    name += extension;
    const std::filesystem::path target = folder / name;
    const auto ec = rename_no_replace(tmp, target);
    if (!ec) {
      placed = target;
      return {};
    }
    if (ec != std::errc::file_exists) return ec;
  }
  return std::make_error_code(std::errc::file_exists);
}

}  // namespace kovra::files
