// Moving a finished file into place so that it survives a crash: its bytes on the disk first,
// then one rename over the target, then the folder's entry.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/result.hpp"

namespace kovra::platform {

// Syncs `tmp`, renames it over `target` (a reader sees the old file or the new one, never a
// mixture) and syncs the folder. On failure `tmp` is left for the caller.
Result<void> move_into_place(const std::filesystem::path& tmp, const std::filesystem::path& target);

// Syncs `tmp` and moves it into `folder` as `stem` + `extension`, or `stem`_2, … when that name is
// taken: never over another file (two exports of one second keep one file each). Returns the
// path used. On failure `tmp` is left for the caller.
Result<std::filesystem::path> move_into_new_place(const std::filesystem::path& tmp,
                                                  const std::filesystem::path& folder,
                                                  std::string_view stem,
                                                  std::string_view extension);

}  // namespace kovra::platform
