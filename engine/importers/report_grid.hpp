// A report laid out on a grid of absolute columns, the same whether it came from HTML (colspans
// expanded, hidden cells set aside) or from an xlsx sheet. MT5 reports are read from this.
#pragma once

#include <string>
#include <vector>

#include "html_table.hpp"
#include "imported_report.hpp"
#include "xlsx_reader.hpp"

namespace kovra::engine::importers {

struct GridRow {
  std::size_t number = 0;          // the report's own row number: sheet row or table row
  std::vector<std::string> cells;  // by absolute column; "" where empty
  std::string hidden;              // text of cells the page hides (MT5 keeps comments there)

  const std::string& at(std::size_t col) const {
    static const std::string empty;
    return col < cells.size() ? cells[col] : empty;
  }
  std::size_t filled() const;
};

struct Grid {
  std::string title;
  std::vector<GridRow> rows;
};

// No real report is this wide: cells further right are set aside.
inline constexpr std::size_t kMaxReportColumns = 256;
// Blank rows kept between two rows that hold cells: more of them tell the report nothing more
// (its readers look at most a dozen rows ahead), so a longer gap is laid out as this many.
inline constexpr std::size_t kMaxBlankRun = 16;

// Both lay the rows out within a ParseBudget (parse_bounds.hpp) of the text the document was
// read from, every cell up to a row's last one and every blank row counted: over it, the report
// is refused as too large before the memory is taken.
Expected<Grid, ImportError> grid_from_html(const HtmlDocument& doc, std::size_t source_bytes);
// The sheets' rows by their sheet row numbers, one sheet after the other.
Expected<Grid, ImportError> grid_from_xlsx(const std::vector<XlsxSheet>& sheets);

}  // namespace kovra::engine::importers
