// Reading an import file whole, within the size the importers accept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace kovra::engine::imports {

inline constexpr std::size_t kMaxImportBytes = 128u * 1024u * 1024u;

Result<std::vector<std::byte>> read_import_file(const std::filesystem::path& path,
                                                std::size_t max_bytes = kMaxImportBytes);
std::string sha256_hex(const std::vector<std::byte>& bytes);

}  // namespace kovra::engine::imports
