// English texts of the glossary.
const enGlossary: Record<string, string> = {
  "insights_plus.glossary.all": "All {{n}}",
  "insights_plus.glossary.count_summary": "{{terms}} terms / {{cats}} categories",
  "insights_plus.glossary.empty_lib": "The glossary is empty",
  "insights_plus.glossary.empty_select": "Select a term on the left to view details",
  "insights_plus.glossary.index_title": "Term index",
  "insights_plus.glossary.nav_hint": "Browse the visible terms in order",
  "insights_plus.glossary.next": "Next",
  "insights_plus.glossary.no_match": "No matching results",
  "insights_plus.glossary.prev": "Previous",
  "insights_plus.glossary.search_ph": "Search (term / abbreviation / definition)…",
  "insights_plus.glossary.section_benchmark": "Benchmark",
  "insights_plus.glossary.section_explanation": "Explanation",
  "insights_plus.glossary.section_formula": "Formula",
  "insights_plus.glossary.section_see_also": "See also",
};

export default enGlossary;
