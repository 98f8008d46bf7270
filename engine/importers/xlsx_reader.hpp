// Cell texts of an xlsx workbook, read with hard limits so a hostile archive cannot exhaust memory.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "imported_report.hpp"

namespace kovra::engine::importers {

struct XlsxSheet {
  std::string name;
  // rows[r][c] is the text of the cell in row r+1, column c+1 ("" when empty). Numbers keep the
  // text the file stores (e.g. "0.88683999999999996"); shared and inline strings are resolved.
  std::vector<std::vector<std::string>> rows;
};

struct XlsxLimits {
  std::size_t max_part_bytes;   // one inflated part
  std::size_t max_total_bytes;  // all inflated parts together
  std::size_t max_entries = 10000;
  std::size_t max_cells = 20'000'000;
};

bool looks_like_zip(std::span<const std::byte> bytes);
bool looks_like_legacy_xls(std::span<const std::byte> bytes);

Expected<std::vector<XlsxSheet>, ImportError> read_xlsx(std::span<const std::byte> bytes,
                                                        const XlsxLimits& limits);

// Only the workbook's shared strings, in order (enough to tell what a report is).
Expected<std::vector<std::string>, ImportError> read_xlsx_shared_strings(
    std::span<const std::byte> bytes, const XlsxLimits& limits);

}  // namespace kovra::engine::importers
