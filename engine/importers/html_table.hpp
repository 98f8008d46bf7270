// Table rows of an HTML report in document order, as the exporters lay them out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "imported_report.hpp"

namespace kovra::engine::importers {

struct HtmlCell {
  std::string text;   // visible text, entities decoded, <br> as a space, trimmed
  std::string title;  // the title attribute (MT4 keeps comments there)
  std::string cls;    // the class attribute
  std::size_t colspan = 1;
};

struct HtmlRow {
  std::size_t table = 0;  // ordinal of the innermost enclosing table
  std::vector<HtmlCell> cells;
};

struct HtmlDocument {
  std::string title;
  std::vector<HtmlRow> rows;
  std::vector<std::string> bold_texts;  // <b> and <div> text outside tables (broker line, ...)
};

// Parses UTF-8 HTML. Refuses input nested so deeply that tree building itself becomes a risk.
Expected<HtmlDocument, ImportError> read_html_tables(std::string_view utf8);

// Joins the texts of a row's cells with " | " (for label matching and messages).
std::string row_text(const HtmlRow& row);

}  // namespace kovra::engine::importers
