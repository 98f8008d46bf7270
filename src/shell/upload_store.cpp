// Files a browser page sends without native dialogs: each one in a fresh private folder under its
// own (sanitised) name, so what the user sees later is the name they chose.
#include "shell/upload_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include "shell/access.hpp"

namespace kovra::shell {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 120;
constexpr std::size_t kMaxExtensionBytes = 16;

AppError errno_error(int err) {
  return AppError::io_error(std::error_code(err, std::system_category()));
}

// The length of the valid UTF-8 sequence at `s[i]`, or 0.
std::size_t utf8_length(std::string_view s, std::size_t i) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
  auto j = static_cast<std::int32_t>(i);
  UChar32 c = 0;
  U8_NEXT(p, j, static_cast<std::int32_t>(s.size()), c);
  // U8_NEXT sets c negative for a malformed or cut-off sequence; otherwise j has moved past the
  // character, giving 2 for the bytes C3 A9.
  return c < 0 ? 0 : static_cast<std::size_t>(j) - i;
}

bool unsafe_char(std::string_view ch) {
  const auto c = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return c < 0x20 || c == 0x7f || c == ':' || c == '/' || c == '\\';
  // C1 controls U+0080..U+009F.
  return ch.size() == 2 && c == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0;
}

// The longest prefix of `s` (whole characters) of at most `limit` bytes.
std::string_view cut_chars(std::string_view s, std::size_t limit) {
  std::size_t end = 0;
  // The text must be valid UTF-8: a malformed byte has length 0 and would keep this loop from
  // advancing. upload_file_name replaces such bytes before it cuts. With limit 5, three two-byte
  // characters are cut to 4 bytes.
  while (end < s.size()) {
    const std::size_t n = utf8_length(s, end);
    if (end + n > limit) break;
    end += n;
  }
  return s.substr(0, end);
}

}  // namespace

std::string upload_file_name(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = utf8_length(name, i);
    if (n == 0 || unsafe_char(name.substr(i, n))) {
      out += '_';
      i += n == 0 ? 1 : n;
      continue;
    }
    out.append(name.substr(i, n));
    i += n;
  }
  // Dots and spaces go from the front, so ".." is emptied and ends as "upload", and .profile
  // becomes profile.
  const auto first = out.find_first_not_of(". ");
  out.erase(0, first == std::string::npos ? out.size() : first);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > kMaxNameBytes) {
    const auto dot = out.rfind('.');
    // The extension counts its dot and is kept up to 16 bytes. A 200-byte stem with .pdf makes 204
    // bytes: the extension takes 4, the stem is cut to 116, and the result is 120.
    const std::string ext = dot != std::string::npos && out.size() - dot <= kMaxExtensionBytes
                                ? out.substr(dot)
                                : std::string();
    const std::string_view stem(out.data(), out.size() - ext.size());
    out = std::string(cut_chars(stem, kMaxNameBytes - ext.size())) + ext;
  }
  return out.empty() ? "upload" : out;
}

UploadFile::UploadFile(fs::path folder, fs::path file, int fd)
    : folder_(std::move(folder)), file_(std::move(file)), fd_(fd) {}

// The source is left with no descriptor and marked committed, so its destructor neither closes nor
// deletes what the new object now owns; a moved-from path is not guaranteed to be empty.
UploadFile::UploadFile(UploadFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      file_(std::move(other.file_)),
      fd_(std::exchange(other.fd_, -1)),
      committed_(std::exchange(other.committed_, true)) {}

UploadFile::~UploadFile() { discard(); }

// Removes the file before its folder, as rmdir takes only an empty one. Setting committed_ at the
// end makes a second call, such as the destructor's after a failed write, do nothing.
void UploadFile::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (committed_ || folder_.empty()) return;
  ::unlink(file_.c_str());
  ::rmdir(folder_.c_str());
  committed_ = true;
}

Result<UploadFile> UploadFile::create(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return AppError::io_error(ec);
  ::chmod(dir.c_str(), 0700);
  const fs::path base = fs::absolute(dir, ec);
  if (ec) return AppError::io_error(ec);
  fs::path folder;
  // mkdir tests and claims the name in one step, so two uploads cannot share a folder. A taken
  // name is retried, up to ten tries in all (attempt 0 to 9); other errors end at once.
  for (int attempt = 0; folder.empty(); ++attempt) {
    fs::path candidate = base / random_hex(8);
    if (::mkdir(candidate.c_str(), 0700) == 0)
      folder = std::move(candidate);
    else if (errno != EEXIST || attempt > 8)
      return errno_error(errno);
  }
  fs::path file = folder / upload_file_name(name);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // Saved now, because rmdir may overwrite errno.
    const int err = errno;
    ::rmdir(folder.c_str());
    return errno_error(err);
  }
  return UploadFile(std::move(folder), std::move(file), fd);
}

Result<void> UploadFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A short write just loops with the rest. A return of 0 sets no errno, so EIO is reported for
    // it.
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      discard();
      return errno_error(err);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Result<fs::path> UploadFile::commit() {
  // close can report a delayed write error, so the file counts as kept only after it succeeds. fd_
  // is cleared first, or discard would close the descriptor twice.
  if (::close(std::exchange(fd_, -1)) != 0) {
    const int err = errno;
    discard();
    return errno_error(err);
  }
  committed_ = true;
  return file_;
}

}  // namespace kovra::shell
