// The user's data key in the Secret Service (libsecret), used only when a service already runs on
// the session bus and its default collection is unlocked: nothing here ever prompts, starts a
// service or unlocks a collection.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kovra::platform {

// Whether a Secret Service answers on the session bus now (no activation). KOVRA_SECRET_SERVICE
// set to "off" keeps it out of use.
bool secret_service_running();
// The stored key, when an unlocked item of ours holds exactly 32 bytes.
std::optional<std::vector<std::uint8_t>> secret_service_read_key();
// Stores the key in the unlocked default collection; false when that is not possible silently.
bool secret_service_write_key(const std::vector<std::uint8_t>& key);

}  // namespace kovra::platform
