// Files the engine writes into folders of the workspace: paths confined to one folder, and
// writes that appear whole or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace kovra::engine {

// The folder `workspace`/`name`, created when absent, resolved; a link in its place is refused.
Result<std::filesystem::path> workspace_folder(const std::filesystem::path& workspace,
                                               std::string_view name);

// The file that `text` names directly inside `folder` (a resolved path): an absolute path
// without ".", ".." or links, compared component by component after resolving. A file that
// exists must be a regular file; `must_exist` refuses one that does not.
Result<std::filesystem::path> file_in_folder(const std::filesystem::path& folder,
                                             const std::string& text, bool must_exist);

// Flushes a file (or a folder's entries) to the disk.
Status sync_path(const std::filesystem::path& path);

// Writes `bytes` to a hidden temporary file beside `target`, syncs it and renames it over
// `target`.
Status write_file_whole(const std::filesystem::path& target, std::string_view bytes);

// Writes `bytes` whole into `folder` under a name no file has: `stem` + `extension`, or when that
// is taken `stem`_2, `stem`_3, … (the file is written aside and moved in by an exclusive rename,
// so two writers of one second each keep their own file). Returns the path written.
Result<std::filesystem::path> write_new_file(const std::filesystem::path& folder,
                                             std::string_view stem, std::string_view extension,
                                             std::string_view bytes);

// Moves the finished, synced file `tmp` into `folder` under the first free name as above, then
// syncs the folder. On failure `tmp` is removed.
Result<std::filesystem::path> place_new_file(const std::filesystem::path& tmp,
                                             const std::filesystem::path& folder,
                                             std::string_view stem, std::string_view extension);

// "YYYYMMDD_HHMMSS" of the current UTC time, for file names.
std::string file_stamp();

}  // namespace kovra::engine
