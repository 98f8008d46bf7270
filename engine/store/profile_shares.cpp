// Saved shares of the public profile.
#include "store/profile_shares.hpp"

#include "common/ids.hpp"
#include "common/profile_seal.hpp"
#include "common/time_text.hpp"
#include "store/accounts.hpp"
#include "store/projects.hpp"
#include "store/record_params.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// Stores shares of a generated profile and rechecks them whenever they are listed. Two signatures
// are involved: the profile's own seal, which ties its payload to an account, project and detail
// setting, and a record signature over the stored fields of the share. Saving opens the seal
// first, then checks the database, signs the finished record and inserts it. Listing rebuilds each
// share from its row and derives its state from both signatures, so the outcome of these checks is
// not stored.
constexpr std::size_t kMaxTitleBytes = 200;
constexpr std::size_t kMaxSignatureBytes = 128;
constexpr std::size_t kMaxPayloadBytes = 8 * 1024;
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::size_t kMaxExpiryBytes = 64;
constexpr std::int64_t kMaxShares = 500;

// The fields the record signature covers. That signature travels separately, since it cannot be
// part of the text it signs.
struct Share {
  std::string id, title, signature, qr_payload, html_path, created_at;
  bool show_trade_details = false;
  std::optional<std::string> account_id, project_id, expires_at;
};

Json optional_json(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

// The text the record signature covers: every stored field, in one canonical form.
std::string record_text_of(const Share& s) {
  // The JSON library keeps object keys sorted, so equal fields give equal text whatever order they
  // are written in. Adding, renaming or reformatting a field changes this text, and signatures
  // already stored would then no longer verify.
  return Json{{"id", s.id},
              {"title", s.title},
              {"signature", s.signature},
              {"qr_payload", s.qr_payload},
              {"show_trade_details", s.show_trade_details},
              {"account_id", optional_json(s.account_id)},
              {"project_id", optional_json(s.project_id)},
              {"html_path", s.html_path},
              {"expires_at", optional_json(s.expires_at)},
              {"created_at", s.created_at}}
      .dump();
}

Result<std::optional<std::string>> optional_key(const Json& p, const char* key) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return invalid_params(std::string(key) + " must be a string or null");
  // An empty string counts as no value, so it becomes null in the signed text and does not look up
  // an account or project with an empty id.
  if (it->get_ref<const std::string&>().empty()) return std::optional<std::string>();
  if (it->get_ref<const std::string&>().size() > kMaxNameBytes) {
    return invalid_params(std::string(key) + " is too long");
  }
  return std::optional<std::string>(it->get<std::string>());
}

// The first ten columns match read_share by position. The eleventh, the record signature, is read
// on its own by the listing at index 10.
constexpr std::string_view kSelect =
    "SELECT id, title, signature, qr_payload, show_trade_details, account_id, project_id, "
    "html_path, expires_at, created_at, record_signature FROM profile_shares";

Share read_share(const Statement& s) {
  Share out;
  out.id = s.text(0);
  out.title = s.text(1);
  out.signature = s.text(2);
  out.qr_payload = s.text(3);
  out.show_trade_details = s.int64(4) != 0;
  // Absent values must come back as absent, not as empty texts: null and "" differ in the signed
  // text, and mixing them up would make a sound record fail verification.
  out.account_id = s.optional_text(5);
  out.project_id = s.optional_text(6);
  out.html_path = s.text(7);
  out.expires_at = s.optional_text(8);
  out.created_at = s.text(9);
  return out;
}

Json scope_of(const Share& s) {
  return profile_scope(s.account_id, s.project_id, s.show_trade_details);
}

// When the share stops being valid: the given instant, or the end (UTC) of the given day.
std::optional<std::int64_t> expiry_of(const std::string& text) {
  // The full instant is tried first, because a text with a time would otherwise risk being read as
  // its whole day. A plain day that starts at second 86400 yields 172800, the first second after
  // it.
  if (auto at = parse_rfc3339_seconds(text)) return at;
  if (auto day = parse_date_start(text)) return *day + 86400;
  return std::nullopt;
}

// A record changed outside the engine, or a profile that names another scope than its record, is
// `tampered`. A genuine record whose profile was sealed before seals named their scope is neither:
// nothing ties its figures to the account it names, so `verified` is null (not checked).
Json list_entry(const Share& s, const WorkspaceKey& key, std::string_view record_signature) {
  // The seal is opened only once the record signature holds. If either step fails there are no
  // figures, which makes the entry unverified and tampered.
  std::optional<Json> figures;
  if (key.verify(record_text_of(s), record_signature)) {
    figures = open_profile_seal(key, s.qr_payload, s.signature);
  }
  // Three states follow. Figures with a matching scope are verified; no figures, or figures with
  // another scope, are tampered; figures without any scope give a null verified and are not
  // tampered.
  const bool unscoped = figures && !figures->contains("scope");
  const bool verified = figures && seal_covers(*figures, scope_of(s));
  // The expiry second itself already counts as expired: with an expiry of 172800, second 172799 is
  // still valid and 172800 is not. A share with no expiry reports false. Expiry does not affect
  // the verified state.
  const auto expiry = s.expires_at ? expiry_of(*s.expires_at) : std::nullopt;
  Json out = {{"id", s.id},
              {"title", s.title},
              {"created_at", s.created_at},
              {"show_trade_details", s.show_trade_details},
              {"account_id", optional_json(s.account_id)},
              {"project_id", optional_json(s.project_id)},
              {"expires_at", optional_json(s.expires_at)},
              {"expired", expiry && now_unix_seconds() >= *expiry},
              {"verified", unscoped ? Json(nullptr) : Json(verified)},
              {"tampered", !verified && !unscoped}};
  // The licence id and summary come from the sealed figures, not from the row's columns, and are
  // left out unless the scope matches. A field missing from the figures reads as an empty text or
  // object.
  if (verified) {
    out["license_id"] = figures->value("license_id", "");
    out["summary"] = figures->value("summary", Json::object());
  }
  return out;
}

}  // namespace

Result<Json> save_profile_share(Database& db, const WorkspaceKey& key, const Json& p) {
  Share s;
  KOVRA_TRY(s.title, record_text(p, "title", kMaxTitleBytes, "", Trim::No));
  // The signature is the one text that must not be blank; the others fall back to empty. None is
  // trimmed, as the seal is checked against the exact texts.
  KOVRA_TRY(s.signature,
            record_text(p, "signature", kMaxSignatureBytes, "", Trim::No, Blank::Refused));
  KOVRA_TRY(s.qr_payload, record_text(p, "qr_payload", kMaxPayloadBytes, "", Trim::No));
  KOVRA_TRY(s.html_path, record_text(p, "html_path", kMaxPathBytes, "", Trim::No));
  // A missing or null flag means the details stay hidden. Numbers and texts are refused, not
  // converted.
  if (auto it = p.find("show_trade_details"); it != p.end() && !it->is_null()) {
    if (!it->is_boolean()) return invalid_params("show_trade_details must be a boolean");
    s.show_trade_details = it->get<bool>();
  }
  KOVRA_TRY(s.account_id, optional_key(p, "account_id"));
  KOVRA_TRY(s.project_id, optional_key(p, "project_id"));
  KOVRA_TRY(auto expiry, record_text(p, "expires_at", kMaxExpiryBytes, "", Trim::No));
  if (!expiry.empty()) {
    // Only the leading date has to be readable here. The text is kept as given, and expiry_of
    // later decides whether it names an instant or a whole day.
    if (!parse_date_start(expiry)) {
      return invalid_params("expires_at must be a date or time starting YYYY-MM-DD");
    }
    s.expires_at = expiry;
  }
  // Only a profile this workspace generated, unchanged, for the account, project and trade
  // details the share names, is kept as a share.
  const auto figures = open_profile_seal(key, s.qr_payload, s.signature);
  if (!figures || !seal_covers(*figures, scope_of(s))) {
    return invalid_params(
        "signature and qr_payload must be those of a profile generated in this workspace");
  }
  // A share may name an account, a project, both or neither, and only those named have to exist.
  if (s.account_id) KOVRA_TRY_VOID(get_account(db, *s.account_id));
  if (s.project_id) KOVRA_TRY_VOID(get_project(db, *s.project_id));
  KOVRA_TRY(auto count, db.prepare("SELECT COUNT(*) FROM profile_shares"));
  KOVRA_TRY_VOID(count.step());
  // Each save adds a record and none is replaced, so the count needs no exception: with 499 stored
  // the save passes, with 500 it is refused.
  if (count.int64(0) >= kMaxShares) {
    return invalid_params("at most " + std::to_string(kMaxShares) +
                          " shares can be kept; delete one first");
  }
  // The id and time must be set before signing, because the signature covers them. From here on
  // the share must not change, or the stored row would differ from what was signed.
  s.id = new_id();
  s.created_at = now_utc_text();
  const std::string record_signature = key.sign(record_text_of(s));
  KOVRA_TRY(auto stmt,
            db.prepare("INSERT INTO profile_shares (id, title, signature, qr_payload, "
                       "show_trade_details, account_id, project_id, html_path, expires_at, "
                       "created_at, record_signature) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                       "?9, ?10, ?11)"));
  stmt.bind(1, s.id).bind(2, s.title).bind(3, s.signature).bind(4, s.qr_payload);
  stmt.bind(5, s.show_trade_details).bind(6, s.account_id).bind(7, s.project_id);
  stmt.bind(8, s.html_path).bind(9, s.expires_at).bind(10, s.created_at);
  stmt.bind(11, record_signature);
  KOVRA_TRY_VOID(stmt.run());
  // The answer is built by the same function as the listing, from the values just stored, so a new
  // share has the same shape without being read back.
  return list_entry(s, key, record_signature);
}

Result<Json> list_profile_shares(Database& db, const WorkspaceKey& key) {
  // Shares with equal creation times fall back to the row number, which puts the later insert
  // first.
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " ORDER BY created_at DESC, rowid DESC"));
  Json shares = Json::array();
  // Each row is verified afresh on every listing, so a change to a stored field shows up the next
  // time, and a bad share is marked and not dropped.
  KOVRA_TRY_VOID(for_each_row(
      stmt, [&] { shares.push_back(list_entry(read_share(stmt), key, stmt.text(10))); }));
  return Json{{"shares", std::move(shares)}};
}

Result<Json> delete_profile_share(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM profile_shares WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY_VOID(stmt.run());
  // An unknown id fails as not found, so a successful answer means that a row was removed. No key
  // is needed, so a share that no longer verifies can still be deleted.
  if (db.changes() == 0) return not_found("share not found: " + id);
  return Json{{"deleted", true}, {"id", id}};
}

}  // namespace kovra::engine::store
