// One-time libsodium initialisation, called before any use of its primitives.
#include "crypto/sodium_init.hpp"

#include <sodium.h>

#include <cstdlib>

namespace kovra::crypto {

void ensure_sodium() {
  static const bool ready = [] {
    // Without a working random source nothing secure can be done; stop early and loudly.
    if (sodium_init() < 0) std::abort();
    return true;
  }();
  (void)ready;
}

}  // namespace kovra::crypto
