// One-time libsodium initialisation, called before any use of its primitives.
#pragma once

namespace kovra::crypto {

// libsodium must be initialised once before its random source or primitives are used.
void ensure_sodium();

}  // namespace kovra::crypto
