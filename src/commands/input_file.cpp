// The check of a file the user picked, before any command hands it to the engine.
#include "commands/input_file.hpp"

#include <string>
#include <system_error>

#include "kovra/text.hpp"

namespace kovra::commands {

namespace fs = std::filesystem;

namespace {

// The text after the last dot of the file name; none for a name without a dot or whose only
// dot is its first character.
std::optional<std::string> extension_of(const fs::path& p) {
  const std::string name = p.filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string ext = name.substr(dot + 1);
  if (!compute::is_valid_utf8(ext)) return std::nullopt;
  return compute::ascii_lower(ext);
}

}  // namespace

Result<void> refuse_nul_in_path(std::string_view path_text, std::string_view failure) {
  if (path_text.find('\0') == std::string_view::npos) return {};
  return AppError::internal(std::string(failure) + ": 路径含有 NUL 字符");
}

Result<fs::path> validate_input_file(std::string_view path_text,
                                     std::span<const std::string_view> extensions,
                                     std::uint64_t max_bytes) {
  // The path field may carry any kind of Unicode blank at either end.
  const std::string_view trimmed = compute::trim_unicode_whitespace(path_text);
  if (trimmed.empty()) return AppError::internal("文件路径不能为空");
  KOVRA_TRY_VOID(refuse_nul_in_path(trimmed, "无法解析文件路径"));
  std::error_code ec;
  const fs::path canonical = fs::canonical(fs::path(std::string(trimmed)), ec);
  if (ec) return AppError::internal("无法解析文件路径: " + ec.message());
  const fs::file_status status = fs::status(canonical, ec);
  if (ec) return AppError::internal("无法读取文件信息: " + ec.message());
  if (!fs::is_regular_file(status)) return AppError::internal("只能选择普通文件");
  const std::uintmax_t size = fs::file_size(canonical, ec);
  if (ec) return AppError::internal("无法读取文件信息: " + ec.message());
  if (size == 0) return AppError::internal("文件为空，无法导入");
  if (size > max_bytes) {
    return AppError::internal("文件过大，请选择小于 " + std::to_string(max_bytes / 1048576) +
                              " MB 的文件");
  }
  const auto ext = extension_of(canonical);
  if (ext) {
    for (std::string_view allowed : extensions) {
      while (!allowed.empty() && allowed.front() == '.') allowed.remove_prefix(1);
      if (*ext == compute::ascii_lower(allowed)) return canonical;
    }
  }
  return AppError::internal("不支持的文件类型: ." + (ext ? *ext : std::string("(无扩展名)")));
}

}  // namespace kovra::commands
