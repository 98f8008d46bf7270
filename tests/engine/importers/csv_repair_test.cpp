// Reading CSVs of unknown layout: suggested mapping, preview, and import with a chosen mapping.
#include "csv_repair.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "csv_table.hpp"
#include "imported_report.hpp"

namespace kovra::engine::importers {
namespace {

std::vector<std::byte> bytes_of(std::string_view s) {
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

const char* kOddCsv =
    "Deal No;Instrument;Direction;Entry;Exit;Qty;PnL;Fee;Note\r\n"
    "1;EURUSD;Buy;2024.01.02 10:00:00;2024.01.02 11:00:00;0,10;12,50;-0,70;first\r\n"
    "2;GBPUSD;Sell;2024.01.03 10:00:00;2024.01.03 12:30:00;0,20;\"-1 234,00\";-1,40;\"a;b\"\r\n"
    "3;;Balance;2024.01.01 09:00:00;;;1000;;Deposit\r\n";

TEST(CsvRepair, PreviewSuggestsWhatItRecognises) {
  auto p = csv_repair_preview(bytes_of(kOddCsv));
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->headers.size(), 9u);
  ASSERT_EQ(p->sample_rows.size(), 3u);
  EXPECT_EQ(p->sample_rows[1][8], "a;b");
  EXPECT_EQ(p->suggested_mapping.at("symbol"), "Instrument");
  EXPECT_EQ(p->suggested_mapping.at("side"), "Direction");
  EXPECT_EQ(p->suggested_mapping.count("open_time"), 0u);  // "Entry" is not a known name
  EXPECT_LT(p->confidence, 1.0);
  EXPECT_FALSE(p->message.empty());
}

TEST(CsvRepair, UnknownLayoutIsStillOfferedForMapping) {
  const auto bytes = bytes_of("Col A;Col B;Col C\n1;EURUSD;2\n");
  const Detection d = detect(bytes, "export.CSV");
  EXPECT_EQ(d.source_type, "manual_csv");
  EXPECT_LT(d.confidence, 0.5);
  // Without a mapping the import names what is missing instead of guessing.
  auto r = import_report(bytes, d.source_type, ImportOptions{});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "IMPORT.CSV_MAPPING");
  EXPECT_EQ(detect(bytes, "export.bin").source_type, "");
}

TEST(CsvRepair, ImportsWithUserMapping) {
  CsvMapping m = {{"ticket", "Deal No"},  {"symbol", "Instrument"}, {"side", "Direction"},
                  {"open_time", "Entry"}, {"close_time", "Exit"},   {"lots", "Qty"},
                  {"profit", "PnL"},      {"commission", "Fee"},    {"comment", "Note"},
                  {"swap", std::nullopt}};
  ImportOptions o;
  o.server_utc_offset_seconds = 7200;
  auto r = import_mapped_csv(bytes_of(kOddCsv), m, o);
  ASSERT_TRUE(r.has_value()) << r.error().message;
  ASSERT_EQ(r->trades.size(), 2u);
  EXPECT_EQ(r->trades[1].side, "sell");
  EXPECT_DOUBLE_EQ(r->trades[1].profit, -1234.0);
  EXPECT_DOUBLE_EQ(r->trades[1].profit_net, -1235.4);
  EXPECT_EQ(r->trades[0].open_time, 1704189600 - 7200);
  ASSERT_EQ(r->cash_flows.size(), 1u);
  EXPECT_EQ(r->cash_flows[0].kind, "deposit");
  EXPECT_DOUBLE_EQ(r->cash_flows[0].amount, 1000.0);
}

TEST(CsvRepair, RefusesIncompleteOrWrongMapping) {
  struct Case {
    const char* name;
    CsvMapping mapping;
  } cases[] = {
      {"required field missing", {{"symbol", "Instrument"}, {"side", "Direction"}}},
      {"header not in file",
       {{"symbol", "Nope"},
        {"side", "Direction"},
        {"open_time", "Entry"},
        {"close_time", "Exit"},
        {"lots", "Qty"},
        {"profit", "PnL"}}},
      {"unknown field",
       {{"colour", "Note"},
        {"symbol", "Instrument"},
        {"side", "Direction"},
        {"open_time", "Entry"},
        {"close_time", "Exit"},
        {"lots", "Qty"},
        {"profit", "PnL"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = import_mapped_csv(bytes_of(kOddCsv), c.mapping, ImportOptions{});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "IMPORT.CSV_MAPPING");
  }
}

// An account-history export with a record-type column beside the buy/sell one.
TEST(CsvByHeaders, RecordTypeColumnSaysWhatEachRowIs) {
  const char* csv =
      "Type,Ticket,Symbol,Lots,Buy/sell,Open price,Close price,Open time,Close time,Open date,"
      "Close date,Profit,Swap,Commission,Net profit,T/P,S/L,Pips,Result,Magic number,Order "
      "comment\n"
      "Deposit,1,,,,,,2024/01/01 09:00:00,2024/01/01 "
      "09:00:00,2024/01/01,2024/01/01,500,,,500,,,,,,\n"
      "Closed position,2,EURUSD,0.10,Buy,1.1000,1.1010,2024/01/02 10:00:00,2024/01/02 11:00:00,"
      "2024/01/02,2024/01/02,10.00,-0.50,-0.70,8.80,0,1.0950,10,Win,77,hello\n"
      "Open position,3,EURUSD,0.10,Sell,1.1000,,2024/01/03 10:00:00,,2024/01/03,,0,,,0,,,,,,\n"
      "Cancelled order,4,EURUSD,0.10,Buy limit,1.0900,,2024/01/03 10:00:00,2024/01/03 12:00:00,"
      "2024/01/03,2024/01/03,0,,,0,,,,,,\n";
  const auto bytes = bytes_of(csv);
  EXPECT_EQ(detect_source_type(bytes, "history.csv"), "fxblue_csv");
  auto r = import_report(bytes, "fxblue_csv", ImportOptions{});
  ASSERT_TRUE(r.has_value()) << r.error().message;
  ASSERT_EQ(r->trades.size(), 1u);
  const ImportedTrade& t = r->trades[0];
  EXPECT_EQ(t.ticket, "2");
  EXPECT_EQ(t.side, "buy");
  EXPECT_DOUBLE_EQ(t.profit_net, 8.8);
  EXPECT_EQ(t.magic, 77);
  EXPECT_EQ(t.sl, 1.095);
  EXPECT_FALSE(t.tp.has_value());
  EXPECT_EQ(r->open_positions, 1u);
  EXPECT_EQ(r->cancelled_orders, 1u);
  ASSERT_EQ(r->cash_flows.size(), 1u);
  EXPECT_DOUBLE_EQ(r->cash_flows[0].amount, 500.0);
}

// A file long enough to be read in several parts side by side reads as one read from top to
// bottom: trades and cash flows in file order with the lines they start on, blank rows and a
// cell across two lines where the parts meet, the counts of every part, and the first faulty row
// of the file named, whichever part it is in. Without quoted cells the parts are cut by bytes
// rather than found by a pass over the rows; the file reads the same.
struct LongCsv {
  std::string text = "Ticket,Symbol,Type,Lots,Open Time,Close Time,Profit,Comment\n";
  std::size_t line = 2;                                     // the line the next row starts on
  std::vector<std::pair<std::string, std::size_t>> trades;  // ticket, line
  std::vector<std::size_t> cash_lines;
  std::size_t line_of_row(std::size_t i) const { return row_lines.at(i); }
  std::map<std::size_t, std::size_t> row_lines;
};

LongCsv long_csv(std::size_t rows, bool quoted, const std::set<std::size_t>& bad_open_times = {}) {
  LongCsv f;
  for (std::size_t i = 0; i < rows; ++i) {
    if (i % 7000 == 6999) {
      f.text += "\n,,,,,,,\n";  // blank rows, dropped
      f.line += 2;
    }
    f.row_lines[i] = f.line;
    const std::string n = std::to_string(i);
    if (i % 10000 == 5000) {
      f.text += "D" + n + ",,Deposit,,2024.01.01 00:00:00,2024.01.01 00:00:00,100,\n";
      f.cash_lines.push_back(f.line++);
    } else if (i == 20001) {
      f.text += "Total,,,,,,12345,\n";  // no trade: skipped
      ++f.line;
    } else if (i == 30001) {
      f.text += n + ",EURUSD,buy,0.1,2024.01.02 10:00:00,,0,\n";  // still open
      ++f.line;
    } else {
      const bool two_lines = quoted && (i == 16383 || i == 16384);  // where two parts meet
      const std::string open = bad_open_times.count(i) ? "soon" : "2024.01.02 10:00:00";
      f.text += n + ",EURUSD," + (i % 2 ? "sell" : "buy") + ",0.1," + open +
                ",2024.01.02 11:00:00,1.5," + (two_lines ? "\"two\nlines\"" : "x") + "\n";
      f.trades.emplace_back(n, f.line);
      f.line += two_lines ? 2 : 1;
    }
  }
  return f;
}

TEST(CsvByHeaders, LongFileReadsAsOneWholeInFileOrder) {
  for (const bool quoted : {true, false}) {
    SCOPED_TRACE(quoted ? "quoted cells" : "no quotes");
    const LongCsv f = long_csv(40000, quoted);
    auto r = import_report(bytes_of(f.text), "manual_csv", ImportOptions{});
    ASSERT_TRUE(r.has_value()) << r.error().message;
    ASSERT_EQ(r->trades.size(), f.trades.size());
    for (std::size_t k = 0; k < f.trades.size(); ++k) {
      ASSERT_EQ(r->trades[k].ticket, f.trades[k].first) << k;
      ASSERT_EQ(r->trades[k].row, f.trades[k].second) << k;
    }
    const auto at = [&](const std::string& ticket) {
      return std::find_if(r->trades.begin(), r->trades.end(),
                          [&](const ImportedTrade& t) { return t.ticket == ticket; });
    };
    EXPECT_EQ(at("16383")->comment, quoted ? "two\nlines" : "x");
    EXPECT_EQ(at("16384")->comment, quoted ? "two\nlines" : "x");
    EXPECT_EQ(at("16385")->comment, "x");
    ASSERT_EQ(r->cash_flows.size(), f.cash_lines.size());
    for (std::size_t k = 0; k < f.cash_lines.size(); ++k)
      EXPECT_EQ(r->cash_flows[k].row, f.cash_lines[k]) << k;
    EXPECT_EQ(r->open_positions, 1u);
    ASSERT_EQ(r->warnings.size(), 1u);
    EXPECT_EQ(r->warnings[0].code, MessageCode::ImportRowsSkipped);
    EXPECT_EQ(r->warnings[0].text, "1 行无法识别，已跳过。");
    EXPECT_EQ(r->warnings[0].params.dump(), R"({"n":1})");
  }
}

TEST(CsvByHeaders, FirstFaultyRowOfALongFileIsNamed) {
  for (const bool quoted : {true, false})
    for (const std::set<std::size_t>& bad :
         {std::set<std::size_t>{35000, 20500}, std::set<std::size_t>{35000, 20500, 3}}) {
      const LongCsv g = long_csv(40000, quoted, bad);
      auto r = import_report(bytes_of(g.text), "manual_csv", ImportOptions{});
      ASSERT_FALSE(r.has_value());
      EXPECT_EQ(r.error().code, "PARSER.INVALID_VALUE");
      const std::size_t first = *bad.begin();
      EXPECT_NE(r.error().message.find("第 " + std::to_string(g.line_of_row(first)) + " 行（订单 " +
                                       std::to_string(first) + "）"),
                std::string::npos)
          << r.error().message;
    }
}

}  // namespace
}  // namespace kovra::engine::importers

namespace kovra::engine::importers {
namespace {

// Quoted cells as spreadsheet programs write them, and the line each row starts on.
TEST(CsvTableReader, QuotedCellsAndLines) {
  const CsvTable t = parse_csv(
      "\xEF\xBB\xBF a , b ,c\r\n"
      "\"x,1\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n"
      "\r\n"
      "plain,\"q\"tail,\n"
      "last,\"open");
  EXPECT_EQ(t.headers, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(t.row_count(), 3u);
  const auto r0 = t.row(0);
  ASSERT_EQ(r0.size(), 3u);
  EXPECT_EQ(r0[0], "x,1");
  EXPECT_EQ(r0[1], "say \"hi\"");
  EXPECT_EQ(r0[2], "two\nlines");
  const auto r1 = t.row(1);
  ASSERT_EQ(r1.size(), 3u);
  EXPECT_EQ(r1[1], "qtail");
  EXPECT_EQ(r1[2], "");
  EXPECT_EQ(t.row(2)[1], "open");  // an unclosed quote runs to the end
  EXPECT_EQ(t.line(0), 2u);
  EXPECT_EQ(t.line(1), 5u);  // after the two-line cell and the blank line
  EXPECT_EQ(t.line(2), 6u);
}

}  // namespace
}  // namespace kovra::engine::importers
