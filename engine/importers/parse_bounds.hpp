// What reading a file may cost, in proportion to its size: a small file must not take the
// machine's memory however it is laid out.
//
// Every reader that lays a file's cells out (the report grid of MT5 HTML and xlsx reports, the
// optimisation table) takes each cell it holds, filled or blank, from a cell budget, and every
// byte of cell text it copies from a text budget, before it takes the memory. Both budgets are
// the size of the text the cells are read from (the decoded text of a CSV or HTML file, the
// inflated XML of a workbook's parts), plus an allowance that every file gets whatever its size.
// A real report spends at least one byte of that text on each cell it lays out and on each byte
// of text it holds, so none comes near; a file that names one far column per row, one long
// shared string from thousands of cells, or a wide header over short rows is refused as too
// large instead. The columns of a row are bounded apart (kMaxReportColumns, kMaxCsvColumns,
// the optimisation table's own bound), and so are the cells of a workbook (XlsxLimits).
#pragma once

#include <algorithm>
#include <cstddef>

namespace kovra::engine::importers {

class ParseBudget {
 public:
  static constexpr std::size_t kCellAllowance = std::size_t{1} << 20;   // 1,048,576 cells
  static constexpr std::size_t kTextAllowance = std::size_t{16} << 20;  // 16 MiB

  // The budget of cells read from `source_bytes` bytes of text.
  explicit ParseBudget(std::size_t source_bytes)
      : cells_left_(std::max(kCellAllowance, source_bytes)),
        text_left_(std::max(kTextAllowance, source_bytes)) {}

  // Take `n` cells, or nothing and false when they would pass the budget.
  [[nodiscard]] bool take_cells(std::size_t n) { return take(cells_left_, n); }
  // Take `bytes` of copied text, or nothing and false when they would pass the budget.
  [[nodiscard]] bool take_text(std::size_t bytes) { return take(text_left_, bytes); }

 private:
  static bool take(std::size_t& left, std::size_t n) {
    if (n > left) return false;
    left -= n;
    return true;
  }
  std::size_t cells_left_;
  std::size_t text_left_;
};

}  // namespace kovra::engine::importers
