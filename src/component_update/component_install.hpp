// Putting a downloaded engine file in place once its size and SHA-256 match the manifest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "backend_support/errors.hpp"

namespace kovra::sidecar {

// True when `path` is a regular file of exactly `size` bytes whose SHA-256 is `expected`.
Result<bool> verify_component_file(const std::filesystem::path& path, std::string_view expected,
                                   std::uint64_t size);

// Moves a verified temporary file over the installed executable, keeping the previous one as a
// backup until the new one has been verified in place, and restoring it on any failure.
Result<void> install_component(const std::filesystem::path& temp,
                               const std::filesystem::path& target, std::string_view expected,
                               std::uint64_t size);

}  // namespace kovra::sidecar
