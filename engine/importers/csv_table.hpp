// Splitting delimited text (comma, semicolon or tab, chosen from the header line) into cells.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovra::engine::importers {

struct CsvTable {
  char delimiter = ',';
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> rows;  // blank lines dropped
  bool cell_too_large = false;
};

inline constexpr std::size_t kMaxCsvCellBytes = 64 * 1024;

// Reads the header and at most `max_rows` rows (all when max_rows is npos).
CsvTable parse_csv_head(std::string_view text, std::size_t max_rows);
inline CsvTable parse_csv(std::string_view text) {
  return parse_csv_head(text, std::string_view::npos);
}

// The column each of our field names would come from, by the header's wording.
std::map<std::string, std::string> suggest_csv_mapping(const std::vector<std::string>& headers);

// Share (0..1) of the required fields that the headers name.
double csv_header_coverage(const std::vector<std::string>& headers);

}  // namespace kovra::engine::importers
