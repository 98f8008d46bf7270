// Random version-4 UUIDs: temporary file names and the engine's request token.
#pragma once

#include <string>

namespace kovra::sidecar {

// A random UUID version 4 in its 36-character hyphenated lower-case form.
std::string random_uuid_v4();

}  // namespace kovra::sidecar
