// The trading journal: review notes with tags and a scope, and the text templates they start
// from.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/sqlite.hpp"

namespace kovra::engine::store {

struct NoteScope {
  std::optional<std::string> project_id;
  std::optional<std::string> account_id;
};

// Creates a note from the fields of `record` (title, content_md, tags, template, period_start,
// period_end and the scope); an empty content takes the chosen template's text.
Result<nlohmann::json> create_note(Database& db, const nlohmann::json& record);
// Notes of the project when one is given, else of the account, else all; newest change first.
// `keyword` matches title, text and tags.
Result<nlohmann::json> list_notes(Database& db, const NoteScope& scope,
                                  const std::optional<std::string>& keyword);
Result<nlohmann::json> get_note(Database& db, const std::string& id);
// Changes the fields `patch` names; unknown keys are refused.
Result<nlohmann::json> update_note(Database& db, const std::string& id,
                                   const nlohmann::json& patch);
Status delete_note(Database& db, const std::string& id);
Result<nlohmann::json> list_note_templates(Database& db);

}  // namespace kovra::engine::store
