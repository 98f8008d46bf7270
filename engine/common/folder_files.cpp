// Files the engine writes into folders of the workspace: paths confined to one folder, and writes
// that appear whole or not at all.
#include "common/folder_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <kovra/files.hpp>

#include "common/ids.hpp"
#include "common/time_text.hpp"

namespace kovra::engine {

namespace fs = std::filesystem;

// Hands out resolved workspace folders, checks that a path given as text names a file directly
// inside one, and writes files there. The folder from workspace_folder is canonical, which
// file_in_folder needs because it compares parents exactly. Writes go through a hidden temporary
// file in the destination folder, are synced, and only then get their final name: write_file_whole
// replaces what is there, while write_new_file picks an unused name through place_new_file.
Result<fs::path> workspace_folder(const fs::path& workspace, std::string_view name) {
  std::error_code ec;
  const fs::path dir = workspace / name;
  // Checked before creation, because create_directories accepts a link to an existing folder as
  // the folder itself. A folder that does not exist yet is not a link and goes on to be created.
  if (fs::is_symlink(dir, ec))
    return storage_failure("the " + std::string(name) + " folder is a link");
  fs::create_directories(dir, ec);
  if (ec)
    return storage_failure("cannot create the " + std::string(name) + " folder: " + ec.message());
  fs::path canonical = fs::canonical(dir, ec);
  if (ec)
    return storage_failure("cannot resolve the " + std::string(name) + " folder: " + ec.message());
  return canonical;
}

Result<fs::path> file_in_folder(const fs::path& folder, const std::string& text, bool must_exist) {
  // A NUL would end the path early in system calls, so the name opened could differ from the one
  // checked.
  if (text.empty() || text.size() > 4096 || text.find('\0') != std::string::npos) {
    return invalid_params("not a usable path");
  }
  const fs::path p(text);
  if (!p.is_absolute()) return invalid_params("the path must be absolute");
  for (const auto& part : p) {
    if (part == "." || part == "..") return invalid_params("the path must not hold . or ..");
  }
  // A trailing slash, as in "/w/out/", leaves the file name empty.
  if (p.filename().empty()) return invalid_params("the path names no file");
  std::error_code ec;
  const fs::path parent = fs::canonical(p.parent_path(), ec);
  // Path equality is component by component; a link anywhere in the folders makes them differ.
  if (ec || parent != p.parent_path() || parent != folder) {
    // Only direct children pass: for the folder /w/out, the path /w/out/sub/a.csv has the parent
    // /w/out/sub and is refused, as is one whose parent folder does not exist.
    return invalid_params("the path is outside the workspace's " + folder.filename().string() +
                          " folder");
  }
  // Looks at the entry itself without following it, so a link in the file's place fails the
  // regular-file test below even when it points to a regular file.
  const auto status = fs::symlink_status(p, ec);
  if (ec || !fs::exists(status)) {
    if (must_exist) return not_found("file not found: " + text);
    return p;
  }
  if (!fs::is_regular_file(status)) return invalid_params("the path is not a regular file");
  return p;
}

Status sync_path(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return storage_failure("cannot open " + path.filename().string() + " to sync it");
  // The result is held until the descriptor is closed, so a failed sync does not leak it.
  const int rc = ::fsync(fd);
  ::close(fd);
  if (rc != 0) return storage_failure("cannot sync " + path.filename().string());
  return ok_status();
}

namespace {

// `bytes` in a hidden temporary file of `folder`, synced; removed again on failure.
Result<fs::path> write_temporary(const fs::path& folder, std::string_view bytes,
                                 const std::string& name) {
  // Placed in the destination folder so that the later rename stays on one file system; the random
  // id keeps parallel writers apart.
  const fs::path tmp = folder / (".tmp-" + new_id());
  std::error_code ec;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand because the last buffered bytes are written here; the destructor would hide a
    // failure. A failed open or write also shows in the test that follows.
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      return storage_failure("cannot write " + name);
    }
  }
  // Must come before any rename: otherwise a crash could leave the final name on a file whose
  // bytes never reached the disk.
  if (auto s = sync_path(tmp); !s) {
    fs::remove(tmp, ec);
    return s.take_error();
  }
  return tmp;
}

}  // namespace

Status write_file_whole(const fs::path& target, std::string_view bytes) {
  KOVRA_TRY(const fs::path tmp,
            write_temporary(target.parent_path(), bytes, target.filename().string()));
  std::error_code ec;
  // Replaces an existing target in one step, so a reader finds either the old file or the complete
  // new one.
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return storage_failure("cannot store " + target.filename().string() + ": " + ec.message());
  }
  (void)sync_path(target.parent_path());
  // By now the file is in place, so a failed sync of the folder is not reported as a failed write.
  return ok_status();
}

Result<fs::path> place_new_file(const fs::path& tmp, const fs::path& folder, std::string_view stem,
                                std::string_view extension) {
  fs::path placed;
  if (const auto ec = files::place_under_new_name(tmp, folder, stem, extension, placed)) {
    // A separate code for the removal, so that ec still holds the reason the placing failed for
    // the message below.
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return storage_failure("cannot store " + std::string(stem) + std::string(extension) + ": " +
                           ec.message());
  }
  (void)sync_path(folder);
  return placed;
}

// The joined name serves only error messages; the final name is settled when the file is placed.
Result<fs::path> write_new_file(const fs::path& folder, std::string_view stem,
                                std::string_view extension, std::string_view bytes) {
  KOVRA_TRY(const fs::path tmp,
            write_temporary(folder, bytes, std::string(stem) + std::string(extension)));
  return place_new_file(tmp, folder, stem, extension);
}

std::string file_stamp() {
  const std::string t = now_utc_text();  // YYYY-MM-DDThh:mm:ssZ
  std::string out;
  // The first 19 characters leave out the Z: 2024-03-05T14:07:09Z becomes 20240305_140709, so
  // names sort by time.
  for (char c : t.substr(0, 19)) {
    if (c == 'T') {
      out.push_back('_');
    } else if (c != '-' && c != ':') {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace kovra::engine
