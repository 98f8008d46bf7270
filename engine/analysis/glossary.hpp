// The glossary of trading terms the pages link to by slug: names in Chinese and English, the
// formula, an explanation, benchmark bands and related terms.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace kovra::engine::analysis {

inline constexpr std::size_t kGlossaryMaxQuery = 200;

// {terms [{slug, name_zh, name_en, abbr, category, formula?, explanation, thresholds [{label,
// rule, tone, note?}], see_also}], categories [{category, count}] in order of first use}.
nlohmann::json glossary_list();

// The term of a slug, or none.
std::optional<nlohmann::json> glossary_term(std::string_view slug);

// {query, terms}: the terms whose names, abbreviation, slug or explanation contain the query
// (ASCII letters compared without case); an empty or blank query matches every term.
nlohmann::json glossary_search(std::string_view query);

}  // namespace kovra::engine::analysis
