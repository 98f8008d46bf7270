// The display name, colour and notes a user gives each magic number of an account.
#include "store/magic_aliases.hpp"

#include "common/text.hpp"
#include "common/time_text.hpp"
#include "store/accounts.hpp"
#include "store/record_params.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// Keeps one record per account and magic number, holding the texts a user chose for it. Each call
// first has get_account confirm the account, so an unknown one fails before any record is read or
// written. Writing goes from parameter checks to a per-account count, then to an insert that turns
// into an update when the pair exists, and ends by reading the row back. Listing and writing share
// one column list and one row reader, so both answer in the same shape.
constexpr std::size_t kMaxAliasBytes = 128;
constexpr std::size_t kMaxColorBytes = 32;
constexpr std::size_t kMaxNotesBytes = 16 * 1024;
// Far above any account's EA count; keeps one account's records bounded.
constexpr std::int64_t kMaxAliasesPerAccount = 10000;
constexpr std::string_view kDefaultColor = "#94a3b8";

Json read_row(const Statement& s) {
  return Json{{"account_id", s.text(0)}, {"magic", s.int64(1)}, {"alias", s.text(2)},
              {"color", s.text(3)},      {"notes", s.text(4)},  {"updated_at", s.text(5)}};
}

// The column order here is what read_row indexes by position, so the two must change together.
constexpr std::string_view kSelect =
    "SELECT account_id, magic, alias, color, notes, updated_at FROM magic_aliases";

}  // namespace

Result<Json> list_magic_aliases(Database& db, const std::string& account_id) {
  KOVRA_TRY_VOID(get_account(db, account_id));
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " WHERE account_id = ?1 ORDER BY magic"));
  stmt.bind(1, account_id);
  Json items = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { items.push_back(read_row(stmt)); }));
  return Json{{"items", std::move(items)}};
}

Result<Json> upsert_magic_alias(Database& db, const std::string& account_id, std::int64_t magic,
                                const Json& p) {
  // The parameters are checked before the account, so a bad text is reported first even when the
  // account is unknown too.
  KOVRA_TRY(auto alias, record_text(p, "alias", kMaxAliasBytes, ""));
  KOVRA_TRY(auto color, record_text(p, "color", kMaxColorBytes, kDefaultColor));
  KOVRA_TRY(auto notes, record_text(p, "notes", kMaxNotesBytes, ""));
  KOVRA_TRY_VOID(get_account(db, account_id));

  // The count leaves out the magic being written, so an existing record can still be replaced at
  // the limit. With 10000 stored, rewriting one of them counts 9999 and passes, while a new magic
  // counts 10000 and is refused.
  KOVRA_TRY(auto count, db.prepare("SELECT COUNT(*) FROM magic_aliases WHERE account_id = ?1 AND "
                                   "magic <> ?2"));
  count.bind(1, account_id).bind(2, magic);
  KOVRA_TRY_VOID(count.step());
  if (count.int64(0) >= kMaxAliasesPerAccount) {
    return invalid_params("at most " + std::to_string(kMaxAliasesPerAccount) +
                          " magic-number aliases can be kept per account");
  }
  // A conflict overwrites all three texts. A field given as null is therefore reset to its default
  // and does not keep the stored value.
  KOVRA_TRY(auto stmt,
            db.prepare("INSERT INTO magic_aliases (account_id, magic, alias, color, notes, "
                       "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(account_id, magic) "
                       "DO UPDATE SET alias = excluded.alias, color = excluded.color, notes = "
                       "excluded.notes, updated_at = excluded.updated_at"));
  stmt.bind(1, account_id)
      .bind(2, magic)
      .bind(3, alias)
      .bind(4, color)
      .bind(5, notes)
      .bind(6, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  KOVRA_TRY(auto get, db.prepare(std::string(kSelect) + " WHERE account_id = ?1 AND magic = ?2"));
  get.bind(1, account_id).bind(2, magic);
  KOVRA_TRY_VOID(get.step());
  return read_row(get);
}

Result<Json> delete_magic_alias(Database& db, const std::string& account_id, std::int64_t magic) {
  KOVRA_TRY_VOID(get_account(db, account_id));
  KOVRA_TRY(auto stmt,
            db.prepare("DELETE FROM magic_aliases WHERE account_id = ?1 AND magic = ?2"));
  stmt.bind(1, account_id).bind(2, magic);
  KOVRA_TRY_VOID(stmt.run());
  // A missing record is a normal answer here, not a failure. The change count belongs to the
  // DELETE just run, so no other write may come between them.
  return Json{{"deleted", db.changes() > 0}, {"account_id", account_id}, {"magic", magic}};
}

}  // namespace kovra::engine::store
