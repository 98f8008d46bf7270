// Writing a zip archive of in-memory entries.
#include "platform/zip_writer.hpp"

#include <zip.h>

namespace kovra::platform {

namespace {

// MS-DOS date of 1980-01-01: year 0 since 1980, month 1, day 1; time 00:00:00.
constexpr zip_uint16_t kDosDate = (0u << 9) | (1u << 5) | 1u;
constexpr zip_uint16_t kDosTime = 0;

// Copied into a string because the library's text belongs to the archive and does not outlive it.
std::string error_text(zip_t* z) { return zip_strerror(z); }

}  // namespace

void ZipWriter::Discard::operator()(zip* z) const { zip_discard(z); }

ZipWriter::ZipWriter(ZipWriter&&) noexcept = default;
// The archive is moved before the buffers, so the old archive is discarded while its bytes still
// exist. Moving the deque keeps its strings in place, and the library's pointers stay valid.
ZipWriter& ZipWriter::operator=(ZipWriter&&) noexcept = default;
ZipWriter::~ZipWriter() = default;

Result<ZipWriter> ZipWriter::create(const std::filesystem::path& path) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) {
    // A failed open leaves no archive to ask for its error, so the text is built from the code and
    // copied before zip_error_fini.
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return AppError::internal(std::move(text));
  }
  ZipWriter w;
  w.archive_.reset(z);
  return w;
}

Result<void> ZipWriter::add(std::string_view name, std::string bytes) {
  zip_t* z = archive_.get();
  if (z == nullptr) return AppError::internal("the archive is closed");
  // The source made below only points at these bytes. A deque does not move its elements when it
  // grows, whereas a vector could relocate them and leave earlier sources dangling.
  buffers_.push_back(std::move(bytes));
  const std::string& data = buffers_.back();
  zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
  if (src == nullptr) return AppError::internal(error_text(z));
  // Without ZIP_FL_OVERWRITE the library refuses a name it already holds.
  const zip_int64_t index = zip_file_add(z, std::string(name).c_str(), src, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The library takes over the source only when the add succeeds; until then it is ours to free.
    zip_source_free(src);
    return AppError::internal(error_text(z));
  }
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(z, i, ZIP_CM_DEFLATE, 0) != 0 ||
      zip_file_set_dostime(z, i, kDosTime, kDosDate, 0) != 0)
    return AppError::internal(error_text(z));
  return {};
}

Result<void> ZipWriter::finish() {
  zip_t* z = archive_.get();
  if (z == nullptr) return AppError::internal("the archive is closed");
  // Reads the buffers, so they are cleared only afterwards. On failure the archive stays open and
  // owned by archive_, whose deleter discards it later.
  if (zip_close(z) != 0) return AppError::internal(error_text(z));
  static_cast<void>(archive_.release());  // closed and freed by zip_close
  buffers_.clear();
  return {};
}

}  // namespace kovra::platform
