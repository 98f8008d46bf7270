// Putting a downloaded engine file in place once its size and SHA-256 match the manifest.
#include "component_update/component_install.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <kovra/files.hpp>

#include "backend_support/file_util.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/component_paths.hpp"
#include "component_update/trust_record.hpp"
#include "crypto/sha256.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;

// Checks a file by its size first and its SHA-256 second, and swaps it into place by renaming. The
// same check runs on the temporary file before anything moves and on the target after the rename,
// while the old target waits under a backup name. A false result means the file is absent, of the
// wrong kind or different; an error means that it could not be examined.
Result<bool> verify_component_file(const fs::path& path, std::string_view expected,
                                   std::uint64_t size) {
  struct stat st {};
  UniqueFd fd;
  if (auto ec = open_regular_file(path, fd, st)) {
    if (*ec == std::errc::no_such_file_or_directory ||
        *ec == std::errc::too_many_symbolic_link_levels || files::names_no_regular_file(*ec))
      return false;
    return io_error(*ec);
  }
  if (static_cast<std::uint64_t>(st.st_size) != size) return false;
  auto got = file_sha256_hex(fd.get());
  if (!got) return got.error();
  return crypto::equals_ignore_ascii_case(*got, trim_ws(expected));
}

Result<void> install_component(const fs::path& temp, const fs::path& target,
                               std::string_view expected, std::uint64_t size) {
  // A rename cannot cross file systems, so both files must share a folder; two bare file names
  // count as sharing one.
  const bool same_folder = (!temp.has_parent_path() && !target.has_parent_path()) ||
                           same_path(temp.parent_path(), target.parent_path());
  if (!same_folder) return internal_error("sidecar 临时文件不在目标目录内");
  if (target.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return io_error(ec);
  }
  auto pre = verify_component_file(temp, expected, size);
  if (!pre) return pre.error();
  if (!*pre) return internal_error("sidecar 临时文件在安装前完整性复核失败");

  const fs::path backup = component_backup_path(target);
  bool has_backup = false;
  struct stat st {};
  // lstat looks at the name itself, so even a dangling symbolic link is moved aside.
  if (::lstat(target.c_str(), &st) == 0) {
    if (::rename(target.c_str(), backup.c_str()) != 0) return io_error(last_error());
    has_backup = true;
  }
  auto restore = [&] {
    if (has_backup) (void)::rename(backup.c_str(), target.c_str());
  };
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // The error is saved before restore() runs, because its own rename may overwrite errno.
    auto ec = last_error();
    restore();
    return io_error(ec);
  }
  // Windows needs no permission to run a file; here the owner may run it.
  (void)::chmod(target.c_str(), 0700);
  auto post = verify_component_file(target, expected, size);
  if (!post || !*post) {
    (void)::unlink(target.c_str());
    restore();
    if (!post) return post.error();
    return internal_error("sidecar 落盘后完整性复核失败，已恢复旧组件");
  }
  // Until this point the backup is the only copy of the old component, so it goes last.
  if (has_backup) (void)::unlink(backup.c_str());
  return {};
}

}  // namespace kovra::sidecar
