// Splitting delimited text (comma, semicolon or tab, chosen from the header line) into cells.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::engine::importers {

// Cells are views: into the text given to parse_csv_head (which must outlive the table), into
// the text parse_csv keeps, or, for quoted cells that had to be rewritten, into strings the
// table keeps. Building a cell is one view, never a string grown character by character.
struct CsvTable {
  char delimiter = ',';
  std::vector<std::string> headers;
  bool cell_too_large = false;

  std::size_t row_count() const { return lines.size(); }
  std::span<const std::string_view> row(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : row_ends[i - 1];
    return {cells.data() + begin, row_ends[i] - begin};
  }
  // The line of the file the row starts on, counted from 1 (the header is usually line 1).
  std::size_t line(std::size_t i) const { return lines[i]; }

  std::unique_ptr<const std::string> owned_text;
  std::unique_ptr<std::deque<std::string>> rewritten = std::make_unique<std::deque<std::string>>();
  std::vector<std::string_view> cells;  // all rows' cells, blank rows dropped
  std::vector<std::size_t> row_ends;    // row i holds cells [row_ends[i-1], row_ends[i])
  std::vector<std::size_t> lines;
};

inline constexpr std::size_t kMaxCsvCellBytes = 64 * 1024;

// Reads the header and at most `max_rows` rows (all when max_rows is npos).
CsvTable parse_csv_head(std::string_view text, std::size_t max_rows);
// Reads every row of a text the table then keeps.
CsvTable parse_csv(std::string text);

// The column each of our field names would come from, by the header's wording.
std::map<std::string, std::string> suggest_csv_mapping(const std::vector<std::string>& headers);

// Share (0..1) of the required fields that the headers name.
double csv_header_coverage(const std::vector<std::string>& headers);

}  // namespace kovra::engine::importers
