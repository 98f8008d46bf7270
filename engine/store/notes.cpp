// The trading journal: review notes with tags and a scope, and the text templates they start from.
#include "store/notes.hpp"

#include <set>

#include "common/ids.hpp"
#include "common/text.hpp"
#include "common/time_text.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::engine::store {

using Json = nlohmann::json;

namespace {

// Stores journal notes as rows whose tags are a JSON text, and answers them as JSON objects.
// Creating and updating both pass through read_fields, so a patched note obeys the same rules as a
// new one, and both finish with get_note to return what was stored. Each write also gives the note
// a revision above all the others, and listing sorts by it. Templates are only read here: their
// text can fill a new note that has no content.
constexpr std::size_t kMaxListed = 5000;

// read_row takes these columns by position, and revision is left out because it only serves the
// ordering.
constexpr std::string_view kSelect =
    "SELECT id, title, content_md, project_id, account_id, template, period_start, period_end, "
    "tags_json, created_at, updated_at FROM notes";

Json read_row(const Statement& s) {
  auto text_or_null = [&](int c) {
    auto t = s.optional_text(c);
    return t ? Json(*t) : Json(nullptr);
  };
  // Stored tags that do not parse, or parse to something other than a list, are shown as an empty
  // list, so one bad row does not fail a whole listing.
  Json tags = compute::parse_bounded_json_or_discarded(s.text(8));
  return Json{{"id", s.text(0)},
              {"title", s.text(1)},
              {"content_md", s.text(2)},
              {"project_id", text_or_null(3)},
              {"account_id", text_or_null(4)},
              {"template", s.text(5)},
              {"period_start", text_or_null(6)},
              {"period_end", text_or_null(7)},
              {"tags", tags.is_array() ? tags : Json::array()},
              {"created_at", s.text(9)},
              {"updated_at", s.text(10)}};
}

// The checked form of a note between its JSON and the SQL binds. An optional without a value means
// the note has none, which read_row shows as null.
struct NoteFields {
  std::string title;
  std::string content_md;
  std::optional<std::string> project_id, account_id;
  std::string template_id;
  std::optional<std::string> period_start, period_end;
  Json tags = Json::array();
};

Result<std::string> bounded_text(const Json& v, const char* key, std::size_t limit) {
  if (!v.is_string()) return invalid_params(std::string(key) + " must be a string");
  std::string t = v.get<std::string>();
  // The limit counts bytes, not characters, so a text with accented or Asian letters reaches it
  // sooner.
  if (t.size() > limit) {
    return invalid_params(std::string(key) + " must be at most " + std::to_string(limit) +
                          " bytes");
  }
  return t;
}

// Missing, null and blank values all come out as no value, so "   " clears a field just as null
// does. The size is checked before trimming, so surrounding spaces count towards the limit.
Result<std::optional<std::string>> optional_field(const Json& r, const char* key,
                                                  std::size_t limit) {
  auto it = r.find(key);
  if (it == r.end() || it->is_null()) return std::optional<std::string>();
  KOVRA_TRY(auto t, bounded_text(*it, key, limit));
  t = trimmed(t);
  if (t.empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(t));
}

// Trimmed, without empty or repeated tags, in the order given.
Result<Json> read_tags(const Json& v) {
  // Null stands for no tags, which lets a patch clear them.
  if (v.is_null()) return Json::array();
  if (!v.is_array()) return invalid_params("tags must be a list of strings");
  // The number of entries is checked before blanks and repeats are dropped, so those count towards
  // the limit too.
  if (v.size() > kMaxTagCount) {
    return invalid_params("at most " + std::to_string(kMaxTagCount) + " tags");
  }
  Json out = Json::array();
  std::set<std::string> seen;
  for (const auto& e : v) {
    KOVRA_TRY(auto t, bounded_text(e, "tags", kMaxTagBytes));
    t = trimmed(t);
    // The set remembers the trimmed texts already taken, and its insert succeeds only for a new
    // one: [" a", "a", "", "b"] becomes ["a", "b"]. The comparison is exact, so "A" and "a" both
    // stay.
    if (!t.empty() && seen.insert(t).second) out.push_back(t);
  }
  return out;
}

// Reads every field of a full record (a stored note with a patch laid over it, or a new one).
Result<NoteFields> read_fields(const Json& r) {
  NoteFields f;
  auto title = r.find("title");
  if (title == r.end()) return invalid_params("title must be a non-empty string");
  // A null title fails here as not being a string, while a title of spaces passes this check and
  // is refused after trimming.
  KOVRA_TRY(f.title, bounded_text(*title, "title", kMaxNameBytes));
  f.title = trimmed(f.title);
  if (f.title.empty()) return invalid_params("title must be a non-empty string");
  // Content is kept exactly as given, without trimming, since leading spaces can carry meaning in
  // Markdown. A missing or null value leaves it empty.
  if (auto it = r.find("content_md"); it != r.end() && !it->is_null()) {
    KOVRA_TRY(f.content_md, bounded_text(*it, "content_md", kMaxNoteBytes));
  }
  KOVRA_TRY(f.project_id, optional_field(r, "project_id", kMaxNameBytes));
  KOVRA_TRY(f.account_id, optional_field(r, "account_id", kMaxNameBytes));
  KOVRA_TRY(auto tpl, optional_field(r, "template", kMaxNameBytes));
  f.template_id = tpl.value_or("");
  KOVRA_TRY(f.period_start, optional_field(r, "period_start", 64));
  KOVRA_TRY(f.period_end, optional_field(r, "period_end", 64));
  if (auto it = r.find("tags"); it != r.end()) {
    KOVRA_TRY(f.tags, read_tags(*it));
  }
  return f;
}

// Two kinds of absence are kept apart: a database error fails the result, while an unknown id
// succeeds with an empty optional, so the caller can word its own message.
Result<std::optional<std::string>> template_text(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare("SELECT content FROM note_templates WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return std::optional<std::string>();
  return std::optional<std::string>(stmt.text(0));
}

// A LIKE pattern matching `text` anywhere, its wildcards taken literally (ESCAPE '\').
std::string like_pattern(std::string_view text) {
  std::string out = "%";
  for (char c : text) {
    // The backslash is escaped along with the two wildcards because it is the escape character
    // itself. For example 50%_a becomes %50\%\_a%, which finds that text literally.
    if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('%');
  return out;
}

}  // namespace

Result<Json> get_note(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare(std::string(kSelect) + " WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY(auto row, stmt.step());
  if (!row) return not_found("note not found: " + id);
  return read_row(stmt);
}

Result<Json> create_note(Database& db, const Json& record) {
  if (!record.is_object()) return invalid_params("note must be an object");
  KOVRA_TRY(auto f, read_fields(record));
  // A named template must exist even when the note brings its own content. Its text is used only
  // when the content is wholly empty; content of spaces counts as given and is kept.
  if (!f.template_id.empty()) {
    KOVRA_TRY(auto text, template_text(db, f.template_id));
    if (!text) return invalid_params("unknown note template: " + f.template_id);
    if (f.content_md.empty()) f.content_md = *text;
  }
  // The revision is one above the highest stored, so it orders notes even when their times are
  // equal. If the highest note is deleted its number can return, which still leaves the new note
  // above those that remain. Parameter 10 is used twice, so a new note starts with equal creation
  // and update times.
  KOVRA_TRY(auto stmt,
            db.prepare("INSERT INTO notes (id, title, content_md, project_id, account_id, "
                       "template, period_start, period_end, tags_json, created_at, updated_at, "
                       "revision) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10, "
                       "(SELECT COALESCE(MAX(revision), 0) + 1 FROM notes))"));
  const std::string id = new_id();
  stmt.bind(1, id)
      .bind(2, f.title)
      .bind(3, f.content_md)
      .bind(4, f.project_id)
      .bind(5, f.account_id)
      .bind(6, f.template_id)
      .bind(7, f.period_start)
      .bind(8, f.period_end)
      .bind(9, f.tags.dump())
      .bind(10, now_utc_text());
  KOVRA_TRY_VOID(stmt.run());
  return get_note(db, id);
}

Result<Json> list_notes(Database& db, const NoteScope& scope,
                        const std::optional<std::string>& keyword) {
  // The condition WHERE 1 holds for each row, so every later filter can be appended with AND,
  // whether or not another one came before it.
  std::string sql = std::string(kSelect) + " WHERE 1";
  std::vector<std::string> args;
  // The project takes precedence: when both scopes are given, the account is ignored and not
  // combined with it.
  if (scope.project_id) {
    args.push_back(*scope.project_id);
    sql += " AND project_id = ?" + std::to_string(args.size());
  } else if (scope.account_id) {
    args.push_back(*scope.account_id);
    sql += " AND account_id = ?" + std::to_string(args.size());
  }
  // The placeholder number is the argument count after the push, so a keyword is ?2 beside a scope
  // and ?1 alone, and the one bound pattern serves all three comparisons. The CASE guards
  // json_each, which raises an error on malformed JSON and would otherwise fail the whole search
  // because of one bad row.
  if (keyword && !trimmed(*keyword).empty()) {
    args.push_back(like_pattern(trimmed(*keyword)));
    const std::string n = std::to_string(args.size());
    // Tags match by their values: the list's JSON text would let "[", "," or a quote match.
    sql += " AND (title LIKE ?" + n + " ESCAPE '\\' OR content_md LIKE ?" + n +
           " ESCAPE '\\' OR CASE WHEN json_valid(tags_json) THEN EXISTS (SELECT 1 FROM "
           "json_each(notes.tags_json) AS tag WHERE tag.type = 'text' AND tag.value LIKE ?" +
           n + " ESCAPE '\\') ELSE 0 END)";
  }
  sql += " ORDER BY revision DESC LIMIT " + std::to_string(kMaxListed);
  KOVRA_TRY(auto stmt, db.prepare(sql));
  // SQLite numbers parameters from 1, hence the shift from the vector's index.
  for (std::size_t i = 0; i < args.size(); ++i) stmt.bind(static_cast<int>(i + 1), args[i]);
  Json items = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] { items.push_back(read_row(stmt)); }));
  // The size must be taken before the items are moved into the answer. It counts the notes
  // returned, so it does not exceed 5000 even when more match.
  const auto count = items.size();
  return Json{{"items", std::move(items)}, {"total", count}};
}

Result<Json> update_note(Database& db, const std::string& id, const Json& patch) {
  KOVRA_TRY(auto current, get_note(db, id));
  // A null patch returns the note untouched. An empty object, by contrast, goes through the update
  // and so gives the note a new time and revision.
  if (patch.is_null()) return current;
  if (!patch.is_object()) return invalid_params("patch must be an object");
  // The template is left out, so it is fixed at creation. The id and the times cannot be patched
  // either, although they are present in the record being patched.
  static const std::set<std::string> kFields = {
      "title", "content_md", "tags", "project_id", "account_id", "period_start", "period_end"};
  for (const auto& [k, v] : patch.items()) {
    if (!kFields.contains(k)) return invalid_params("unknown note field: " + k);
    // The patch is laid over the stored note in memory only, and the result is then checked as a
    // whole. A null here clears an optional field, but a null title is refused by read_fields and
    // nothing is written.
    current[k] = v;
  }
  KOVRA_TRY(auto f, read_fields(current));
  KOVRA_TRY(auto stmt,
            db.prepare("UPDATE notes SET title = ?1, content_md = ?2, project_id = ?3, "
                       "account_id = ?4, period_start = ?5, period_end = ?6, tags_json = ?7, "
                       "updated_at = ?8, revision = (SELECT COALESCE(MAX(revision), 0) + 1 FROM "
                       "notes) WHERE id = ?9"));
  stmt.bind(1, f.title)
      .bind(2, f.content_md)
      .bind(3, f.project_id)
      .bind(4, f.account_id)
      .bind(5, f.period_start)
      .bind(6, f.period_end)
      .bind(7, f.tags.dump())
      .bind(8, now_utc_text())
      .bind(9, id);
  KOVRA_TRY_VOID(stmt.run());
  return get_note(db, id);
}

Status delete_note(Database& db, const std::string& id) {
  KOVRA_TRY(auto stmt, db.prepare("DELETE FROM notes WHERE id = ?1"));
  stmt.bind(1, id);
  KOVRA_TRY_VOID(stmt.run());
  // No changed row means the id did not exist, which is reported as a failure and not as a quiet
  // success.
  if (db.changes() == 0) return not_found("note not found: " + id);
  return ok_status();
}

Result<Json> list_note_templates(Database& db) {
  KOVRA_TRY(auto stmt,
            db.prepare("SELECT id, name, content FROM note_templates ORDER BY position, id"));
  Json out = Json::array();
  KOVRA_TRY_VOID(for_each_row(stmt, [&] {
    out.push_back(Json{{"id", stmt.text(0)}, {"name", stmt.text(1)}, {"content", stmt.text(2)}});
  }));
  return Json{{"templates", std::move(out)}};
}

}  // namespace kovra::engine::store
