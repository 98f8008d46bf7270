// An MT4 statement whose broker translated every label (Japanese, Shift_JIS, rows newest first)
// reads as the English statement it was made from, figure for figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <regex>
#include <vector>

#include "file_bytes.hpp"
#include "imported_report.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace {

// Imports a translated statement and its English counterpart and requires the same content from
// both. The translated file runs twice, once as saved and once re-encoded as UTF-8 with one column
// cut out, so that labels, encoding and column count can each vary without changing the result.
// Summary figures are compared with fixed values, while the remaining counts and every trade field
// are compared with the English import. Since the two files list their rows in different orders,
// trades are paired by ticket.
const std::filesystem::path kTranslated =
    std::filesystem::path(KOVRA_IMPORTER_FIXTURES) / "mt4-statement-japanese-newest-first.htm";
const std::filesystem::path kEnglish = std::filesystem::path(KOVRA_REAL_FIXTURES) /
                                       "mt4_html/unofficial-no-leverage-cancelled-transfer.htm";

// Detection runs once with a file name and once without, and the import uses the second answer, so
// the content alone has to identify the report. On failure an empty report is returned, and the
// caller's check on the number of trades then ends the test.
ImportedReport imported(const std::vector<std::byte>& bytes) {
  EXPECT_EQ(detect_source_type(bytes, "statement.htm"), "mt4_html");
  auto r = import_report(bytes, detect_source_type(bytes, {}), ImportOptions{});
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().code + ": " + r.error().message);
  return r ? std::move(*r) : ImportedReport{};
}

// An older terminal's statement has no Taxes column: the heading's and every trade row's
// second-last amount but one go.
std::string without_taxes(std::string html) {
  const std::string heading = "<td>税金</td>";
  // If the heading is not there, find() yields npos and erase() throws, so the variant cannot
  // silently keep its column.
  html.erase(html.find(heading), heading.size());
  // The match is anchored at the row's end. Of the last four amount cells A, B, C and D it
  // captures A and the pair C D, and the replacement leaves out B. Rows with fewer such cells stay
  // as they are.
  static const std::regex taxes(
      R"((<td class=mspt>[^<]*</td>)<td class=mspt>[^<]*</td>((<td class=mspt>[^<]*</td>){2}</tr>))");
  return std::regex_replace(html, taxes, "$1$2");
}

// Takes its argument by value, so the report's own order is left alone. Tickets sort as strings,
// which is enough because both sides sort the same way.
std::vector<ImportedTrade> by_ticket(std::vector<ImportedTrade> v) {
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.ticket < b.ticket; });
  return v;
}

TEST(TranslatedStatement, ReadsAsTheEnglishStatement) {
  const ImportedReport en = imported(read_file(kEnglish));
  const auto saved = read_file(kTranslated);
  const std::string text = decode_to_utf8(saved).utf8;
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
  };
  auto utf8 = [](const std::string& s) {
    std::vector<std::byte> out(s.size());
    std::memcpy(out.data(), s.data(), s.size());
    return out;
  };
  const Case cases[] = {{"as saved", saved}, {"without a Taxes column", utf8(without_taxes(text))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedReport ja = imported(c.bytes);
    // Fatal, because the lines below dereference summary values and index into the lists.
    ASSERT_EQ(ja.trades.size(), 10u);

    // The report's own figures, read from their places.
    EXPECT_EQ(ja.summary.total_trades, 10);
    // The three figures also agree with each other: 81.94 - 36.2 = 45.74.
    EXPECT_EQ(ja.summary.net_profit, 45.74);
    EXPECT_EQ(ja.summary.gross_profit, 81.94);
    EXPECT_EQ(ja.summary.gross_loss, -36.2);
    EXPECT_EQ(ja.summary.max_drawdown, 19.06);
    EXPECT_EQ(ja.summary.max_drawdown_percent, 1.89);
    EXPECT_EQ(ja.summary.account_number, "5012345");
    EXPECT_EQ(ja.summary.account_name, "山田 花子");
    EXPECT_EQ(ja.summary.currency, "USD");
    EXPECT_FALSE(ja.summary.leverage.has_value());
    double net = 0.0;
    for (const auto& t : ja.trades) net += t.profit_net;
    EXPECT_NEAR(net, *ja.summary.net_profit, 0.005);

    // Listed newest first, read oldest first.
    EXPECT_TRUE(
        std::is_sorted(ja.trades.begin(), ja.trades.end(),
                       [](const auto& a, const auto& b) { return a.close_time < b.close_time; }));

    // The rest as the English statement reads it.
    EXPECT_EQ(ja.open_positions, en.open_positions);
    EXPECT_EQ(ja.cancelled_orders, en.cancelled_orders);
    ASSERT_EQ(ja.cash_flows.size(), en.cash_flows.size());
    EXPECT_EQ(ja.cash_flows[0].amount, en.cash_flows[0].amount);
    EXPECT_EQ(ja.cash_flows[0].kind, en.cash_flows[0].kind);
    // Sorting by close time leaves the order of equal times open, so the pairing relies on the
    // ticket instead.
    const auto a = by_ticket(ja.trades), b = by_ticket(en.trades);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Adds the ticket to the trace, so a failing field names its trade as well as the variant.
      SCOPED_TRACE(a[i].ticket);
      EXPECT_EQ(a[i].ticket, b[i].ticket);
      EXPECT_EQ(a[i].symbol, b[i].symbol);
      EXPECT_EQ(a[i].side, b[i].side);
      EXPECT_EQ(a[i].lots, b[i].lots);
      EXPECT_EQ(a[i].open_time, b[i].open_time);
      EXPECT_EQ(a[i].close_time, b[i].close_time);
      EXPECT_EQ(a[i].open_price, b[i].open_price);
      EXPECT_EQ(a[i].close_price, b[i].close_price);
      EXPECT_EQ(a[i].sl, b[i].sl);
      EXPECT_EQ(a[i].tp, b[i].tp);
      EXPECT_EQ(a[i].commission, b[i].commission);
      EXPECT_EQ(a[i].swap, b[i].swap);
      EXPECT_EQ(a[i].profit, b[i].profit);
      EXPECT_EQ(a[i].magic, b[i].magic);
      EXPECT_EQ(a[i].comment, b[i].comment);
    }
  }
}

}  // namespace
}  // namespace kovra::engine::importers
