// Writing a zip archive of in-memory entries: Deflate at the default level, no encryption, every
// entry dated 1980-01-01 00:00:00 (the earliest the format can hold), so the same entries give
// the same bytes.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/result.hpp"

struct zip;

namespace kovra::platform {

class ZipWriter {
 public:
  // Creates (or truncates) the archive at `path`; nothing is on the disk before `finish`.
  static Result<ZipWriter> create(const std::filesystem::path& path);

  ZipWriter(ZipWriter&&) noexcept;
  ZipWriter& operator=(ZipWriter&&) noexcept;
  ~ZipWriter();  // an unfinished archive is discarded

  // Adds one entry. A name already in the archive is refused. The error text is the zip
  // library's.
  Result<void> add(std::string_view name, std::string bytes);

  // Compresses and writes every entry and the central directory, and closes the archive.
  Result<void> finish();

 private:
  ZipWriter() = default;
  struct Discard {
    void operator()(zip* z) const;
  };
  std::unique_ptr<zip, Discard> archive_;
  // The entries' bytes: the library reads them only when the archive is finished.
  std::deque<std::string> buffers_;
};

}  // namespace kovra::platform
