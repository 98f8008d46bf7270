// Tester reports give deals only; trades are rebuilt from them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imported_report.hpp"

namespace kovra::engine::importers {
namespace {

// Builds small tester reports as HTML and checks the trades the import makes from their deals.
// deal writes one row, tester_report wraps the rows in a page with two fixed orders and an opening
// balance, and bytes_of turns the text into import_report's input. The source type is left empty,
// so the page must also be recognised by its contents. One test follows entries through partial
// closes and a reversal; the other expects refusals.
std::vector<std::byte> bytes_of(std::string_view s) {
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

// The 13 cells must keep the order of the Deals header in tester_report. Symbol, swap and balance
// are fixed at EURUSD, 0.00 and 0, so profit_net in these tests is profit plus commission.
std::string deal(const char* time, int id, const char* type, const char* dir, const char* lots,
                 const char* price, int order, const char* commission, const char* profit,
                 const char* comment) {
  return std::string("<tr><td>") + time + "</td><td>" + std::to_string(id) +
         "</td><td>EURUSD</td><td>" + type + "</td><td>" + dir + "</td><td>" + lots + "</td><td>" +
         price + "</td><td>" + std::to_string(order) + "</td><td>" + commission +
         "</td><td>0.00</td><td>" + profit + "</td><td>0</td><td>" + comment + "</td></tr>\n";
}

// Orders 2 and 3 carry different stops, 1.09 and 1.08, which lets a test tell which entry a stop
// belongs to. The colspans bring the order rows to 13 columns, the same as the deals.
std::string tester_report(const std::string& deals) {
  return "<html><head><title>Strategy Tester Report</title>"
         "<meta name=\"generator\" content=\"strategy tester\"></head><body><table>"
         "<tr><td colspan=3>Initial Deposit:</td><td>1 000.00</td></tr>"
         "<tr><td colspan=13>Orders</td></tr>"
         "<tr><td>Open Time</td><td>Order</td><td>Symbol</td><td>Type</td><td colspan=2>Volume</td>"
         "<td>Price</td><td>S / L</td><td>T / P</td><td colspan=2>Time</td><td>State</td>"
         "<td>Comment</td></tr>"
         "<tr><td>2024.01.02 10:00:00</td><td>2</td><td>EURUSD</td><td>buy</td>"
         "<td colspan=2>1 / 1</td><td>0</td><td>1.09000</td><td>1.11000</td>"
         "<td colspan=2>2024.01.02 10:00:00</td><td>filled</td><td></td></tr>"
         "<tr><td>2024.01.02 10:05:00</td><td>3</td><td>EURUSD</td><td>buy</td>"
         "<td colspan=2>1 / 1</td><td>0</td><td>1.08000</td><td>1.12000</td>"
         "<td colspan=2>2024.01.02 10:05:00</td><td>filled</td><td></td></tr>"
         "<tr><td colspan=13>Deals</td></tr>"
         "<tr><td>Time</td><td>Deal</td><td>Symbol</td><td>Type</td><td>Direction</td>"
         "<td>Volume</td><td>Price</td><td>Order</td><td>Commission</td><td>Swap</td>"
         "<td>Profit</td><td>Balance</td><td>Comment</td></tr>\n" +
         deal("2024.01.01 00:00:00", 1, "balance", "", "", "", 0, "0.00", "1000.00", "") + deals +
         "</table></body></html>";
}

TEST(Mt5TesterDeals, PairsPartialClosesReversalsAndNamedStops) {
  const std::string deals =
      deal("2024.01.02 10:00:00", 2, "buy", "in", "1.00", "1.10000", 2, "-7.00", "0.00", "") +
      deal("2024.01.02 10:05:00", 3, "buy", "in", "1.00", "1.10100", 3, "-7.00", "0.00", "") +
      // The stop named in the comment belongs to the second entry (order 3), not the first.
      deal("2024.01.02 11:00:00", 4, "sell", "out", "1.00", "1.08000", 4, "0.00", "-2100.00",
           "sl 1.08000") +
      // Part of the first entry closes, then a reversal closes the rest and opens a short.
      deal("2024.01.02 12:00:00", 5, "sell", "out", "0.40", "1.10500", 5, "0.00", "200.00", "") +
      deal("2024.01.02 13:00:00", 6, "sell", "in/out", "1.00", "1.10600", 6, "0.00", "360.00", "") +
      deal("2024.01.02 14:00:00", 7, "buy", "out", "0.40", "1.10400", 7, "0.00", "80.00", "");
  auto r = import_report(bytes_of(tester_report(deals)), "", ImportOptions{});
  ASSERT_TRUE(r.has_value()) << r.error().message;
  EXPECT_EQ(r->source_type, "mt5_strategy_tester_html");
  // One trade per closing piece, in the order they closed: 11:00, 12:00, 13:00 and 14:00.
  ASSERT_EQ(r->trades.size(), 4u);

  // Pairing with the oldest entry would give ticket 2 opened at 1.10000. Net is -2100.00 plus the
  // entry's -7.00.
  const ImportedTrade& stopped = r->trades[0];
  EXPECT_EQ(stopped.side, "buy");
  EXPECT_EQ(stopped.ticket, "3");
  EXPECT_DOUBLE_EQ(stopped.open_price, 1.101);
  EXPECT_EQ(stopped.sl, 1.08);
  EXPECT_DOUBLE_EQ(stopped.profit_net, -2107.0);  // the entry's commission travels with it

  const ImportedTrade& partial = r->trades[1];
  EXPECT_EQ(partial.ticket, "2");
  EXPECT_DOUBLE_EQ(partial.lots, 0.4);
  // An entry's commission is shared out by the lots closed: 0.40 of 1.00 takes 2.80 of the 7.00,
  // and the reversal takes the other 4.20.
  EXPECT_NEAR(partial.commission, -2.8, 1e-12);

  const ImportedTrade& reversed = r->trades[2];
  EXPECT_EQ(reversed.side, "buy");
  // Entry 2 has 1.00 - 0.40 = 0.60 left, so the 1.00 lot reversal closes 0.60 and 0.40 remains.
  EXPECT_NEAR(reversed.lots, 0.6, 1e-12);  // the rest of the reversal opens the short
  EXPECT_NEAR(reversed.commission, -4.2, 1e-12);

  // The short takes its price and open time from the reversal deal, which is the close of one
  // trade and the entry of the next.
  const ImportedTrade& short_leg = r->trades[3];
  EXPECT_EQ(short_leg.side, "sell");
  EXPECT_DOUBLE_EQ(short_leg.open_price, 1.106);
  EXPECT_NEAR(short_leg.lots, 0.4, 1e-12);
  EXPECT_EQ(short_leg.open_time_text, "2024.01.02 13:00:00");
  // Lots opened, 1.00 + 1.00 + 0.40, equal lots closed, 1.00 + 0.40 + 0.60 + 0.40, so nothing is
  // left open.
  EXPECT_EQ(r->open_positions, 0u);

  // Only the balance deal is a cash flow. The header writes the deposit as "1 000.00", with a
  // space between the thousands.
  ASSERT_EQ(r->cash_flows.size(), 1u);
  EXPECT_EQ(r->summary.initial_deposit, 1000.0);
}

// A placeholder date is no trade time, and an entry without a size closes nothing.
TEST(Mt5TesterDeals, PlaceholderDatesAndSizelessEntriesAreRefused) {
  const std::string at_epoch =
      deal("1970.01.01 00:00:00", 2, "buy", "in", "1.00", "1.10000", 2, "0.00", "0.00", "") +
      deal("2024.01.02 11:00:00", 3, "sell", "out", "1.00", "1.10100", 3, "0.00", "100.00", "");
  // NaN compares false with every number, so a plain test for lots at or below zero would let it
  // pass.
  const std::string sizeless =
      deal("2024.01.02 10:00:00", 2, "buy", "in", "NaN", "1.10000", 2, "0.00", "0.00", "") +
      deal("2024.01.02 11:00:00", 3, "sell", "out", "1.00", "1.10100", 3, "0.00", "100.00", "");
  for (const std::string& deals : {at_epoch, sizeless}) {
    auto r = import_report(bytes_of(tester_report(deals)), "", ImportOptions{});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "PARSER.INVALID_VALUE");
    // The message must contain the word for row, so that the user is pointed to a place in the
    // report.
    EXPECT_NE(r.error().message.find("行"), std::string::npos) << r.error().message;
  }
}

}  // namespace
}  // namespace kovra::engine::importers
