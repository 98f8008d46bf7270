// The workspace's own Ed25519 key pair (libsodium), which signs the profile records the engine
// stores so that a changed record is detected when it is read.
#include "common/workspace_key.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/ids.hpp"

namespace kovra::engine {

namespace {

using Secret = std::array<unsigned char, crypto_sign_SECRETKEYBYTES>;

// Closes the descriptor on every path.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

Failure key_failure(const std::string& what) {
  return storage_failure("workspace signing key: " + what + ": " + std::strerror(errno));
}

bool write_all(int fd, const unsigned char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// A secret key whose public half is the one its seed gives: a file cut short or changed by
// hand is refused rather than signing with a broken key.
bool consistent(const Secret& sk) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  Secret again{};
  crypto_sign_ed25519_sk_to_seed(seed, sk.data());
  crypto_sign_seed_keypair(pk, again.data(), seed);
  const bool same = sodium_memcmp(again.data(), sk.data(), sk.size()) == 0;
  sodium_memzero(seed, sizeof seed);
  sodium_memzero(again.data(), again.size());
  return same;
}

Result<bool> read_key(const std::filesystem::path& path, Secret& sk) {
  // Not blocking: a FIFO in its place must fail below, not hold the engine.
  Fd f{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
  if (f.fd < 0) {
    if (errno == ENOENT) return false;
    return key_failure("cannot open " + path.filename().string());
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return key_failure("cannot read its status");
  if (!S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(sk.size())) {
    return storage_failure("workspace signing key: " + path.filename().string() +
                           " is not a key file");
  }
  // Only the owner may read the key, whatever made the file readable to others.
  if ((st.st_mode & 077) != 0 && ::fchmod(f.fd, 0600) != 0) {
    return key_failure("cannot narrow its mode to 0600");
  }
  std::size_t got = 0;
  while (got < sk.size()) {
    const ssize_t r = ::read(f.fd, sk.data() + got, sk.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return key_failure("cannot read it");
    got += static_cast<std::size_t>(r);
  }
  if (!consistent(sk)) {
    sodium_memzero(sk.data(), sk.size());
    return storage_failure("workspace signing key: " + path.filename().string() +
                           " does not hold a valid key");
  }
  return true;
}

// Writes a new key beside the final name and links it there, so that two engines starting at
// once keep one key: the second link fails and that engine reads the first one's file.
Status create_key(const std::filesystem::path& path) {
  Secret sk{};
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_keypair(pk, sk.data());
  const std::filesystem::path tmp = path.string() + ".new-" + new_id();
  Status out = ok_status();
  {
    Fd f{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (f.fd < 0) {
      out = key_failure("cannot create it");
    } else if (::fchmod(f.fd, 0600) != 0 || !write_all(f.fd, sk.data(), sk.size()) ||
               ::fsync(f.fd) != 0) {
      out = key_failure("cannot write it");
    }
  }
  sodium_memzero(sk.data(), sk.size());
  if (out && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    out = key_failure("cannot put it in place");
  }
  ::unlink(tmp.c_str());
  return out;
}

}  // namespace

Result<WorkspaceKey> WorkspaceKey::load_or_create(const std::filesystem::path& workspace) {
  if (sodium_init() < 0) return storage_failure("workspace signing key: libsodium is unusable");
  const std::filesystem::path path = workspace / kWorkspaceKeyFile;
  WorkspaceKey key;
  KOVRA_TRY(bool found, read_key(path, key.secret_));
  if (found) return key;
  KOVRA_TRY_VOID(create_key(path));
  KOVRA_TRY(found, read_key(path, key.secret_));
  if (!found) return storage_failure("workspace signing key: it vanished after it was made");
  return key;
}

WorkspaceKey::~WorkspaceKey() { sodium_memzero(secret_.data(), secret_.size()); }

std::string WorkspaceKey::sign(std::string_view message) const {
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secret_.data());
  return base64url(std::string_view(reinterpret_cast<const char*>(sig), sizeof sig));
}

bool WorkspaceKey::verify(std::string_view message, std::string_view signature) const {
  std::string sig;
  if (!from_base64url(signature, sig) || sig.size() != crypto_sign_BYTES) return false;
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_ed25519_sk_to_pk(pk, secret_.data());
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.data()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), pk) == 0;
}

std::string WorkspaceKey::public_key() const {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_ed25519_sk_to_pk(pk, secret_.data());
  return base64url(std::string_view(reinterpret_cast<const char*>(pk), sizeof pk));
}

std::string WorkspaceKey::fingerprint() const {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  crypto_sign_ed25519_sk_to_pk(pk, secret_.data());
  unsigned char hash[8];
  crypto_generichash(hash, sizeof hash, pk, sizeof pk, nullptr, 0);
  char hex[sizeof hash * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

std::string base64url(std::string_view bytes) {
  constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  std::string out(sodium_base64_encoded_len(bytes.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), kVariant);
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool from_base64url(std::string_view text, std::string& bytes) {
  bytes.assign(text.size(), '\0');
  std::size_t n = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &n, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    bytes.clear();
    return false;
  }
  bytes.resize(n);
  return true;
}

}  // namespace kovra::engine
