// One substituted cell in a real ten-trade MT4 statement: each value either refuses the report,
// naming the row, or is kept with a warning; nothing that would break a later analysis passes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "imported_report.hpp"
#include "kovra/text.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace {

// Changes one piece of a real statement, or builds a tiny CSV, and checks how the importer reacts
// to the bad value. with_cell finds the trade row by kTicket, steps to the wanted cell and swaps
// its content; the result goes through import_report like any file. A fatal fault must come back
// as PARSER.INVALID_VALUE naming the row, and a tolerable one as a warning with a code and
// parameters. The tests read the statement afresh each time, so no change leaks from one case into
// another.
const std::filesystem::path kFixture =
    std::filesystem::path(KOVRA_REAL_FIXTURES) / "mt4_html/rawtrading-gbk-small-pending.html";
// with_cell and trade_of both look for this ticket, so it must name a trade in kFixture.
const std::string kTicket = "134345691";

// Binary mode keeps the bytes as they are on disk; the encoding is left for the importer to work
// out.
std::string statement() {
  std::ifstream in(kFixture, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::byte> bytes_of(std::string_view s) {
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

// The statement with cell `column` of the trade row `kTicket` holding `text` instead.
std::string with_cell(std::size_t column, std::string_view text) {
  std::string html = statement();
  std::size_t at = html.find("<td>" + kTicket + "</td>");
  EXPECT_NE(at, std::string::npos);
  // Searching for "<td" without the closing bracket also finds cells that carry attributes, and at
  // + 1 moves past the current one. Column 0 is the ticket cell itself.
  for (std::size_t c = 0; c < column; ++c) at = html.find("<td", at + 1);
  const std::size_t open = html.find('>', at) + 1;
  const std::size_t close = html.find("</td>", open);
  // Only the text between the tags changes, so the cell's attributes and the row's layout survive.
  html.replace(open, close - open, text);
  return html;
}

// Values are the number of cells to the right of the ticket, which is the number of steps
// with_cell takes. The enum is unscoped, so it converts to the size_t parameter without a cast.
enum Column : std::size_t {
  kOpenTime = 1,
  kSize = 3,
  kItem = 4,
  kStopLoss = 6,
  kCloseTime = 8,
  kCommission = 10,
  kTaxes = 11,
  kSwap = 12,
  kProfit = 13
};

// The reference points into the report passed in, which must outlive it. If the ticket is missing,
// the failure is recorded and the first trade stands in, so the list must not be empty.
const ImportedTrade& trade_of(const ImportedReport& r) {
  for (const auto& t : r.trades)
    if (t.ticket == kTicket) return t;
  ADD_FAILURE() << "no trade " << kTicket;
  return r.trades.front();
}

TEST(ImportedValueChecks, EachFieldIsRefusedWithItsRowOrKeptWithAWarning) {
  auto original = import_report(bytes_of(statement()), "mt4_html", ImportOptions{});
  ASSERT_TRUE(original.has_value()) << original.error().message;
  ASSERT_EQ(original->trades.size(), 10u);
  // The row number comes from importing the untouched statement. Swapping a cell moves no row, so
  // every refusal below must name this same one.
  const std::size_t row = trade_of(*original).row;
  ASSERT_GT(row, 0u);
  const std::string where = "第 " + std::to_string(row) + " 行（订单 " + kTicket + "）";

  struct Case {
    const char* name;
    Column column;
    const char* text;
    const char* refusal;  // the fault the message names; nullptr: imported
  };
  const Case cases[] = {
      {"size NaN", kSize, "NaN", "手数不是正数"},
      {"size zero", kSize, "0", "手数不是正数"},
      {"size negative", kSize, "-0.1", "手数不是正数"},
      {"size beyond any account", kSize, "1e9", "手数超出范围"},
      {"profit too large to sum", kProfit, "1e300", "盈亏不是有效金额"},
      {"profit missing", kProfit, "", "盈亏不是有效金额"},
      {"close before open", kCloseTime, "2025.07.03 15:00:00", "平仓时间早于开仓时间"},
      {"open at the epoch", kOpenTime, "1970.01.01 00:00:00", "开仓时间无法识别或早于 1990-01-01"},
      {"no such day", kCloseTime, "2025.02.30 16:44:04", "开仓或平仓时间无法识别"},
      {"commission NaN", kCommission, "NaN", "手续费不是有效金额"},
      {"commission overflows", kCommission, "1e309", "手续费不是有效金额"},
      {"taxes inf", kTaxes, "inf", "手续费不是有效金额"},
      {"swap inf", kSwap, "inf", "隔夜利息不是有效金额"},
      {"empty item", kItem, "", "品种为空"},
      {"commission left empty", kCommission, "", nullptr},
      {"unreadable stop level", kStopLoss, "abc", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = import_report(bytes_of(with_cell(c.column, c.text)), "mt4_html", ImportOptions{});
    if (c.refusal) {
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(r.error().code, "PARSER.INVALID_VALUE");
      EXPECT_NE(r.error().message.find(where), std::string::npos) << r.error().message;
      // A refusal has to carry three things: the code, the place and the specific fault. Matching
      // only the code would let the wrong check reject the value.
      EXPECT_NE(r.error().message.find(c.refusal), std::string::npos) << r.error().message;
      continue;
    }
    ASSERT_TRUE(r.has_value()) << r.error().message;
    EXPECT_EQ(r->trades.size(), 10u);
    const ImportedTrade& t = trade_of(*r);
    // Both kept cases go through both checks, so the chosen trade must have neither a commission
    // nor a stop level of its own.
    EXPECT_EQ(t.commission, 0.0);
    EXPECT_FALSE(t.sl.has_value());
  }
  // The kept unreadable level says so.
  auto kept = import_report(bytes_of(with_cell(kStopLoss, "abc")), "mt4_html", ImportOptions{});
  ASSERT_TRUE(kept.has_value());
  // Exactly one warning also shows that the rest of the statement raises none.
  ASSERT_EQ(kept->warnings.size(), 1u);
  EXPECT_NE(kept->warnings[0].text.find("止损/止盈无法识别"), std::string::npos);
  EXPECT_EQ(message_json(kept->warnings[0]),
            nlohmann::json({{"code", "import.warning.levels_unreadable"}, {"params", {{"n", 1}}}}));
}

TEST(ImportedValueChecks, OverLongTextsAreBounded) {
  // Unlike a long comment, a long symbol is refused outright and not shortened.
  auto long_symbol =
      import_report(bytes_of(with_cell(kItem, std::string(200, 'X'))), "mt4_html", ImportOptions{});
  ASSERT_FALSE(long_symbol.has_value());
  EXPECT_EQ(long_symbol.error().code, "PARSER.INVALID_VALUE");

  // A comment far beyond any terminal's is cut at a character boundary, with a warning.
  // One byte, then two-byte characters once decoded: the limit falls inside a character.
  std::string comment = "a";
  for (int i = 0; i < 1500; ++i) comment += "\xD7\xA2";
  std::string html = statement();
  const std::string cell = "<td>" + kTicket + "</td>";
  // The order comment is read from the title attribute of the ticket cell. The ticket text stays
  // in place, so trade_of still finds the row.
  html.replace(html.find(cell), cell.size(), "<td title=\"" + comment + "\">" + kTicket + "</td>");
  auto r = import_report(bytes_of(html), "mt4_html", ImportOptions{});
  ASSERT_TRUE(r.has_value()) << r.error().message;
  const ImportedTrade& t = trade_of(*r);
  EXPECT_LE(t.comment.size(), 1024u);
  // A UTF-8 character has at most four bytes, so backing up from 1024 to a whole character drops
  // three bytes at most: 1024 - 3 = 1021.
  EXPECT_GE(t.comment.size(), 1021u);
  EXPECT_TRUE(compute::is_valid_utf8(t.comment));  // whole characters only
  EXPECT_NE(r->warnings.back().text.find("备注"), std::string::npos);
  EXPECT_EQ(message_json(r->warnings.back()),
            nlohmann::json({{"code", "import.warning.comments_cut"},
                            {"params", {{"bytes", 1024}, {"n", 1}}}}));
}

// Rows that are no trade at all (a total, a note) are skipped with a counted warning.
TEST(ImportedValueChecks, CsvRowsThatAreNoTradeAreCounted) {
  const std::string csv =
      "symbol,side,open_time,close_time,lots,profit\n"
      "EURUSD,buy,2024.01.02 10:00,2024.01.02 11:00,0.1,5\n"
      "Total,,,,,5\n"
      "note,see below,,,,\n";
  auto r = import_report(bytes_of(csv), "manual_csv", ImportOptions{});
  ASSERT_TRUE(r.has_value()) << r.error().message;
  // Both odd rows share one warning whose n is 2, and the valid trade beside them still imports.
  ASSERT_EQ(r->warnings.size(), 1u);
  EXPECT_EQ(r->warnings[0].text, "2 行无法识别，已跳过。");
  EXPECT_EQ(message_json(r->warnings[0]),
            nlohmann::json({{"code", "import.warning.rows_skipped"}, {"params", {{"n", 2}}}}));
}

// A CSV row is named by its line in the file.
TEST(ImportedValueChecks, CsvRowsAreNamedByTheirLine) {
  const std::string csv =
      "symbol,side,open_time,close_time,lots,profit\n"
      "EURUSD,buy,2024.01.02 10:00,2024.01.02 11:00,0.1,5\n"
      "\n"
      "EURUSD,sell,2024.01.03 10:00,2024.01.03 11:00,0,5\n";
  auto r = import_report(bytes_of(csv), "manual_csv", ImportOptions{});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "PARSER.INVALID_VALUE");
  EXPECT_NE(r.error().message.find("第 4 行"), std::string::npos) << r.error().message;
}

}  // namespace
}  // namespace kovra::engine::importers
