// File operations the engine and the back end share.
//
// Reading: a file that the program reads from its workspace or state folders may have been put
// there by anyone with access to the folder. Opening a FIFO for reading blocks until a writer
// comes (for ever, signals included), a device may never end, a link may lead anywhere. So such
// files are opened without blocking and without following a link in the last component, and
// refused unless they are regular files, before a single byte is read.
//
// Naming: a file whose name the program makes (a time stamp to the second) must never replace
// another one made in the same second. The finished file is moved into place only under a name
// that is free at that instant (an exclusive rename), with a counter when the first name is taken.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kovra::files {

// The error of a path that exists but is neither a regular file nor a folder (a FIFO, socket,
// device).
std::error_code not_regular_file_error();

// Whether `ec` says that the path names something other than a regular file (EISDIR or
// `not_regular_file_error()`).
bool names_no_regular_file(const std::error_code& ec);

// Opens `path` read-only when it is a regular file: O_NOFOLLOW (a link in the last component
// fails with ELOOP), O_NONBLOCK while opening (cleared afterwards), close-on-exec; then fstat,
// and anything but a regular file is closed and refused: a folder with EISDIR, anything else
// with `not_regular_file_error()`. On success `fd` is the caller's to close and `st` its status.
std::error_code open_regular_file(const std::filesystem::path& path, int& fd, struct stat& st);

// Reads what is left of `fd` into `out`, at most `limit` bytes: more is `file_too_large` (checked
// against `size_hint` first, so a large file is refused before anything is read).
std::error_code read_bounded(int fd, std::uint64_t size_hint, std::uint64_t limit,
                             std::string& out);

// `open_regular_file` and `read_bounded` in one: the whole file, at most `limit` bytes. A missing
// file is `no_such_file_or_directory`.
std::error_code read_regular_file(const std::filesystem::path& path, std::uint64_t limit,
                                  std::string& out);

// Renames `from` to `to` only when nothing has that name (`file_exists` otherwise), atomically:
// renameat2 with RENAME_NOREPLACE, or a hard link and an unlink where the file system does not
// offer it.
std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to);

// Moves the finished file `tmp` into `folder` as `stem` + `extension`, or, when that name is
// taken, as `stem`_2, `stem`_3, … + `extension`: the first free name, never over another file.
// `placed` receives the name used. On failure `tmp` is left for the caller.
std::error_code place_under_new_name(const std::filesystem::path& tmp,
                                     const std::filesystem::path& folder, std::string_view stem,
                                     std::string_view extension, std::filesystem::path& placed);

}  // namespace kovra::files
