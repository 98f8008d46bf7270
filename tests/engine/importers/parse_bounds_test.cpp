// What a file costs to parse stays proportional to its size: small files laid out to name far
// more than they hold are read within a bounded cell count or refused as too large, in the
// importers' own error form, before the memory is taken.
#include "parse_bounds.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "costly_layouts.hpp"
#include "csv_repair.hpp"
#include "csv_table.hpp"
#include "html_table.hpp"
#include "imported_report.hpp"
#include "report_grid.hpp"
#include "xlsx_reader.hpp"

namespace kovra::engine::importers {
namespace {

using namespace testing_zip;

const XlsxLimits kLimits{256u << 20, 512u << 20};
const std::string kTooLarge = "文件内容超出可导入的大小上限，无法导入。";

std::size_t cells_of(const Grid& grid) {
  std::size_t n = 0;
  for (const auto& row : grid.rows) n += row.cells.size();
  return n;
}

TEST(ParseBounds, TheBudgetIsTheSourceSizeAboveAnAllowance) {
  ParseBudget small(10);
  EXPECT_TRUE(small.take_cells(ParseBudget::kCellAllowance));
  EXPECT_FALSE(small.take_cells(1));
  EXPECT_TRUE(small.take_text(ParseBudget::kTextAllowance - 1));
  EXPECT_FALSE(small.take_text(2));  // nothing taken by a refusal
  EXPECT_TRUE(small.take_text(1));
  ParseBudget large(50u << 20);
  EXPECT_TRUE(large.take_cells(50u << 20));
  EXPECT_FALSE(large.take_cells(1));
}

// 1,600 rows of one cell in column XFD: about 9 KiB. Read as 1,600 cells, laid out as none (a
// report grid sets aside columns past its 256), so the import ends as a file without a report.
TEST(ParseBounds, OneCellPerRowInTheLastColumnIsReadAsTheCellsItHolds) {
  for (const std::size_t rows : {std::size_t{1600}, std::size_t{6000}}) {
    SCOPED_TRACE(rows);
    const auto xlsx = far_column_xlsx(rows);
    if (rows == 1600) EXPECT_LT(xlsx.size(), 12u * 1024);
    auto sheets = read_xlsx(xlsx, kLimits);
    ASSERT_TRUE(sheets.has_value()) << sheets.error().message;
    ASSERT_EQ(sheets->size(), 1u);
    const XlsxSheet& sheet = sheets->front();
    ASSERT_EQ(sheet.rows.size(), rows);
    std::size_t cells = 0;
    for (const auto& row : sheet.rows) {
      cells += row.cells.size();
      ASSERT_EQ(row.cells.size(), 1u);
      EXPECT_EQ(row.cells.front().column, 16383u);
    }
    EXPECT_EQ(cells, rows);
    auto grid = grid_from_xlsx(*sheets);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(cells_of(*grid), 0u);
    EXPECT_LE(grid->rows.size(), rows);
    // Read whole, it holds no report table.
    for (const char* type : {"mt5_xlsx", "mt5_strategy_tester_xlsx", ""}) {
      SCOPED_TRACE(type);
      auto r = import_report(xlsx, type, ImportOptions{});
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(r.error().code, "PARSER.UNSUPPORTED_FORMAT");
    }
  }
}

// Within the grid's columns, one cell per row far right costs the row's width: 6,000 rows in
// column IV (the 256th) would lay out 1.5 million cells from 33 KiB, and are refused.
TEST(ParseBounds, ARowsWidthIsPaidForBeforeItIsLaidOut) {
  const auto few = far_column_xlsx(1000, false, "IV");
  auto sheets = read_xlsx(few, kLimits);
  ASSERT_TRUE(sheets.has_value());
  auto grid = grid_from_xlsx(*sheets);
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ(cells_of(*grid), 1000u * 256);

  const auto many = far_column_xlsx(6000, false, "IV");
  EXPECT_LT(many.size(), 40u * 1024);
  sheets = read_xlsx(many, kLimits);
  ASSERT_TRUE(sheets.has_value());
  grid = grid_from_xlsx(*sheets);
  ASSERT_FALSE(grid.has_value());
  EXPECT_EQ(grid.error().code, "IMPORT.TOO_LARGE");
  EXPECT_EQ(grid.error().message, kTooLarge + "（xlsx: 单元格数量）");
  auto r = import_report(many, "mt5_xlsx", ImportOptions{});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
}

// Rows far down cost nothing but the rows that hold cells, and the blank run before them is
// laid out short: the report's row numbers stay the sheet's.
TEST(ParseBounds, RowsFarDownAreNotLaidOutOneByOne) {
  const std::string xml =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Title</t></is></c></row>"
      "<row r=\"1048576\"><c r=\"B1048576\"><v>7</v></c></row>";
  auto sheets = read_xlsx(workbook_of(xml), kLimits);
  ASSERT_TRUE(sheets.has_value());
  ASSERT_EQ(sheets->front().rows.size(), 2u);
  EXPECT_EQ(sheets->front().rows[1].number, 1048576u);
  auto grid = grid_from_xlsx(*sheets);
  ASSERT_TRUE(grid.has_value());
  ASSERT_EQ(grid->rows.size(), 2u + kMaxBlankRun);
  EXPECT_EQ(grid->title, "Title");
  EXPECT_EQ(grid->rows.back().number, 1048576u);
  EXPECT_EQ(grid->rows.back().at(1), "7");
  EXPECT_TRUE(grid->rows[1].cells.empty());
}

// Cells out of column order, and a column given twice, read as the file lays them out last.
TEST(ParseBounds, CellsOfARowAreKeptInColumnOrder) {
  const std::string xml =
      "<row r=\"2\"><c r=\"C2\"><v>3</v></c><c r=\"A2\"><v>1</v></c><c r=\"C2\"><v>4</v></c>"
      "</row><row r=\"2\"><c r=\"B2\"><v>2</v></c></row>";
  auto sheets = read_xlsx(workbook_of(xml), kLimits);
  ASSERT_TRUE(sheets.has_value());
  ASSERT_EQ(sheets->front().rows.size(), 1u);
  const auto& cells = sheets->front().rows[0].cells;
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].text, "1");
  EXPECT_EQ(cells[1].column, 1u);  // from the row given again
  EXPECT_EQ(cells[1].text, "2");
  EXPECT_EQ(cells[2].column, 2u);
  EXPECT_EQ(cells[2].text, "4");
  EXPECT_FALSE(read_xlsx(workbook_of("<row r=\"3\"/><row r=\"2\"/>"), kLimits).has_value());
}

// One 100 KB shared string named by 4,000 cells (about 32 KiB) would be 400 MB of copies: the
// text of the cells is bounded by the text the workbook inflates to, checked before each copy.
TEST(ParseBounds, ASharedStringNamedByThousandsOfCellsIsRefusedBeforeItIsCopied) {
  const auto xlsx = shared_string_xlsx(100'000, 4000);
  EXPECT_LT(xlsx.size(), 48u * 1024);
  auto sheets = read_xlsx(xlsx, kLimits);
  ASSERT_FALSE(sheets.has_value());
  EXPECT_EQ(sheets.error().code, "IMPORT.TOO_LARGE");
  EXPECT_EQ(sheets.error().message, kTooLarge + "（xlsx: 文本）");
  for (const char* type : {"mt5_xlsx", ""}) {
    SCOPED_TRACE(type);
    auto r = import_report(xlsx, type, ImportOptions{});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
  }
  // Named by a few cells, the same string reads, each cell with the whole text.
  sheets = read_xlsx(shared_string_xlsx(100'000, 100), kLimits);
  ASSERT_TRUE(sheets.has_value());
  ASSERT_EQ(sheets->front().rows.size(), 100u);
  EXPECT_EQ(sheets->front().rows[99].cells[0].text.size(), 100'000u);
}

// A row wider than any spreadsheet is a file too large, however its cells are read.
TEST(ParseBounds, ACsvRowWiderThanAnySpreadsheetIsTooLarge) {
  const std::string wide = wide_header_csv(kMaxCsvColumns + 1, 2);
  for (const char* type : {"manual_csv", "fxblue_csv"}) {
    auto r = import_report(bytes_of(wide), type, ImportOptions{});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
  }
  auto preview = csv_repair_preview(bytes_of(wide));
  ASSERT_FALSE(preview.has_value());
  EXPECT_EQ(preview.error().code, "IMPORT.TOO_LARGE");
  // At the bound, the header reads (and the sample rows are laid out under it).
  preview = csv_repair_preview(bytes_of(wide_header_csv(kMaxCsvColumns, 20)));
  ASSERT_TRUE(preview.has_value());
  EXPECT_EQ(preview->headers.size(), kMaxCsvColumns);
}

// Text nested a thousand tables deep would be copied into every cell around it: 100 MB of
// copies from 100 KB. Each byte copied is taken from the budget first.
TEST(ParseBounds, TextNestedManyTablesDeepIsNotCopiedForEveryTable) {
  const std::string html = nested_tables_html(1000, 100'000);
  auto doc = read_html_tables(html);
  ASSERT_FALSE(doc.has_value());
  EXPECT_EQ(doc.error().code, "IMPORT.TOO_LARGE");
  EXPECT_EQ(doc.error().message, kTooLarge + "（HTML: 文本）");
  for (const char* type : {"mt4_html", "mt5_html", "mt5_strategy_tester_html"}) {
    SCOPED_TRACE(type);
    auto r = import_report(bytes_of(html), type, ImportOptions{});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
  }
  // A few tables deep, the same text reads.
  EXPECT_TRUE(read_html_tables(nested_tables_html(10, 100'000)).has_value());
}

// Column spans lay out cells the text does not hold: 10,000 rows spanning 255 columns (430 KB)
// would be 2.5 million cells, and are refused.
TEST(ParseBounds, ColumnSpansArePaidForBeforeTheyAreLaidOut) {
  std::string html = "<html><body><table>";
  for (int r = 0; r < 10000; ++r) html += "<tr><td colspan=255>x</td><td>y</td></tr>";
  html += "</table></body></html>";
  auto doc = read_html_tables(html);
  ASSERT_TRUE(doc.has_value());
  auto grid = grid_from_html(*doc, html.size());
  ASSERT_FALSE(grid.has_value());
  EXPECT_EQ(grid.error().message, kTooLarge + "（HTML: 单元格数量）");
  auto r = import_report(bytes_of(html), "mt5_html", ImportOptions{});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "IMPORT.TOO_LARGE");
  // A thousand such rows fit the allowance.
  html = "<html><body><table>";
  for (int r = 0; r < 1000; ++r) html += "<tr><td colspan=255>x</td><td>y</td></tr>";
  doc = read_html_tables(html + "</table></body></html>");
  ASSERT_TRUE(doc.has_value());
  grid = grid_from_html(*doc, html.size());
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ(cells_of(*grid), 1000u * 256);
}

}  // namespace
}  // namespace kovra::engine::importers
