// Splitting delimited text (comma, semicolon or tab, chosen from the header line) into cells.
#include "csv_table.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "csv_repair.hpp"
#include "report_values.hpp"

namespace kovra::engine::importers {
namespace {

// Counts each candidate outside quotes, so a;b;"c,d" scores two semicolons and no comma. A doubled
// quote flips the flag twice and changes nothing.
char pick_delimiter(std::string_view first_line) {
  std::size_t counts[3] = {0, 0, 0};
  const char cand[3] = {',', ';', '\t'};
  bool quoted = false;
  for (char c : first_line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    for (int k = 0; k < 3; ++k)
      if (c == cand[k]) ++counts[k];
  }
  // Only a strictly higher count replaces the best, so ties go to the earlier candidate, and a
  // line with no delimiter at all gives a comma.
  int best = 0;
  for (int k = 1; k < 3; ++k)
    if (counts[k] > counts[best]) best = k;
  return cand[best];
}

// Header text reduced to letters and digits, plus '/' kept ("s/l", "buy/sell").
std::string normalise_header(std::string_view h) {
  std::string out;
  for (char c : trim(h)) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u))
      out += static_cast<char>(std::tolower(u));
    else if (c == '/' || c == '#' || static_cast<unsigned char>(c) >= 0x80)
      out += c;
  }
  if (out.size() >= 2 && out.front() == '<' && out.back() == '>')
    out = out.substr(1, out.size() - 2);
  return out;
}

struct Alias {
  std::string_view field;
  // Unfilled slots stay empty and are skipped by the lookup.
  std::array<std::string_view, 8> names;  // normalised, in order of preference
};

constexpr Alias kAliases[] = {
    {"ticket", {"ticket", "order", "position", "positionid", "orderid", "deal", "id", "#"}},
    {"symbol", {"symbol", "item", "instrument", "pair", "market"}},
    {"side", {"buy/sell", "side", "direction", "type", "action", "ordertype"}},
    {"open_time", {"opentime", "opendate", "timeopen", "opentimeutc", "entrytime", "open"}},
    {"close_time", {"closetime", "closedate", "timeclose", "closetimeutc", "exittime", "close"}},
    {"lots", {"lots", "volume", "lot", "size", "quantity", "vol"}},
    {"open_price", {"openprice", "priceopen", "entryprice", "openrate"}},
    {"close_price", {"closeprice", "priceclose", "exitprice", "closerate"}},
    {"sl", {"s/l", "sl", "stoploss", "stop"}},
    {"tp", {"t/p", "tp", "takeprofit", "target"}},
    {"commission", {"commission", "commissions", "comm", "fee", "fees"}},
    {"swap", {"swap", "swaps", "rollover", "storage"}},
    {"profit", {"profit", "grossprofit", "p/l", "pl", "pnl", "profitloss"}},
    {"profit_net", {"netprofit", "profitnet", "net", "netpl", "netpnl"}},
    {"magic", {"magic", "magicnumber", "expertid", "magicno"}},
    {"comment", {"comment", "ordercomment", "comments", "note"}},
};

}  // namespace

namespace {

// Line breaks inside a quoted cell, so rows keep the line they start on.
std::size_t line_breaks(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))) ++n;
  }
  return n;
}

// A row of delimiters only, such as ",,", counts as blank too.
bool blank(std::span<const std::string_view> cells) {
  for (std::string_view c : cells)
    if (!trim(c).empty()) return false;
  return true;
}

}  // namespace

void CsvReader::stop_at(char delimiter) {
  delimiter_ = delimiter;
  for (const char c : {delimiter_, '\n', '\r'}) stop_[static_cast<unsigned char>(c)] = true;
}

// The offset counts into text(), after any byte-order mark was removed, and is clamped so that one
// past the end gives a reader with no rows.
CsvReader::CsvReader(std::string_view text, char delimiter, Position at)
    : text_(text), i_(std::min(at.offset, text.size())), line_(at.line) {
  stop_at(delimiter);
}

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
  stop_at(pick_delimiter(text_.substr(0, text_.find_first_of("\r\n"))));
  // The first row that is not blank names the columns.
  while (read_row()) {
    if (blank(cells_)) continue;
    for (std::string_view c : cells_) headers_.emplace_back(trim(c));
    break;
  }
}

bool CsvReader::next() {
  while (read_row()) {
    if (!blank(cells_)) return true;
  }
  return false;
}

// Text that ends in a line break yields no extra row, while a trailing delimiter does add an empty
// last cell: "a," has two cells. Once a cell or row was too large, every later call fails as well.
bool CsvReader::read_row() {
  cells_.clear();
  if (too_large_ || i_ >= text_.size()) return false;
  row_line_ = line_;
  for (;;) {
    if (!read_cell()) return false;
    if (i_ < text_.size() && text_[i_] == delimiter_) {
      ++i_;
      continue;
    }
    break;
  }
  if (i_ < text_.size()) {  // a line break ends the row
    // "\r\n" is stepped over as one break; otherwise the "\n" would be read as a blank row and the
    // line numbers would drift.
    if (text_[i_] == '\r' && i_ + 1 < text_.size() && text_[i_ + 1] == '\n') ++i_;
    ++i_;
    ++line_;
  }
  return true;
}

bool CsvReader::read_cell() {
  const std::size_t n = text_.size();
  std::string_view cell;
  if (i_ < n && text_[i_] == '"') {
    cell = read_quoted();
  } else {
    std::size_t j = i_;
    while (j < n && !stops(text_[j])) ++j;
    cell = text_.substr(i_, j - i_);
    i_ = j;
  }
  // Runs before the push, so a row may hold exactly kMaxCsvColumns cells and the next one fails.
  // The row is then left incomplete in cells_, and next() returns false.
  if (cell.size() > kMaxCsvCellBytes || cells_.size() == kMaxCsvColumns) {
    too_large_ = true;
    return false;
  }
  cells_.push_back(cell);
  return true;
}

std::string_view CsvReader::read_quoted() {
  const std::size_t n = text_.size();
  const std::size_t open = i_ + 1;
  std::size_t close = text_.find('"', open);
  // A quote that is never closed makes the rest of the text one cell.
  if (close == std::string_view::npos) close = n;
  const bool doubled = close + 1 < n && text_[close + 1] == '"';
  if (!doubled && (close + 1 >= n || stops(text_[close + 1]))) {
    const std::string_view cell = text_.substr(open, close - open);
    line_ += line_breaks(cell);
    i_ = std::min(close + 1, n);
    return cell;
  }
  // A deque does not move its strings when it grows, so views of cells rewritten earlier stay
  // valid. For "a""b" the loop below appends a, then one quote, then b.
  std::string& out = rewritten_->emplace_back();
  std::size_t j = open;
  for (;;) {
    const std::size_t quote = std::min(text_.find('"', j), n);
    out.append(text_.substr(j, quote - j));
    if (quote + 1 < n && text_[quote + 1] == '"') {
      out += '"';
      j = quote + 2;
      continue;
    }
    j = std::min(quote + 1, n);
    break;
  }
  // Text between the closing quote and the next stop joins the cell: "a"b gives ab.
  std::size_t k = j;
  while (k < n && !stops(text_[k])) ++k;
  out.append(text_.substr(j, k - j));
  line_ += line_breaks(text_.substr(open, j - open));
  i_ = k;
  return out;
}

CsvScan scan_csv(std::string_view text, std::size_t part_rows) {
  CsvReader reader(text);
  CsvScan scan;
  // The position is taken before next() moves on, so a part may begin with blank rows, which its
  // own reader skips too. With part_rows 1000, rows 0, 1000 and 2000 start parts.
  for (CsvReader::Position at = reader.position(); reader.next(); at = reader.position()) {
    if (part_rows > 0 && scan.rows % part_rows == 0) scan.part_starts.push_back(at);
    ++scan.rows;
  }
  scan.cell_too_large = reader.cell_too_large();
  return scan;
}

namespace {

// Row ends as the reader counts them: "\r\n", a lone "\r" or a lone "\n".
std::size_t count_line_breaks(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n') {
      ++n;
    } else if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) {
      ++n;
    }
  }
  return n;
}

}  // namespace

// Cuts after the first "\n" found at least part_bytes on, so a "\r\n" pair is never split between
// parts. Text without any "\n" becomes a single part.
std::optional<std::vector<CsvPart>> split_unquoted(std::string_view text, CsvReader::Position from,
                                                   std::size_t part_bytes) {
  const std::size_t size = text.size();
  if (from.offset >= size) return std::vector<CsvPart>{};
  if (text.find('"', from.offset) != std::string_view::npos) return std::nullopt;
  std::vector<CsvPart> parts;
  for (std::size_t at = from.offset; at < size;) {
    const std::size_t nl =
        text.find('\n', std::min(size, at + std::max<std::size_t>(part_bytes, 1)));
    const std::size_t end = nl == std::string_view::npos ? size : nl + 1;
    parts.push_back({{at, 0}, end, 0});
    at = end;
  }
  tbb::parallel_for(std::size_t{0}, parts.size(), [&](std::size_t k) {
    CsvPart& p = parts[k];
    p.line_breaks = count_line_breaks(text.substr(p.start.offset, p.end - p.start.offset));
  });
  std::size_t line = from.line;
  for (CsvPart& p : parts) {
    p.start.line = line;
    line += p.line_breaks;
  }
  return parts;
}

CsvTable parse_csv_head(std::string_view text, std::size_t max_rows) {
  CsvTable table;
  if (max_rows == std::string_view::npos) {
    // Cells per byte as the first 64 KiB have them: reserving saves regrowing a large vector.
    const std::string_view head = text.substr(0, 64 * 1024);
    const auto breaks = static_cast<double>(std::count_if(head.begin(), head.end(), [](char c) {
      return c == ',' || c == ';' || c == '\t' || c == '\n';
    }));
    const double per_byte = head.empty() ? 0.0 : (breaks + 1) / static_cast<double>(head.size());
    table.cells.reserve(
        static_cast<std::size_t>(per_byte * 1.05 * static_cast<double>(text.size())) + 16);
  }
  CsvReader reader(text);
  table.delimiter = reader.delimiter();
  table.headers = reader.headers();
  // The limit is tested first, so no row beyond it is read. If a cell is too large, the rows
  // before it remain in the table, and callers must check cell_too_large.
  while (table.row_count() < max_rows && reader.next()) {
    const auto row = reader.row();
    table.cells.insert(table.cells.end(), row.begin(), row.end());
    table.row_ends.push_back(table.cells.size());
    table.lines.push_back(reader.line());
  }
  table.cell_too_large = reader.cell_too_large();
  // Moves the strings that cells may point into, so it has to follow the last next(). The deque
  // itself stays where it is and the views hold.
  table.rewritten = reader.take_rewritten();
  return table;
}

CsvTable parse_csv(std::string text) {
  // The text sits on the heap before any view is made, so moving the table does not move the
  // characters its cells point at.
  auto owned = std::make_unique<const std::string>(std::move(text));
  CsvTable table = parse_csv_head(*owned, std::string_view::npos);
  table.owned_text = std::move(owned);
  return table;
}

std::map<std::string, std::string> suggest_csv_mapping(const std::vector<std::string>& headers) {
  std::vector<std::string> norm;
  norm.reserve(headers.size());
  for (const auto& h : headers) norm.push_back(normalise_header(h));
  std::map<std::string, std::string> mapping;
  std::vector<bool> used(headers.size(), false);
  for (const Alias& alias : kAliases) {
    bool found = false;
    // Name order outranks column order: with headers Order and Ticket, the ticket field takes
    // Ticket. Among equally worded headers the first wins.
    for (std::string_view name : alias.names) {
      if (name.empty() || found) continue;
      for (std::size_t i = 0; i < norm.size(); ++i) {
        if (!used[i] && norm[i] == name) {
          mapping.emplace(std::string(alias.field), headers[i]);
          used[i] = true;
          found = true;
          break;
        }
      }
    }
  }
  return mapping;
}

// A net profit column stands in for profit. Five of the six required fields give about 0.83;
// detect_csv turns full coverage into its cap of 0.9.
double csv_header_coverage(const std::vector<std::string>& headers) {
  const auto mapping = suggest_csv_mapping(headers);
  std::size_t hit = 0, total = 0;
  for (std::string_view f : kCsvRequiredFields) {
    ++total;
    if (mapping.count(std::string(f)) || (f == "profit" && mapping.count("profit_net"))) ++hit;
  }
  return total ? static_cast<double>(hit) / static_cast<double>(total) : 0.0;
}

}  // namespace kovra::engine::importers
