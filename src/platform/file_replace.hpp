// Moving a finished file into place so that it survives a crash: its bytes on the disk first,
// then one rename over the target, then the folder's entry.
#pragma once

#include <filesystem>

#include "app/result.hpp"

namespace kovra::platform {

// Syncs `tmp`, renames it over `target` (a reader sees the old file or the new one, never a
// mixture) and syncs the folder. On failure `tmp` is left for the caller.
Result<void> move_into_place(const std::filesystem::path& tmp, const std::filesystem::path& target);

}  // namespace kovra::platform
