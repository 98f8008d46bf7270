// Files a browser page sends without native dialogs: each one in a fresh private folder under
// its own (sanitised) name, so what the user sees later is the name they chose.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/result.hpp"

namespace kovra::shell {

// The last path component of `name` as a safe file name: valid UTF-8 (other bytes become "_"),
// no control characters, separators or leading dots, at most 120 bytes cut on character
// boundaries with the extension kept; "upload" when nothing is left.
std::string upload_file_name(std::string_view name);

// One upload being written: `<dir>/<fresh folder, 0700>/<name>` (0600). Removed again unless
// committed.
class UploadFile {
 public:
  static Result<UploadFile> create(const std::filesystem::path& dir, std::string_view name);
  UploadFile(UploadFile&& other) noexcept;
  UploadFile& operator=(UploadFile&&) = delete;
  ~UploadFile();

  Result<void> write(std::string_view bytes);
  // Closes the file; its absolute path.
  Result<std::filesystem::path> commit();

 private:
  UploadFile(std::filesystem::path folder, std::filesystem::path file, int fd);
  void discard();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace kovra::shell
