// CSV trade histories: our own mapping-driven reader, used for hand-made files, the signal-history
// export (found by header wording) and the FX Blue account-history export.
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "csv_repair.hpp"
#include "csv_table.hpp"
#include "huge_pages.hpp"
#include "import_errors.hpp"
#include "report_checks.hpp"
#include "report_values.hpp"
#include "server_time.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace {

// A field with no column comes back from `of` as nullopt, which `cell` turns into empty text, so
// read_part asks for optional fields without testing whether the file has them.
struct Columns {
  std::map<std::string, std::size_t> index;  // field -> column
  std::optional<std::size_t> record_type;    // a "Type" column beside the buy/sell one
  std::optional<std::size_t> of(const std::string& field) const {
    auto it = index.find(field);
    if (it == index.end()) return std::nullopt;
    return it->second;
  }
};

// A row shorter than the header reads as empty cells instead of running past its end. The result
// is a view, so read_part copies into a std::string whatever it keeps.
std::string_view cell(std::span<const std::string_view> row, std::optional<std::size_t> col) {
  if (!col || *col >= row.size()) return {};
  return trim(row[*col]);
}

enum class RowKind { Trade, Pending, Cash, Skip };

// The order of the tests matters: cash words are looked for anywhere in the text before the side
// is considered. `side` is written only for Trade and Pending, while `cash_kind` is reset on every
// call. "Buy Limit" gives side "buy" and Pending, "1" gives "sell" and Trade, and an empty cell
// ends as Skip.
RowKind classify(std::string_view side_text, std::string& side, std::string& cash_kind) {
  const std::string s = ascii_lower(trim(side_text));
  cash_kind.clear();
  if (s.find("balance") != std::string::npos || s.find("deposit") != std::string::npos ||
      s.find("withdraw") != std::string::npos) {
    cash_kind = "balance";
    return RowKind::Cash;
  }
  if (s.find("credit") != std::string::npos) {
    cash_kind = "credit";
    return RowKind::Cash;
  }
  const bool pending = s.find("limit") != std::string::npos || s.find("stop") != std::string::npos;
  // Words beginning with "buy" match by prefix so that "buy stop" keeps its side, but the short
  // codes must match in full, or "10" would be taken for a side.
  if (s.rfind("buy", 0) == 0 || s == "long" || s == "0" || s == "b") {
    side = "buy";
    return pending ? RowKind::Pending : RowKind::Trade;
  }
  if (s.rfind("sell", 0) == 0 || s == "short" || s == "1" || s == "s") {
    side = "sell";
    return pending ? RowKind::Pending : RowKind::Trade;
  }
  return RowKind::Skip;
}

// What one part of a file's rows holds.
struct RowsPart {
  std::vector<ImportedTrade> trades;
  std::vector<CashFlow> cash_flows;
  std::size_t open_positions = 0;
  std::size_t cancelled_orders = 0;
  // Summed over the parts by import_rows and reported as one warning; these rows never fail the
  // import.
  std::size_t skipped = 0;
};

// Every row `reader` reads.
Expected<RowsPart, ImportError> read_part(CsvReader& reader, std::size_t rows_hint,
                                          const Columns& cols, const ImportOptions& options) {
  RowsPart part;
  // Looked up once before the loop, since each lookup is a string search in a map and would
  // otherwise be repeated for every cell of every row.
  const auto c_ticket = cols.of("ticket"), c_symbol = cols.of("symbol"), c_side = cols.of("side"),
             c_open = cols.of("open_time"), c_close = cols.of("close_time"),
             c_lots = cols.of("lots"), c_op = cols.of("open_price"), c_cp = cols.of("close_price"),
             c_sl = cols.of("sl"), c_tp = cols.of("tp"), c_comm = cols.of("commission"),
             c_swap = cols.of("swap"), c_profit = cols.of("profit"), c_net = cols.of("profit_net"),
             c_magic = cols.of("magic"), c_comment = cols.of("comment");
  part.trades.reserve(rows_hint);

  while (reader.next()) {
    const auto row = reader.row();
    const std::size_t line = reader.line();
    std::string side, cash_kind;
    RowKind kind = classify(cell(row, c_side), side, cash_kind);
    // Exports with both a record-type column and a buy/sell column (FX Blue: "Closed
    // position", "Open position", "Deposit", "Cancelled order") say the row kind in the former.
    if (cols.record_type) {
      // "Open position" and "Cancelled order" rows may carry a buy or sell side too, so they are
      // counted and left here before the side can make trades of them. "Closed position" matches
      // none of these words and keeps the kind its side cell gave.
      const std::string rt = ascii_lower(cell(row, cols.record_type));
      std::string unused;
      if (rt.find("open") != std::string::npos) {
        ++part.open_positions;
        continue;
      }
      if (rt.find("cancel") != std::string::npos || rt.find("pending") != std::string::npos ||
          rt.find("order") != std::string::npos) {
        ++part.cancelled_orders;
        continue;
      }
      // Only a Cash answer overrides the side cell. The side goes into `unused`, so the record
      // type cannot replace the one already read from the buy/sell column.
      if (classify(rt, unused, cash_kind) == RowKind::Cash) kind = RowKind::Cash;
    }
    const auto profit = parse_number(cell(row, c_profit));
    const auto net = parse_number(cell(row, c_net));
    if (kind == RowKind::Cash) {
      CashFlow cf;
      cf.row = line;
      // Unreadable amounts stay NaN, so the checks refuse the row.
      cf.amount = profit ? *profit
                  : net  ? *net
                         : (cell(row, c_profit).empty() && cell(row, c_net).empty()
                                ? 0.0
                                : std::numeric_limits<double>::quiet_NaN());
      // Cash rows have a single moment, which may stand in either time column; the opening one is
      // preferred.
      std::string_view when = cell(row, c_open);
      if (when.empty()) when = cell(row, c_close);
      cf.time_text = std::string(when);
      cf.time = server_to_utc(parse_report_time(when).value_or(0), options);
      cf.comment = std::string(cell(row, c_comment));
      // Credit keeps its kind whatever its sign. Otherwise the sign decides: -200 is a withdrawal,
      // 200 and 0 are deposits.
      cf.kind = cash_kind == "credit" ? "credit" : (cf.amount < 0 ? "withdrawal" : "deposit");
      part.cash_flows.push_back(std::move(cf));
      continue;
    }
    // Limit and stop orders never became trades, so they share the counter with the cancelled
    // orders of the record-type column.
    if (kind == RowKind::Pending) {
      ++part.cancelled_orders;
      continue;
    }
    if (kind == RowKind::Skip) {  // no trade at all: a note, a total, a heading
      ++part.skipped;
      continue;
    }
    const auto open_t = parse_report_time(cell(row, c_open));
    const std::string_view close_text = cell(row, c_close);
    // An empty close cell means the position is still open. This has to come before the time check
    // below, which would otherwise fail the whole file for it; a close text that is present but
    // unreadable does fail it.
    if (close_text.empty()) {
      ++part.open_positions;
      continue;
    }
    const auto close_t = parse_report_time(close_text);
    // Built where it is kept: a trade is large, and moving 100,000 of them shows.
    ImportedTrade& t = part.trades.emplace_back();
    t.row = line;
    t.ticket = std::string(cell(row, c_ticket));
    // One unreadable time ends the part with an error. Line and ticket are filled in first because
    // the error names them, and the half-built trade is dropped together with `part`.
    if (!open_t || !close_t) return invalid_value_error(line, t.ticket, "开仓或平仓时间无法识别");
    t.symbol = std::string(cell(row, c_symbol));
    t.side = side;
    t.lots = required_number(cell(row, c_lots));
    t.open_time = server_to_utc(*open_t, options);
    t.close_time = server_to_utc(*close_t, options);
    t.open_time_text = std::string(cell(row, c_open));
    t.close_time_text = std::string(close_text);
    t.open_price = amount_or_zero(cell(row, c_op));
    t.close_price = amount_or_zero(cell(row, c_cp));
    t.sl = price_level(cell(row, c_sl));
    t.tp = price_level(cell(row, c_tp));
    t.commission = amount_or_zero(cell(row, c_comm));
    t.swap = amount_or_zero(cell(row, c_swap));
    // The profit column wins when it is readable, and the net is then computed: 100 with
    // commission -7 and swap -2 gives 91. With only a net of 91 the sum is undone, 91 + 7 + 2 =
    // 100. When neither is readable this first branch runs too, so required_number judges the
    // profit cell.
    if (profit || !net) {
      t.profit = required_number(cell(row, c_profit));
      t.profit_net = t.profit + t.commission + t.swap;
    } else {
      t.profit_net = *net;
      t.profit = *net - t.commission - t.swap;
    }
    t.magic = as_int64(parse_number(cell(row, c_magic)));
    t.comment = std::string(cell(row, c_comment));
  }
  // A faulty row returns from inside the loop before this is reached, which is why import_rows
  // scans again for oversized cells when a part fails.
  if (reader.cell_too_large()) return too_large_error("CSV");
  return part;
}

// Parts of a file read side by side: large enough that starting a part costs nothing beside
// reading it. A file without quotes is cut by bytes at line breaks; one with quotes (where a cell
// may hold a line break) by rows, found by a first pass over them.
constexpr std::size_t kBytesPerPart = 1 << 20;
// Also passed on as the row count to reserve for each part of a quoted file. 100,000 rows make 7
// parts, the last one only partly filled.
constexpr std::size_t kRowsPerPart = 16384;

// A whole file's rows: its text (in place when it is UTF-8 already), the header's reader and
// where each part of the rows after it starts and ends.
struct CsvRows {
  std::string converted;
  // Points either into the caller's bytes or into `converted`, so those bytes must outlive this
  // object.
  std::string_view text;
  std::vector<CsvPart> parts;
  // Empty until read_rows has settled `text`, which the reader is built on; `headers()` may be
  // called only after that.
  std::optional<CsvReader> reader;
  const std::vector<std::string>& headers() const { return reader->headers(); }
};

// Every row of the file, its parts read side by side and joined in file order; the first
// faulty row in file order fails the whole, as when the rows are read one after the other, and
// an oversized cell anywhere fails it before any row does.
Expected<ImportedReport, ImportError> import_rows(const CsvRows& rows, const Columns& cols,
                                                  std::string source_type,
                                                  const ImportOptions& options) {
  const std::size_t parts = rows.parts.size();
  const std::string_view text = rows.reader->text();
  // Each task fills only its own slot, so the parts need no lock, and the slot number keeps the
  // file order whichever task ends first.
  std::vector<std::optional<Expected<RowsPart, ImportError>>> read(parts);
  tbb::parallel_for(std::size_t{0}, parts, [&](std::size_t k) {
    const CsvPart& p = rows.parts[k];
    // Only the tail is cut off. The text still begins where the file's does, so the offset in
    // `p.start` stays valid.
    CsvReader reader(text.substr(0, p.end), rows.reader->delimiter(), p.start);
    read[k].emplace(read_part(reader, p.line_breaks, cols, options));
  });

  ImportedReport report;
  report.source_type = std::move(source_type);
  report.summary.report_type = report.source_type;
  report.summary.report_label = "CSV";
  std::size_t trades = 0, skipped = 0;
  std::vector<std::size_t> first_trade(parts);
  // Walking the parts in file order makes the earliest failure the one returned. `first_trade` is
  // a running sum: parts with 3, 0 and 5 trades start at 0, 3 and 3, with 8 in all.
  for (std::size_t k = 0; k < parts; ++k) {
    auto& part = *read[k];
    if (!part) {
      // Parts cut by bytes had no pass before them that looked for oversized cells.
      if (scan_csv(rows.text).cell_too_large) return too_large_error("CSV");
      return std::move(part).error();
    }
    first_trade[k] = trades;
    trades += part->trades.size();
  }
  // The order matters: reserve obtains the memory without touching it, the page calls work on it
  // while it is still unused, and resize then constructs the trades in place without allocating
  // again.
  report.trades.reserve(trades);
  advise_huge_pages(report.trades);
  fault_in_side_by_side(report.trades);
  report.trades.resize(trades);
  // The target ranges follow from `first_trade` and do not overlap, so the parts can be moved in
  // at the same time.
  tbb::parallel_for(std::size_t{0}, parts, [&](std::size_t k) {
    std::vector<ImportedTrade>& from = (*read[k])->trades;
    std::move(from.begin(), from.end(), report.trades.begin() + first_trade[k]);
    std::vector<ImportedTrade>().swap(from);  // each part's memory goes once it is joined
  });
  for (auto& part : read) {
    RowsPart& p = **part;
    std::move(p.cash_flows.begin(), p.cash_flows.end(), std::back_inserter(report.cash_flows));
    report.open_positions += p.open_positions;
    report.cancelled_orders += p.cancelled_orders;
    skipped += p.skipped;
  }
  if (skipped > 0) {
    report.warnings.push_back(message(MessageCode::ImportRowsSkipped,
                                      std::to_string(skipped) + " 行无法识别，已跳过。",
                                      nlohmann::json{{"n", skipped}}));
  }
  // A file holding only cash flows, open positions or skipped rows is refused here, even though
  // its rows were read without error.
  if (report.trades.empty()) return empty_trades_error();
  return report;
}

// Returned by pointer because `text` may view `converted`: moving the struct itself could move a
// short string's characters and leave the view dangling.
Expected<std::unique_ptr<CsvRows>, ImportError> read_rows(std::span<const std::byte> bytes) {
  auto rows = std::make_unique<CsvRows>();
  if (auto text = utf8_in_place(bytes)) {
    rows->text = *text;
  } else {
    rows->converted = decode_to_utf8(bytes).utf8;
    rows->text = rows->converted;
  }
  rows->reader.emplace(rows->text);
  if (rows->reader->cell_too_large()) return too_large_error("CSV");
  const std::string_view text = rows->reader->text();
  // Starts at the reader's position, after the header, so no part reads the header as a row.
  if (auto parts = split_unquoted(text, rows->reader->position(), kBytesPerPart)) {
    rows->parts = std::move(*parts);
  } else {
    CsvScan scan = scan_csv(rows->text, kRowsPerPart);
    if (scan.cell_too_large) return too_large_error("CSV");
    for (std::size_t k = 0; k < scan.part_starts.size(); ++k) {
      // A part ends where the next one starts, and the last one runs to the end of the text, so no
      // row is lost or read twice.
      const std::size_t end =
          k + 1 < scan.part_starts.size() ? scan.part_starts[k + 1].offset : text.size();
      rows->parts.push_back({scan.part_starts[k], end, kRowsPerPart});
    }
  }
  if (rows->headers().empty()) return unsupported_format_error("CSV");
  return rows;
}

// The comparison is exact, and the first of several equal headers wins. A header that is not found
// leaves its field out without an error, so callers check for required columns themselves.
Columns columns_from(const std::vector<std::string>& headers,
                     const std::map<std::string, std::string>& by_header) {
  Columns cols;
  for (const auto& [field, header] : by_header) {
    for (std::size_t i = 0; i < headers.size(); ++i) {
      if (headers[i] == header) {
        cols.index[field] = i;
        break;
      }
    }
  }
  return cols;
}

}  // namespace

// Unlike import_mapped_csv, this runs neither the size and time zone checks nor check_report on
// its result.
Expected<ImportedReport, ImportError> import_csv_by_headers(std::span<const std::byte> bytes,
                                                            std::string source_type,
                                                            const ImportOptions& options) {
  KOVRA_TRY(auto rows, read_rows(bytes));
  const auto& headers = rows->headers();
  const auto mapping = suggest_csv_mapping(headers);
  for (std::string_view f : kCsvRequiredFields) {
    // A net profit column can stand in for profit, because read_part works the gross figure back
    // from it.
    if (!mapping.count(std::string(f)) && !(f == "profit" && mapping.count("profit_net")))
      return csv_mapping_error(std::string("缺少列: ") + std::string(f));
  }
  Columns cols = columns_from(headers, mapping);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    // A lone "Type" column that is mapped to the side stays the side. It becomes the record type
    // only when the side comes from another column.
    if (ascii_lower(trim(headers[i])) == "type" && cols.of("side") != i) cols.record_type = i;
  }
  return import_rows(*rows, cols, std::move(source_type), options);
}

Expected<CsvPreview, ImportError> csv_repair_preview(std::span<const std::byte> bytes) {
  const DecodedText text = decode_to_utf8(bytes);
  CsvTable table = parse_csv_head(text.utf8, 20);
  if (table.cell_too_large) return too_large_error("CSV");
  if (table.headers.empty()) return unsupported_format_error("CSV");
  CsvPreview p;
  p.headers = table.headers;
  for (std::size_t i = 0; i < table.row_count(); ++i) {
    const auto row = table.row(i);
    auto& out = p.sample_rows.emplace_back(row.begin(), row.end());
    // Makes each sample row as wide as the header: 3 cells under 5 headers gain 2 empty ones, and
    // surplus cells are dropped.
    out.resize(p.headers.size());
  }
  for (std::string_view f : kCsvRequiredFields) p.required_fields.emplace_back(f);
  for (std::string_view f : kCsvOptionalFields) p.optional_fields.emplace_back(f);
  p.suggested_mapping = suggest_csv_mapping(p.headers);
  p.confidence = csv_header_coverage(p.headers);
  p.message = p.confidence >= 1.0 ? "已自动识别全部必填列，请确认对应关系后导入。"
                                  : "部分必填列未能自动识别，请手动选择对应的列。";
  return p;
}

Expected<ImportedReport, ImportError> import_mapped_csv(std::span<const std::byte> bytes,
                                                        const CsvMapping& mapping,
                                                        const ImportOptions& options) {
  if (bytes.size() > options.max_file_bytes) return too_large_error("CSV");
  if (auto bad_zone = check_server_time_zone(options)) return *bad_zone;
  KOVRA_TRY(auto rows, read_rows(bytes));
  const auto& headers = rows->headers();
  std::map<std::string, std::string> by_header;
  for (const auto& [field, header] : mapping) {
    // A field without a chosen header counts as unmapped. That is fine for an optional field; a
    // required one is caught by the loop further down.
    if (!header || header->empty()) continue;
    bool known = false;
    for (std::string_view f : kCsvRequiredFields) known |= (f == field);
    for (std::string_view f : kCsvOptionalFields) known |= (f == field);
    if (!known) return csv_mapping_error("未知字段: " + field);
    bool present = false;
    for (const auto& h : headers) present |= (h == *header);
    // Refused here because columns_from would silently leave the field out, and its cells would
    // then read as empty.
    if (!present) return csv_mapping_error("文件中没有列: " + *header);
    by_header[field] = *header;
  }
  for (std::string_view f : kCsvRequiredFields) {
    if (!by_header.count(std::string(f)) && !(f == "profit" && by_header.count("profit_net")))
      return csv_mapping_error(std::string("缺少必填字段: ") + std::string(f));
  }
  // `record_type` stays unset on this path, so the kind of a row comes from its side cell alone.
  KOVRA_TRY(ImportedReport report,
            import_rows(*rows, columns_from(headers, by_header), "manual_csv", options));
  // Runs last, on the joined report, so amounts left as NaN by read_part are refused before the
  // caller sees them.
  if (auto fault = check_report(report)) return *fault;
  return report;
}

}  // namespace kovra::engine::importers
