// Our stand-in for the Windows per-user data protection.
#include "platform/protected_storage.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <kovra/files.hpp>
#include <mutex>
#include <utility>

#include "app/startup_log.hpp"
#include "backend_support/file_util.hpp"
#include "backend_support/uuid.hpp"
#include "crypto/sodium_init.hpp"
#include "kovra/error_code.hpp"
#include "platform/known_folders.hpp"
#include "platform/secret_service_key.hpp"

namespace kovra::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::uint8_t kBlobVersion = 1;

static_assert(kKeyBytes == 32);

// Wipes the key when it goes out of scope.
struct Key {
  Bytes bytes;
  ~Key() {
    if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
  }
};

constexpr const char* kKeyFileName = "local-secret.key";

AppError failure(const std::string& what, int code) {
  return AppError::internal("本机敏感数据保护失败: " + what + " (os error " + std::to_string(code) +
                            ")");
}

AppError os_failure(const std::string& what) {
  const int code = errno;
  return failure(what + ": " + std::strerror(code), code);
}

// A key folder the program may not use or repair: the page shows why and what to do.
// `reason` is what the page reads to say it in its language: "not_a_folder", "another_user" or
// "cannot_tighten".
AppError folder_refused(const std::string& what, std::string_view reason) {
  return AppError::refused(ErrorCode::ProtectKeyFolder,
                           "本机敏感数据保护失败: 密钥文件夹 Kovra/protect " + what +
                               "，无法安全保存网站账号登录状态；请把它改为当前用户所有、仅本人可访"
                               "问（权限 700）或删除后重试",
                           nlohmann::json{{"reason", reason}});
}

std::mutex g_notice_mu;
std::vector<ProtectionNotice> g_notices;

void tell_once(ErrorCode code, std::string detail, std::string text) {
  std::lock_guard lock(g_notice_mu);
  g_notices.push_back({std::string(error_code_text(code)), std::move(detail), std::move(text)});
}

// The folder must be ours alone: a real folder (no link), owned by this user, no group or other
// rights. With `repair`, rights loosened from outside are taken back (the key file's own checks
// still catch a key that others replaced meanwhile), and what cannot be repaired (another user's
// folder, a file or link in its place) is refused with a reason the page shows.
Result<bool> check_folder(const fs::path& dir, bool repair) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    return os_failure("cannot inspect the key folder");
  }
  if (!S_ISDIR(st.st_mode)) {
    if (!repair) return failure("the key folder is not a folder", ENOTDIR);
    return folder_refused("不是文件夹", "not_a_folder");
  }
  if (st.st_uid != ::geteuid()) {
    if (!repair) return failure("the key folder belongs to another user", EPERM);
    return folder_refused("属于其他用户", "another_user");
  }
  if ((st.st_mode & 077) == 0) return true;
  if (!repair) return failure("the key folder is open to other users", EPERM);
  sidecar::UniqueFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat now {};
  if (!d || ::fstat(d.get(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev ||
      now.st_uid != ::geteuid() || ::fchmod(d.get(), 0700) != 0)
    return folder_refused("对其他用户开放，且无法收紧权限", "cannot_tighten");
  char mode[8];
  std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
  startup_warn(std::string("[KOVRA startup] protected storage: the key folder was open to other "
                           "users (mode ") +
               mode + "); set back to 0700");
  tell_once(ErrorCode::ProtectKeyFolderTightened, mode,
            std::string("本机数据保护密钥文件夹 Kovra/protect 曾对其他用户开放（权限 ") + mode +
                "），已改回仅本人可访问（700）");
  return true;
}

// What the key file holds: nothing, a usable key, or a file that can never give one (its reason
// in words and as an OS code).
struct KeyFile {
  enum class State { Missing, Good, Damaged } state = State::Missing;
  Key key;
  std::string why;
  int code = 0;
};

KeyFile damaged(std::string why, int code) {
  KeyFile k;
  k.state = KeyFile::State::Damaged;
  k.why = std::move(why);
  k.code = code;
  return k;
}

// The key file's checks, the folder aside. Failures that may pass (I/O errors, no descriptors
// left) are errors; what is wrong with the file itself is `Damaged`.
Result<KeyFile> inspect_key_file(const fs::path& file) {
  sidecar::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    if (errno == ENOENT) return KeyFile{};
    if (errno == ELOOP) return damaged("the key file is a link", ELOOP);
    if (errno == EACCES || errno == EPERM) return damaged("the key file cannot be read", errno);
    return os_failure("cannot open the key file");
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_failure("cannot inspect the key file");
  if (!S_ISREG(st.st_mode)) return damaged("the key file is not a regular file", EINVAL);
  if (st.st_uid != ::geteuid()) return damaged("the key file belongs to another user", EPERM);
  // A key others could read protects nothing.
  if ((st.st_mode & 077) != 0) return damaged("the key file is not private (mode 0600)", EPERM);
  if (st.st_size != static_cast<off_t>(kKeyBytes))
    return damaged("the key file has the wrong size", EINVAL);
  KeyFile out;
  out.key.bytes.resize(kKeyBytes);
  std::size_t got = 0;
  while (got < kKeyBytes) {
    const ssize_t n = ::read(fd.get(), out.key.bytes.data() + got, kKeyBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_failure("cannot read the key file");
    if (n == 0) return damaged("the key file is short", EINVAL);
    got += static_cast<std::size_t>(n);
  }
  out.state = KeyFile::State::Good;
  return out;
}

// A damaged key can open nothing it sealed, and would refuse every new seal for good: it is moved
// aside (kept for whoever wants to look at it, as local-secret.key.damaged) so that a new key can
// be made. Under an exclusive lock of the folder, with the file checked again: of several
// processes finding the same damage, one moves it, and none moves a key another has just made.
// Returns the key found meanwhile, if any.
Result<std::optional<Bytes>> set_damaged_key_aside(const fs::path& file) {
  const fs::path dir = file.parent_path();
  sidecar::UniqueFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!d) return os_failure("cannot open the key folder");
  while (::flock(d.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return os_failure("cannot lock the key folder");
  }
  KOVRA_TRY(KeyFile again, inspect_key_file(file));
  if (again.state == KeyFile::State::Good) return std::optional<Bytes>(again.key.bytes);
  if (again.state == KeyFile::State::Missing) return std::optional<Bytes>();
  fs::path kept;
  if (auto ec = files::place_under_new_name(file, dir, kKeyFileName, ".damaged", kept))
    return failure("cannot move the damaged key file aside: " + ec.message(), ec.value());
  static_cast<void>(::fsync(d.get()));
  startup_warn("[KOVRA startup] protected storage: " + again.why + "; kept as " +
               kept.filename().string() + ", a new key replaces it");
  tell_once(ErrorCode::ProtectKeyReplaced, kept.filename().string(),
            "本机数据保护密钥已损坏，已另存为 " + kept.filename().string() +
                " 并换用新密钥；用旧密钥保存的网站账号登录无法再读取，如显示未登录请重新登录");
  return std::optional<Bytes>();
}

Result<Key> new_key_file(const fs::path& file) {
  const fs::path dir = file.parent_path();
  std::error_code ec;
  fs::create_directories(dir.parent_path(), ec);
  if (ec) return failure("cannot create the key folder: " + ec.message(), ec.value());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return os_failure("cannot create the key folder");
  KOVRA_TRY(const bool present, check_folder(dir, true));
  if (!present) return failure("the key folder vanished", ENOENT);

  Key key;
  key.bytes.resize(kKeyBytes);
  randombytes_buf(key.bytes.data(), key.bytes.size());
  // Written whole under a private name, then linked into place: a reader never sees a partial
  // key, and of two processes making one at once the first link wins.
  const fs::path tmp = dir / (std::string(kKeyFileName) + "." + sidecar::random_uuid_v4() + ".tmp");
  sidecar::UniqueFd fd(
      ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return os_failure("cannot create the key file");
  const auto cleanup = [&] { ::unlink(tmp.c_str()); };
  if (::fchmod(fd.get(), 0600) != 0 ||
      sidecar::write_all(fd.get(), std::string_view(reinterpret_cast<const char*>(key.bytes.data()),
                                                    key.bytes.size())) ||
      ::fsync(fd.get()) != 0) {
    auto err = os_failure("cannot write the key file");
    cleanup();
    return err;
  }
  fd.reset();
  const int linked = ::link(tmp.c_str(), file.c_str());
  const int link_errno = errno;
  cleanup();
  if (linked != 0) {
    if (link_errno != EEXIST) {
      errno = link_errno;
      return os_failure("cannot place the key file");
    }
    KOVRA_TRY(auto other, read_key_file(file));
    if (!other) return failure("the key file vanished", ENOENT);
    Key theirs;
    theirs.bytes = std::move(*other);
    return theirs;
  }
  if (sidecar::UniqueFd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); d)
    static_cast<void>(::fsync(d.get()));
  return key;
}

// The key file's key, repairing what can be repaired: a folder opened to others is closed
// again, a damaged file is moved aside (then there is none).
Result<std::optional<Bytes>> usable_key_file(const fs::path& file) {
  KOVRA_TRY(const bool folder, check_folder(file.parent_path(), true));
  if (!folder) return std::optional<Bytes>();
  KOVRA_TRY(KeyFile found, inspect_key_file(file));
  if (found.state == KeyFile::State::Good) return std::optional<Bytes>(found.key.bytes);
  if (found.state == KeyFile::State::Missing) return std::optional<Bytes>();
  return set_damaged_key_aside(file);
}

// The user's key: the Secret Service's when it holds one, else the key file's; a new one is made
// only when `create` asks (protecting), in the Secret Service when it takes it, else in the file.
Result<Key> user_key(bool create) {
  const bool service = secret_service_running();
  if (service) {
    if (auto k = secret_service_read_key()) {
      Key key;
      key.bytes = std::move(*k);
      return key;
    }
  }
  const auto file = protection_key_file();
  if (!file) return failure("no per-user data folder", ENOENT);
  KOVRA_TRY(auto from_file, usable_key_file(*file));
  if (from_file) {
    Key key;
    key.bytes = std::move(*from_file);
    return key;
  }
  if (!create) return failure("no data key on this machine", ENOENT);
  if (service) {
    Key key;
    key.bytes.resize(kKeyBytes);
    randombytes_buf(key.bytes.data(), key.bytes.size());
    if (secret_service_write_key(key.bytes)) return key;
  }
  return new_key_file(*file);
}

}  // namespace

std::optional<fs::path> protection_key_file() {
  auto base = kovra_data_dir();
  if (!base) return std::nullopt;
  return *base / "protect" / kKeyFileName;
}

std::vector<ProtectionNotice> take_protection_notices() {
  std::lock_guard lock(g_notice_mu);
  return std::exchange(g_notices, {});
}

Result<std::optional<Bytes>> read_key_file(const fs::path& file) {
  KOVRA_TRY(const bool folder, check_folder(file.parent_path(), false));
  if (!folder) return std::optional<Bytes>();
  KOVRA_TRY(KeyFile found, inspect_key_file(file));
  if (found.state == KeyFile::State::Damaged) return failure(found.why, found.code);
  if (found.state == KeyFile::State::Missing) return std::optional<Bytes>();
  return std::optional<Bytes>(found.key.bytes);
}

Result<Bytes> protect_bytes(std::string_view plain, std::string_view entropy) {
  crypto::ensure_sodium();
  KOVRA_TRY(const Key key, user_key(true));
  Bytes out(1 + kNonceBytes + plain.size() + kTagBytes);
  out[0] = kBlobVersion;
  std::uint8_t* nonce = out.data() + 1;
  randombytes_buf(nonce, kNonceBytes);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      out.data() + 1 + kNonceBytes, &written, reinterpret_cast<const unsigned char*>(plain.data()),
      plain.size(), reinterpret_cast<const unsigned char*>(entropy.data()), entropy.size(), nullptr,
      nonce, key.bytes.data());
  out.resize(1 + kNonceBytes + written);
  return out;
}

Result<std::string> unprotect_bytes(const Bytes& sealed, std::string_view entropy) {
  crypto::ensure_sodium();
  if (sealed.size() < 1 + kNonceBytes + kTagBytes || sealed[0] != kBlobVersion)
    return failure("the protected data is not in a known form", EINVAL);
  KOVRA_TRY(const Key key, user_key(false));
  const std::uint8_t* nonce = sealed.data() + 1;
  const std::size_t ct_len = sealed.size() - 1 - kNonceBytes;
  std::string plain(ct_len - kTagBytes, '\0');
  unsigned long long got = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), &got, nullptr,
          sealed.data() + 1 + kNonceBytes, ct_len,
          reinterpret_cast<const unsigned char*>(entropy.data()), entropy.size(), nonce,
          key.bytes.data()) != 0)
    return failure("the protected data does not open with this user's key", EBADMSG);
  plain.resize(got);
  return plain;
}

}  // namespace kovra::platform
