#include "report_grid.hpp"

#include "report_values.hpp"

namespace kovra::engine::importers {
namespace {
constexpr std::size_t kMaxColumns = 256;
}  // namespace

std::size_t GridRow::filled() const {
  std::size_t n = 0;
  for (const auto& c : cells)
    if (!c.empty()) ++n;
  return n;
}

Grid grid_from_html(const HtmlDocument& doc) {
  Grid grid;
  grid.title = doc.title;
  grid.rows.reserve(doc.rows.size());
  for (const HtmlRow& row : doc.rows) {
    GridRow out;
    out.number = grid.rows.size() + 1;
    std::size_t col = 0;
    for (const HtmlCell& cell : row.cells) {
      if (cell.cls.find("hidden") != std::string::npos) {
        if (!out.hidden.empty() && !cell.text.empty()) out.hidden += ' ';
        out.hidden += cell.text;
        continue;
      }
      if (col >= kMaxColumns) break;  // no real report is this wide
      if (out.cells.size() < col + 1) out.cells.resize(col + 1);
      out.cells[col] = cell.text;
      col += cell.colspan;
    }
    grid.rows.push_back(std::move(out));
  }
  return grid;
}

Grid grid_from_xlsx(const std::vector<XlsxSheet>& sheets) {
  Grid grid;
  for (const XlsxSheet& sheet : sheets) {
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      const auto& row = sheet.rows[r];
      GridRow out;
      out.number = r + 1;
      out.cells.reserve(row.size());
      for (const auto& c : row) out.cells.emplace_back(trim(c));
      grid.rows.push_back(std::move(out));
    }
  }
  if (!grid.rows.empty() && !grid.rows.front().cells.empty())
    grid.title = grid.rows.front().cells[0];
  return grid;
}

}  // namespace kovra::engine::importers
