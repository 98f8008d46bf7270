// The verifiable form of a public profile: its key figures as a canonical JSON text, signed by the
// workspace key.
#include "common/profile_seal.hpp"

#include "kovra/json_depth.hpp"

namespace kovra::engine {

// `figures` is taken by value, so the two key fields do not show up in the caller's object. They
// are set before the dump because the signature must cover them, and they replace fields of the
// same names.
ProfileSeal seal_profile(const WorkspaceKey& key, nlohmann::json figures) {
  figures["license_id"] = key.fingerprint();
  figures["public_key"] = key.public_key();
  // Objects keep their keys sorted, so the text is one for one set of figures.
  const std::string text = figures.dump();
  ProfileSeal seal;
  seal.signature = key.sign(text);
  // The base64url alphabet has no ".", so the first dot after the prefix marks the end of the
  // text.
  seal.qr_payload = std::string(kProfilePayloadPrefix) + base64url(text) + "." + seal.signature;
  return seal;
}

// Undoes `seal_profile` step by step, and parses the text only once its signature has been
// verified.
std::optional<nlohmann::json> open_profile_seal(const WorkspaceKey& key, std::string_view payload,
                                                std::string_view signature) {
  // `substr` clamps its length, so a payload shorter than the prefix just compares unequal.
  if (payload.substr(0, kProfilePayloadPrefix.size()) != kProfilePayloadPrefix) {
    return std::nullopt;
  }
  payload.remove_prefix(kProfilePayloadPrefix.size());
  const auto dot = payload.find('.');
  if (dot == std::string_view::npos || payload.substr(dot + 1) != signature) return std::nullopt;
  std::string text;
  // The signature is checked over the decoded bytes themselves, not over a new dump of the parsed
  // figures.
  if (!from_base64url(payload.substr(0, dot), text) || !key.verify(text, signature)) {
    return std::nullopt;
  }
  nlohmann::json figures = compute::parse_bounded_json_or_discarded(text);
  // `value` throws on anything but an object, so `is_object` has to be tested first.
  if (!figures.is_object() || figures.value("public_key", "") != key.public_key()) {
    return std::nullopt;
  }
  return figures;
}

nlohmann::json profile_scope(const std::optional<std::string>& account_id,
                             const std::optional<std::string>& project_id,
                             bool show_trade_details) {
  const auto id = [](const std::optional<std::string>& v) {
    // Absent and empty ids both become null, so the two spellings give equal scopes when
    // `seal_covers` compares them.
    return v && !v->empty() ? nlohmann::json(*v) : nlohmann::json(nullptr);
  };
  return {{"account_id", id(account_id)},
          {"project_id", id(project_id)},
          {"show_trade_details", show_trade_details}};
}

bool seal_covers(const nlohmann::json& figures, const nlohmann::json& scope) {
  const auto version = figures.find("v");
  const auto sealed = figures.find("scope");
  // The scope is compared as a whole JSON value: an extra, missing or different field in it makes
  // the answer false.
  return version != figures.end() && *version == kProfileSealVersion && sealed != figures.end() &&
         *sealed == scope;
}

}  // namespace kovra::engine
