// Moving a finished file into place so that it survives a crash: its bytes on the disk first, then
// one rename over the target, then the folder's entry.
#include "platform/file_replace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <kovra/files.hpp>

namespace kovra::platform {

namespace {

std::error_code sync_path(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return std::error_code(errno, std::generic_category());
  const int rc = ::fsync(fd);
  const int saved = errno;
  ::close(fd);
  return rc == 0 ? std::error_code() : std::error_code(saved, std::generic_category());
}

}  // namespace

Result<void> move_into_place(const std::filesystem::path& tmp,
                             const std::filesystem::path& target) {
  if (auto ec = sync_path(tmp, O_NOFOLLOW)) return AppError::io_error(ec);
  std::error_code ec;
  std::filesystem::rename(tmp, target, ec);
  if (ec) return AppError::io_error(ec);
  // The rename is durable once the folder's entries are; a folder that cannot be synced does
  // not undo it.
  static_cast<void>(sync_path(target.parent_path(), O_DIRECTORY));
  return {};
}

Result<std::filesystem::path> move_into_new_place(const std::filesystem::path& tmp,
                                                  const std::filesystem::path& folder,
                                                  std::string_view stem,
                                                  std::string_view extension) {
  if (auto ec = sync_path(tmp, O_NOFOLLOW)) return AppError::io_error(ec);
  std::filesystem::path placed;
  if (auto ec = files::place_under_new_name(tmp, folder, stem, extension, placed))
    return AppError::io_error(ec);
  static_cast<void>(sync_path(folder, O_DIRECTORY));
  return placed;
}

}  // namespace kovra::platform
