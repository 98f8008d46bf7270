// Splitting delimited text (comma, semicolon or tab, chosen from the header line) into cells.
#pragma once

#include <array>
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
// No spreadsheet has more columns than this (Excel's last is XFD): a row any wider is read as a
// file too large, as an oversized cell is, so that no reader lays out more than this per row.
inline constexpr std::size_t kMaxCsvColumns = 16384;

// Reads a text one row at a time without keeping the rows before: the header on construction
// (the first row that is not blank), then each further row that is not blank. Cells are views
// into the text (which must outlive the reader) or into quoted cells the reader rewrote and
// keeps.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);

  // Where the reader stands: the next row it reads starts there.
  struct Position {
    std::size_t offset = 0;  // into text()
    std::size_t line = 1;
  };
  Position position() const { return {i_, line_}; }
  // A reader of another reader's text() and delimiter from `at` on, with no header: for reading
  // parts of one file side by side.
  CsvReader(std::string_view text, char delimiter, Position at);
  // The text read, without its byte-order mark.
  std::string_view text() const { return text_; }

  char delimiter() const { return delimiter_; }
  const std::vector<std::string>& headers() const { return headers_; }
  // Moves to the next row; false at the end, or once a cell is too large to be a real one or a
  // row wider than kMaxCsvColumns.
  bool next();
  // The current row's cells, valid until next().
  std::span<const std::string_view> row() const { return cells_; }
  // The line of the file the row starts on, counted from 1.
  std::size_t line() const { return row_line_; }
  bool cell_too_large() const { return too_large_; }
  std::unique_ptr<std::deque<std::string>> take_rewritten() { return std::move(rewritten_); }

 private:
  bool stops(char c) const { return stop_[static_cast<unsigned char>(c)]; }
  // One row, blank or not, into cells_; false at the end or on a cell too large.
  bool read_row();
  bool read_cell();
  // A quoted cell: a plain view when it holds no doubled quote and ends at its closing quote,
  // else rewritten once. Text after the closing quote belongs to the cell, as Excel reads it.
  std::string_view read_quoted();

  std::string_view text_;
  std::size_t i_ = 0;
  std::size_t line_ = 1;
  std::size_t row_line_ = 0;
  char delimiter_ = ',';
  bool too_large_ = false;
  void stop_at(char delimiter);

  std::array<bool, 256> stop_{};  // the bytes that end an unquoted cell
  std::vector<std::string_view> cells_;
  std::vector<std::string> headers_;
  std::unique_ptr<std::deque<std::string>> rewritten_ = std::make_unique<std::deque<std::string>>();
};

// How many rows a whole text holds, and whether a cell in it is too large: a pass that keeps
// nothing, for readers that size their output before reading it row by row. With `part_rows`, it
// also keeps where every part of that many rows starts (after the header), so that the parts can
// be read side by side.
struct CsvScan {
  std::size_t rows = 0;
  bool cell_too_large = false;
  std::vector<CsvReader::Position> part_starts;
};
CsvScan scan_csv(std::string_view text, std::size_t part_rows = 0);

// A stretch of a text's rows read on its own: from `start` up to the byte `end`, where a row ends.
struct CsvPart {
  CsvReader::Position start;
  std::size_t end = 0;
  std::size_t line_breaks = 0;  // in the stretch: about its row count
};
// The rows of `text` from `from` on in parts of about `part_bytes`, each ending after a line
// break, with the line each starts on; found without reading the rows, so only where no cell can
// hold a line break (no quote after `from`); nullopt otherwise.
std::optional<std::vector<CsvPart>> split_unquoted(std::string_view text, CsvReader::Position from,
                                                   std::size_t part_bytes);

// Reads the header and at most `max_rows` rows (all when max_rows is npos).
CsvTable parse_csv_head(std::string_view text, std::size_t max_rows);
// Reads every row of a text the table then keeps.
CsvTable parse_csv(std::string text);

// The column each of our field names would come from, by the header's wording.
std::map<std::string, std::string> suggest_csv_mapping(const std::vector<std::string>& headers);

// Share (0..1) of the required fields that the headers name.
double csv_header_coverage(const std::vector<std::string>& headers);

}  // namespace kovra::engine::importers
