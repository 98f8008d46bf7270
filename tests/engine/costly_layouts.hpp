// Small files laid out so that a reader that materialises what they name, rather than what they
// hold, would take far more memory than their size: one cell per row in the last column (XFD),
// one long shared string named by thousands of cells, a wide header over short rows, text nested
// many tables deep. Shared by the importer and engine tests and the importers' benchmark.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "test_zip.hpp"

namespace kovra::engine::testing_zip {

inline const std::string kSheetOpen =
    "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
    "2006/main\"><sheetData>";
inline const std::string kSheetClose = "</sheetData></worksheet>";

// A one-sheet workbook of the given sheet rows (and shared strings, when not empty).
inline std::vector<std::byte> workbook_of(const std::string& rows,
                                          const std::string& shared_strings = {}) {
  std::vector<std::pair<std::string, std::string>> parts = {
      {"xl/workbook.xml", kWorkbook},
      {"xl/_rels/workbook.xml.rels", kRels},
      {"xl/worksheets/sheet1.xml", kSheetOpen + rows + kSheetClose}};
  if (!shared_strings.empty()) parts.emplace_back("xl/sharedStrings.xml", shared_strings);
  return make_zip(parts);
}

// `rows` rows each holding one number in column XFD (the last: 16,384 columns), or another;
// with `header`,
// a first row naming a result and a parameter in A and B, as an optimisation file's would.
// 1,600 rows deflate to about 9 KiB.
inline std::vector<std::byte> far_column_xlsx(std::size_t rows, bool header = false,
                                              const std::string& column = "XFD") {
  std::string xml;
  std::size_t r = 1;
  if (header) {
    xml +=
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Profit</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>Period</t></is></c></row>";
    ++r;
  }
  for (std::size_t i = 0; i < rows; ++i, ++r) {
    const std::string n = std::to_string(r);
    xml += "<row r=\"" + n + "\"><c r=\"" + column + n + "\"><v>" + std::to_string(i % 97) +
           "</v></c></row>";
  }
  return workbook_of(xml);
}

// One shared string of `text_bytes` bytes named by `cells` cells, one per row in column A.
// 100 KB named by 4,000 cells is about 32 KiB.
inline std::vector<std::byte> shared_string_xlsx(std::size_t text_bytes, std::size_t cells) {
  std::string text;
  text.reserve(text_bytes + 32);
  for (std::size_t i = 0; text.size() < text_bytes; ++i)
    text += "comment " + std::to_string(i % 1000) + "; ";
  text.resize(text_bytes);
  const std::string sst =
      "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
      "main\" count=\"" +
      std::to_string(cells) + "\" uniqueCount=\"1\"><si><t>" + text + "</t></si></sst>";
  std::string xml;
  for (std::size_t r = 1; r <= cells; ++r) {
    const std::string n = std::to_string(r);
    xml += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>0</v></c></row>";
  }
  return workbook_of(xml, sst);
}

// A header of `columns` names ("Profit", "p1", ...) over `rows` rows of "1,1": 1,024 columns
// over 40,000 rows is about 161 KiB.
inline std::string wide_header_csv(std::size_t columns, std::size_t rows) {
  std::string csv = "Profit";
  for (std::size_t c = 1; c < columns; ++c) csv += ",p" + std::to_string(c);
  csv += "\n";
  for (std::size_t r = 0; r < rows; ++r) csv += "1,1\n";
  return csv;
}

// `depth` tables each inside a cell of the one around it, around `text_bytes` of text: every
// cell holds the text of the tables inside it.
inline std::string nested_tables_html(std::size_t depth, std::size_t text_bytes) {
  std::string html = "<html><head><title>Statement</title></head><body>";
  for (std::size_t d = 0; d < depth; ++d) html += "<table><tr><td>";
  html += std::string(text_bytes, 'x');
  for (std::size_t d = 0; d < depth; ++d) html += "</td></tr></table>";
  return html + "</body></html>";
}

}  // namespace kovra::engine::testing_zip
