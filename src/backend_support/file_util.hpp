// File helpers the component code needs: an owning file descriptor, bounded reads and atomic
// writes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace kovra::sidecar {

// An owned file descriptor, closed on destruction.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

std::error_code last_error();

// Reads a whole workspace or state file of at most `limit` bytes (`file_too_large` beyond). Only
// a regular file is read: it is opened without blocking and without following a link, so a FIFO,
// device or folder fails at once (`files::names_no_regular_file`), a link with ELOOP.
std::optional<std::error_code> read_small_file(const std::filesystem::path& path,
                                               std::uint64_t limit, std::string& out);
// The same for a file the caller goes on working with: `fd` stays open and `st` is its status.
std::optional<std::error_code> read_small_file(const std::filesystem::path& path,
                                               std::uint64_t limit, std::string& out, UniqueFd& fd,
                                               struct stat& st);
// Opens a regular file for reading as `read_small_file` does, without reading it (for hashing).
std::optional<std::error_code> open_regular_file(const std::filesystem::path& path, UniqueFd& fd,
                                                 struct stat& st);
// Writes all bytes, retrying short writes.
std::optional<std::error_code> write_all(int fd, std::string_view bytes);
// Replaces `path` with `content`: a fresh temporary file (exclusive, mode 0600) in the same
// folder, synced, then renamed over the destination.
std::optional<std::error_code> write_file_atomically(const std::filesystem::path& path,
                                                     std::string_view content);

}  // namespace kovra::sidecar
