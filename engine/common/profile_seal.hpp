// The verifiable form of a public profile: its key figures as a canonical JSON text, signed by
// the workspace key. The QR payload carries the text and the signature, so that a reader with
// the public key (inside the text) can check that no figure was changed.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/workspace_key.hpp"

namespace kovra::engine {

inline constexpr std::string_view kProfilePayloadPrefix = "kovra-profile:1:";
// The figures' own version: from 2 on they name the scope they were computed for, so that a share
// can be held to it. Seals of version 1 open but name no scope.
inline constexpr int kProfileSealVersion = 2;

struct ProfileSeal {
  std::string signature;   // base64url Ed25519 signature of the canonical text
  std::string qr_payload;  // prefix, base64url of the text, ".", the signature
};

// Signs `figures` (an object; the key's fingerprint and public half are added to it).
ProfileSeal seal_profile(const WorkspaceKey& key, nlohmann::json figures);

// The signed figures of `qr_payload` when it is well formed, carries `signature` and that
// signature is the workspace key's; nullopt otherwise.
std::optional<nlohmann::json> open_profile_seal(const WorkspaceKey& key,
                                                std::string_view qr_payload,
                                                std::string_view signature);

// What a profile was generated for and what a share of it shows: the account and project ids as
// asked (null when absent or empty) and whether the trades were included.
nlohmann::json profile_scope(const std::optional<std::string>& account_id,
                             const std::optional<std::string>& project_id, bool show_trade_details);

// Whether opened `figures` were sealed, at the current version, for exactly `scope`.
bool seal_covers(const nlohmann::json& figures, const nlohmann::json& scope);

}  // namespace kovra::engine
