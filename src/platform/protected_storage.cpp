#include "platform/protected_storage.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backend_support/file_util.hpp"
#include "backend_support/uuid.hpp"
#include "crypto/sodium_init.hpp"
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

AppError failure(const std::string& what, int code) {
  return AppError::internal("本机敏感数据保护失败: " + what + " (os error " + std::to_string(code) +
                            ")");
}

AppError os_failure(const std::string& what) {
  const int code = errno;
  return failure(what + ": " + std::strerror(code), code);
}

// The folder must be ours alone: a real folder (no link), owned by this user, no group or other
// rights.
Result<bool> check_folder(const fs::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    return os_failure("cannot inspect the key folder");
  }
  if (!S_ISDIR(st.st_mode)) return failure("the key folder is not a folder", ENOTDIR);
  if (st.st_uid != ::geteuid()) return failure("the key folder belongs to another user", EPERM);
  if ((st.st_mode & 077) != 0) return failure("the key folder is open to other users", EPERM);
  return true;
}

Result<Key> new_key_file(const fs::path& file) {
  const fs::path dir = file.parent_path();
  std::error_code ec;
  fs::create_directories(dir.parent_path(), ec);
  if (ec) return failure("cannot create the key folder: " + ec.message(), ec.value());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return os_failure("cannot create the key folder");
  KOVRA_TRY(const bool present, check_folder(dir));
  if (!present) return failure("the key folder vanished", ENOENT);

  Key key;
  key.bytes.resize(kKeyBytes);
  randombytes_buf(key.bytes.data(), key.bytes.size());
  // Written whole under a private name, then linked into place: a reader never sees a partial
  // key, and of two processes making one at once the first link wins.
  const fs::path tmp = dir / ("local-secret.key." + sidecar::random_uuid_v4() + ".tmp");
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
  KOVRA_TRY(auto from_file, read_key_file(*file));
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
  return *base / "protect" / "local-secret.key";
}

Result<std::optional<Bytes>> read_key_file(const fs::path& file) {
  KOVRA_TRY(const bool folder, check_folder(file.parent_path()));
  if (!folder) return std::optional<Bytes>();
  sidecar::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    if (errno == ENOENT) return std::optional<Bytes>();
    return os_failure("cannot open the key file");
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_failure("cannot inspect the key file");
  if (!S_ISREG(st.st_mode)) return failure("the key file is not a regular file", EINVAL);
  if (st.st_uid != ::geteuid()) return failure("the key file belongs to another user", EPERM);
  if ((st.st_mode & 0777) != 0600) return failure("the key file is not private (mode 0600)", EPERM);
  if (st.st_size != static_cast<off_t>(kKeyBytes))
    return failure("the key file has the wrong size", EINVAL);
  Bytes key(kKeyBytes);
  std::size_t got = 0;
  while (got < key.size()) {
    const ssize_t n = ::read(fd.get(), key.data() + got, key.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sodium_memzero(key.data(), key.size());
      return n < 0 ? os_failure("cannot read the key file")
                   : failure("the key file is short", EINVAL);
    }
    got += static_cast<std::size_t>(n);
  }
  return std::optional<Bytes>(std::move(key));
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
