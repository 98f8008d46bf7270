#include "commands/input_file.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string>
#include <system_error>

namespace kovra::commands {

namespace fs = std::filesystem;

namespace {

// Unicode White_Space at both ends, as the path field may carry any kind of blank.
std::string_view trim_unicode(std::string_view s) {
  auto is_space_at = [&](std::int32_t& i, bool forward) {
    UChar32 c;
    std::int32_t j = i;
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto n = static_cast<std::int32_t>(s.size());
    if (forward) {
      U8_NEXT(p, j, n, c);
    } else {
      U8_PREV(p, 0, j, c);
    }
    if (c < 0 || !u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) return false;
    i = j;
    return true;
  };
  std::int32_t begin = 0;
  while (begin < static_cast<std::int32_t>(s.size()) && is_space_at(begin, true)) {
  }
  std::int32_t end = static_cast<std::int32_t>(s.size());
  while (end > begin && is_space_at(end, false)) {
  }
  return s.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool valid_utf8(std::string_view s) {
  std::int32_t i = 0;
  const auto n = static_cast<std::int32_t>(s.size());
  const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
  while (i < n) {
    UChar32 c;
    U8_NEXT(p, i, n, c);
    if (c < 0) return false;
  }
  return true;
}

// The text after the last dot of the file name; none for a name without a dot or whose only
// dot is its first character.
std::optional<std::string> extension_of(const fs::path& p) {
  const std::string name = p.filename().string();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string ext = name.substr(dot + 1);
  if (!valid_utf8(ext)) return std::nullopt;
  return ascii_lower(ext);
}

}  // namespace

Result<fs::path> validate_input_file(std::string_view path_text,
                                     std::span<const std::string_view> extensions,
                                     std::uint64_t max_bytes) {
  const std::string_view trimmed = trim_unicode(path_text);
  if (trimmed.empty()) return AppError::internal("文件路径不能为空");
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
      if (*ext == ascii_lower(allowed)) return canonical;
    }
  }
  return AppError::internal("不支持的文件类型: ." + (ext ? *ext : std::string("(无扩展名)")));
}

}  // namespace kovra::commands
