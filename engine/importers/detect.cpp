// Format detection from content first; the file name only breaks ties.
#include <algorithm>
#include <cctype>

#include "csv_table.hpp"
#include "imported_report.hpp"
#include "kovra/text.hpp"
#include "text_decoding.hpp"
#include "xlsx_reader.hpp"

namespace kovra::engine::importers {
namespace {

using compute::ascii_lower;

bool contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

std::string extension_of(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return ascii_lower(file_name.substr(dot + 1));
}

Detection detect_xlsx(std::span<const std::byte> bytes) {
  // The report's title and header lines are among the first shared strings; sheets that keep
  // their text inline are read whole.
  const XlsxLimits limits{64ull << 20, 128ull << 20};
  std::string head;
  if (auto strings = read_xlsx_shared_strings(bytes, limits); strings && !strings->empty()) {
    for (std::size_t i = 0; i < strings->size() && i < 40; ++i)
      head += ascii_lower((*strings)[i]) + "\n";
  } else if (auto sheets = read_xlsx(bytes, limits)) {
    for (const auto& sheet : *sheets)
      for (const auto& row : sheet.rows) {
        if (row.number > 12) break;
        for (const auto& cell : row.cells) head += ascii_lower(cell.text) + "\n";
      }
  } else {
    return {};
  }
  if (contains(head, "strategy tester") || contains(head, "(build ")) {
    return {"mt5_strategy_tester_xlsx", 0.95};
  }
  // History reports print "Account: 123 (USD, Server, demo, Hedge)" and sections of positions.
  if (contains(head, "report") || contains(head, ", hedge)") || contains(head, ", netting)") ||
      contains(head, ", demo,") || contains(head, ", real,") || contains(head, ", contest,")) {
    return {"mt5_xlsx", 0.9};
  }
  return {"mt5_xlsx", 0.5};
}

Detection detect_html(std::string_view low) {
  const bool mt5_tester = contains(low, "content=\"strategy tester\"");
  const bool mt5_terminal = contains(low, "content=\"client terminal\"");
  if (mt5_tester) return {"mt5_strategy_tester_html", 0.98};
  if (mt5_terminal) return {"mt5_html", 0.98};
  // MT4 statements and tester reports: "Statement:" / "Strategy Tester:" titles, or the
  // Closed Transactions table of a statement.
  if (contains(low, "<title>statement") || contains(low, "<title>detailed statement") ||
      contains(low, "<title>strategy tester") || contains(low, "closed transactions") ||
      contains(low, "metaquotes software corp")) {
    return {"mt4_html", 0.95};
  }
  // Reports whose broker translated these labels still carry the classes MT4 gives its date
  // and amount cells.
  if (contains(low, "msdate") && contains(low, "mspt")) return {"mt4_html", 0.9};
  return {"", 0.0};
}

Detection detect_csv(std::string_view text, bool csv_named) {
  const CsvTable table = parse_csv_head(text, 2);
  if (table.headers.empty()) return {};
  std::string joined;
  for (const auto& h : table.headers) joined += ascii_lower(h) + "|";
  if (contains(joined, "<date>") && contains(joined, "<balance>") && contains(joined, "<equity>"))
    return {"mt5_tester_graph_csv", 0.95};
  if (contains(joined, "buy/sell") && contains(joined, "open date") &&
      contains(joined, "close date"))
    return {"fxblue_csv", 0.9};
  if (table.headers.size() >= 4) {
    const double cover = csv_header_coverage(table.headers);
    if (cover > 0.0) return {"manual_csv", std::min(0.9, 0.4 + cover / 2)};
  }
  // Delimited text of unknown layout: a CSV whose columns the user can map by hand.
  if (csv_named && table.headers.size() >= 2 && table.row_count() > 0) return {"manual_csv", 0.2};
  return {};
}

}  // namespace

Detection detect(std::span<const std::byte> bytes, std::string_view file_name) {
  if (bytes.empty()) return {};
  if (looks_like_zip(bytes)) return detect_xlsx(bytes);
  if (looks_like_legacy_xls(bytes)) return {};
  const std::string ext = extension_of(file_name);
  const std::size_t probe = std::min<std::size_t>(bytes.size(), 256 * 1024);
  const DecodedText head =
      decode_to_utf8(bytes.first(probe & ~std::size_t{1}), sniff_encoding(bytes));
  const std::string low = ascii_lower(head.utf8);
  if (contains(low.substr(0, 4096), "<!doctype html") || contains(low.substr(0, 4096), "<html") ||
      ext == "htm" || ext == "html") {
    Detection d = detect_html(low);
    if (!d.source_type.empty()) return d;
  }
  if (ext == "htm" || ext == "html") return {};
  return detect_csv(head.utf8, ext == "csv" || ext == "txt");
}

std::string detect_source_type(std::span<const std::byte> bytes, std::string_view file_name) {
  return detect(bytes, file_name).source_type;
}

}  // namespace kovra::engine::importers
