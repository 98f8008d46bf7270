// Reading an import file whole, within the size the importers accept.
#include "import_store/file_bytes.hpp"

#include <sodium.h>

#include <fstream>
#include <system_error>

namespace kovra::engine::imports {

// Checks that the path is an existing regular file, neither empty nor above `max_bytes`, then
// reads it in one go; each kind of failure returns its own error code. The bytes can then go to
// sha256_hex for a lowercase hex digest.
Result<std::vector<std::byte>> read_import_file(const std::filesystem::path& path,
                                                std::size_t max_bytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A status call that fails for another reason, such as a denied folder, is reported as not found
  // too.
  if (ec || !std::filesystem::exists(status)) {
    return make_failure(ErrorCode::ImportFileNotFound, "文件不存在: " + path.string());
  }
  if (!std::filesystem::is_regular_file(status)) {
    return make_failure(ErrorCode::ImportNotAFile, "只能导入普通文件: " + path.string());
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return make_failure(ErrorCode::ImportReadFailed, "无法读取文件: " + ec.message());
  if (size == 0) return make_failure(ErrorCode::ImportEmptyFile, "文件为空，无法导入");
  if (size > max_bytes) {
    return make_failure(
        ErrorCode::ImportTooLarge,
        "文件过大，请选择小于 " + std::to_string(max_bytes / 1048576) + " MB 的文件");
  }
  std::ifstream in(path, std::ios::binary);
  // Allocated only after the size check, so `max_bytes` also bounds the memory used.
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  // A file that shrank since its size was taken gives a short read, which sets the stream's fail
  // state and ends in the error.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return make_failure(ErrorCode::ImportReadFailed, "无法读取文件: " + path.string());
  }
  return bytes;
}

std::string sha256_hex(const std::vector<std::byte>& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(sizeof digest * 2);
  for (unsigned char b : digest) {
    // High half first: the byte 0xAF becomes "af".
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

}  // namespace kovra::engine::imports
