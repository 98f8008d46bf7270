// The "public_profile.*" methods: a shareable profile of the selection and the shares made of it.
#include <sodium.h>

#include "analysis/public_profile.hpp"
#include "common/params.hpp"
#include "common/profile_seal.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"
#include "methods/method_groups.hpp"
#include "store/profile_shares.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::methods {

namespace {

// 32-byte BLAKE2b of a text, in hexadecimal.
std::string digest(const std::string& text) {
  unsigned char hash[32];
  // The null key of length 0 selects the unkeyed hash, so anyone holding the text can recompute
  // the digest without a secret.
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()),
                     text.size(), nullptr, 0);
  // Two hexadecimal characters per byte and the closing zero: 32 bytes need 65 characters.
  char hex[sizeof hash * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

// The checked form of the caller's parameters, parsed by profile_request and handed to generate.
// The scope records the details flag too, so the signature covers whether trade details were asked
// for.
struct ProfileRequest {
  bool details = false;
  Json scope;
};

Result<ProfileRequest> profile_request(const Json& p) {
  ProfileRequest r;
  KOVRA_TRY(r.details, optional_bool(p, "show_trade_details", false));
  KOVRA_TRY(auto account, optional_text(p, "account_id"));
  KOVRA_TRY(auto project, optional_text(p, "project_id"));
  r.scope = profile_scope(account, project, r.details);
  return r;
}

// The profile with its verification: the scope, the summary and the key figures are signed as
// they are, the curves and trade rows through their digest, so that changing any of them, or
// naming another account for them, breaks the code.
Result<Json> generate(MethodContext& ctx, const analysis::AnalysisData& data,
                      const ProfileRequest& request) {
  Json out = analysis::profile_figures(data, request.details);
  // A selection without a profile goes back as it is, before the workspace key is loaded, and so
  // carries no verification or QR payload.
  if (!out["available"].get<bool>()) return out;
  KOVRA_TRY(const WorkspaceKey key, WorkspaceKey::load_or_create(ctx.workspace));
  // Trade details become null when the figures hold none, so the digest covers the same three
  // members either way. It is taken over the exact text of dump(), so a checker has to rebuild
  // that text to the byte.
  const Json series = {{"monthly_returns", out["monthly_returns"]},
                       {"drawdown_curve", out["drawdown_curve"]},
                       {"trade_details", out.value("trade_details", Json())}};
  // Read once and used both in the signed content and in the reply; a second reading could differ
  // and the signature would no longer match the time shown.
  const std::string timestamp = now_utc_text();
  const ProfileSeal seal = seal_profile(key, Json{{"v", kProfileSealVersion},
                                                  {"timestamp", timestamp},
                                                  {"scope", request.scope},
                                                  {"summary", out["summary"]},
                                                  {"kpi_card", out["kpi_card"]},
                                                  {"series_digest", digest(series.dump())}});
  out["verification"] = Json{{"license_id", key.fingerprint()},
                             {"timestamp", timestamp},
                             {"signature", seal.signature},
                             {"public_key", key.public_key()},
                             {"algorithm", "Ed25519"}};
  out["qr_payload"] = seal.qr_payload;
  return out;
}

// The workspace key is loaded before connecting, so a key failure leaves the database untouched.
// The parameters are passed whole to the store together with the key.
Result<Json> save_share(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const WorkspaceKey key, WorkspaceKey::load_or_create(ctx.workspace));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(),
                        [&](store::Database& db) { return store::save_profile_share(db, key, p); });
}

Result<Json> list_shares(MethodContext& ctx, const Json&) {
  KOVRA_TRY(const WorkspaceKey key, WorkspaceKey::load_or_create(ctx.workspace));
  KOVRA_TRY(auto conn, connect(ctx));
  return store::list_profile_shares(conn.db(), key);
}

// Deleting goes by id alone and, unlike saving and listing, loads no workspace key.
Result<Json> delete_share(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto id, required_text(p, "id"));
  KOVRA_TRY(auto conn, connect(ctx));
  return in_transaction(conn.db(),
                        [&](store::Database& db) { return store::delete_profile_share(db, id); });
}

}  // namespace

// Generate registers two functions: the first turns the parameters into a ProfileRequest, the
// second receives it with the loaded selection.
MethodRows public_profile_method_rows() {
  return {
      {"public_profile.generate", over_selection(profile_request, generate),
       linear_bench(R"({"show_trade_details": false})")},
      {"public_profile.save_share", save_share},
      {"public_profile.list_shares", list_shares, linear_bench()},
      {"public_profile.delete_share", delete_share},
  };
}

}  // namespace kovra::engine::methods
