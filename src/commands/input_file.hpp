// The check of a file the user picked, before any command hands it to the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "app/result.hpp"

namespace kovra::commands {

inline constexpr std::uint64_t kImportFileLimit = 134217728;  // 128 MiB

// A path that holds a NUL names no file: the system's calls would end it at the NUL and reach
// another one. The refusal is `Internal` "{failure}: 路径含有 NUL 字符". Every command that takes a
// path from the page checks it first.
Result<void> refuse_nul_in_path(std::string_view path_text, std::string_view failure);

// The canonical path of an existing, non-empty regular file no larger than `max_bytes` whose
// extension (ASCII case ignored) is one of `extensions`; otherwise an Internal error.
Result<std::filesystem::path> validate_input_file(std::string_view path_text,
                                                  std::span<const std::string_view> extensions,
                                                  std::uint64_t max_bytes);

}  // namespace kovra::commands
