// A report laid out on a grid of absolute columns, the same whether it came from HTML (colspans
// expanded, hidden cells set aside) or from an xlsx sheet. MT5 reports are read from this.
#pragma once

#include <string>
#include <vector>

#include "html_table.hpp"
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

Grid grid_from_html(const HtmlDocument& doc);
Grid grid_from_xlsx(const std::vector<XlsxSheet>& sheets);

}  // namespace kovra::engine::importers
