// Cell texts of an xlsx workbook, read with hard limits so a hostile archive cannot exhaust memory.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "imported_report.hpp"

namespace kovra::engine::importers {

struct XlsxCell {
  std::size_t column = 0;  // counted from 0 (A is 0, XFD is 16383)
  // The text the file stores (numbers as written, e.g. "0.88683999999999996"; shared and
  // inline strings resolved); never empty: cells without text are not kept.
  std::string text;
};

struct XlsxRow {
  std::size_t number = 0;       // the sheet's row, counted from 1
  std::vector<XlsxCell> cells;  // in column order, each column once
};

struct XlsxSheet {
  std::string name;
  // Only the rows that hold a cell, in sheet order, and in them only the cells that hold text:
  // a row or a column far out costs nothing but its cells.
  std::vector<XlsxRow> rows;
  std::size_t xml_bytes = 0;  // the inflated size of the sheet's part
};

struct XlsxLimits {
  std::size_t max_part_bytes;   // one inflated part
  std::size_t max_total_bytes;  // all inflated parts together
  std::size_t max_entries = 10000;
  std::size_t max_cells = 20'000'000;
  // All parts together may inflate to no more than this many times the archive's size (real
  // workbooks inflate about 7 to 14 times), or the allowance, whichever is more: the memory a
  // workbook takes stays in proportion to the file, not to what a crafted archive inflates to.
  std::size_t max_inflate_ratio = 64;
  std::size_t inflate_allowance = std::size_t{16} << 20;
  // The text of all cells together, shared strings counted once for every cell that names
  // them, may not pass the inflated size of the parts read (or ParseBudget's allowance).
};

bool looks_like_zip(std::span<const std::byte> bytes);
bool looks_like_legacy_xls(std::span<const std::byte> bytes);

Expected<std::vector<XlsxSheet>, ImportError> read_xlsx(std::span<const std::byte> bytes,
                                                        const XlsxLimits& limits);

// Only the workbook's shared strings, in order (enough to tell what a report is).
Expected<std::vector<std::string>, ImportError> read_xlsx_shared_strings(
    std::span<const std::byte> bytes, const XlsxLimits& limits);

}  // namespace kovra::engine::importers
