// A report laid out on a grid of absolute columns, the same whether it came from HTML (colspans
// expanded, hidden cells set aside) or from an xlsx sheet.
#include "report_grid.hpp"

#include <algorithm>

#include "import_errors.hpp"
#include "parse_bounds.hpp"
#include "report_values.hpp"

namespace kovra::engine::importers {

std::size_t GridRow::filled() const {
  std::size_t n = 0;
  for (const auto& c : cells)
    if (!c.empty()) ++n;
  return n;
}

Expected<Grid, ImportError> grid_from_html(const HtmlDocument& doc, std::size_t source_bytes) {
  ParseBudget budget(source_bytes);
  Grid grid;
  grid.title = doc.title;
  if (!budget.take_cells(doc.rows.size())) return too_large_error("HTML: 单元格数量");
  grid.rows.reserve(doc.rows.size());
  for (const HtmlRow& row : doc.rows) {
    GridRow out;
    out.number = grid.rows.size() + 1;
    // The row's width first, so that its cells are paid for before they are laid out.
    std::size_t width = 0;
    for (std::size_t col = 0; const HtmlCell& cell : row.cells) {
      if (cell.cls.find("hidden") != std::string::npos) continue;
      if (col >= kMaxReportColumns) break;
      width = col + 1;
      col += cell.colspan;
    }
    if (!budget.take_cells(width)) return too_large_error("HTML: 单元格数量");
    out.cells.reserve(width);
    std::size_t col = 0;
    for (const HtmlCell& cell : row.cells) {
      if (cell.cls.find("hidden") != std::string::npos) {
        if (!out.hidden.empty() && !cell.text.empty()) out.hidden += ' ';
        out.hidden += cell.text;
        continue;
      }
      if (col >= kMaxReportColumns) break;  // no real report is this wide
      if (out.cells.size() < col + 1) out.cells.resize(col + 1);
      out.cells[col] = cell.text;
      col += cell.colspan;
    }
    grid.rows.push_back(std::move(out));
  }
  return grid;
}

Expected<Grid, ImportError> grid_from_xlsx(const std::vector<XlsxSheet>& sheets) {
  std::size_t source_bytes = 0;
  for (const XlsxSheet& sheet : sheets) source_bytes += sheet.xml_bytes;
  ParseBudget budget(source_bytes);
  Grid grid;
  for (const XlsxSheet& sheet : sheets) {
    std::size_t next = 1;  // the sheet row the grid stands at
    for (const XlsxRow& row : sheet.rows) {
      // The blank rows before it, a long run of them as kMaxBlankRun rows.
      const std::size_t blanks = std::min(row.number - next, kMaxBlankRun);
      if (!budget.take_cells(blanks + 1)) return too_large_error("xlsx: 单元格数量");
      for (std::size_t b = 0; b < blanks; ++b) {
        GridRow blank;
        blank.number = row.number - blanks + b;
        grid.rows.push_back(std::move(blank));
      }
      next = row.number + 1;
      GridRow out;
      out.number = row.number;
      std::size_t width = 0;
      for (const XlsxCell& c : row.cells)
        if (c.column < kMaxReportColumns) width = c.column + 1;
      if (!budget.take_cells(width)) return too_large_error("xlsx: 单元格数量");
      out.cells.resize(width);
      for (const XlsxCell& c : row.cells)
        if (c.column < kMaxReportColumns) out.cells[c.column] = std::string(trim(c.text));
      grid.rows.push_back(std::move(out));
    }
  }
  if (!grid.rows.empty() && !grid.rows.front().cells.empty())
    grid.title = grid.rows.front().cells[0];
  return grid;
}

}  // namespace kovra::engine::importers
