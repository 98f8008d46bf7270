// Every real export imports, and its figures equal what the report itself prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "file_bytes.hpp"
#include "imported_report.hpp"
#include "real_fixture_list.hpp"
#include "text_decoding.hpp"

namespace kovra::engine::importers {
namespace {

// Runs the importer over real report files and compares the outcome with figures recorded outside
// it. A parameterised suite takes one JSON entry per fixture, reads the named file under kRoot,
// lets detect_source_type choose the importer, then holds the trades, cash flows and summary
// against that entry. The plain tests after it go to chosen files and pin what such an entry does
// not carry: translated labels, decoded names and comments, leverage, and counts of open and
// cancelled orders. Nothing is shared between cases except the read-only kRoot, so they can run in
// any order.
const std::filesystem::path kRoot = KOVRA_REAL_FIXTURES;

// Both MT4 kinds map to one importer, while MT5 tester and history reports differ by file type as
// well. A format not listed here falls through to manual_csv, so a new one needs its own branch or
// its fixtures fail the type check.
std::string expected_source_type(const std::string& format) {
  if (format == "mt4_statement" || format == "mt4_tester") return "mt4_html";
  if (format == "mt5_tester_html") return "mt5_strategy_tester_html";
  if (format == "mt5_tester_xlsx") return "mt5_strategy_tester_xlsx";
  if (format == "mt5_history_html") return "mt5_html";
  if (format == "mt5_history_xlsx") return "mt5_xlsx";
  return "manual_csv";
}

// An absent key and a JSON null both mean that the report prints no such figure, and the caller
// skips the check. contains() has to come first, because operator[] on a const json object must
// not be given a missing key.
std::optional<double> opt(const nlohmann::json& e, const char* key) {
  if (!e.contains(key) || e[key].is_null()) return std::nullopt;
  return e[key].get<double>();
}

class RealFixture : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(RealFixture, ImportsWithPrintedFigures) {
  const nlohmann::json& e = GetParam();
  // A list entry may carry a message instead of a fixture. It stops the case before "file" is
  // read, and the streamed lookup runs only when the assertion fails.
  ASSERT_FALSE(e.contains("missing_fixture")) << e["missing_fixture"].get<std::string>();
  const std::string file = e["file"];
  SCOPED_TRACE(file);
  const auto bytes = read_file(kRoot / file);
  ASSERT_FALSE(bytes.empty());

  // The detected type, not the expected one, goes on to import_report, so a wrong detection is
  // reported here and its effect on the import shows as well.
  const std::string type = detect_source_type(bytes, file);
  EXPECT_EQ(type, expected_source_type(e["format"]));

  auto result = import_report(bytes, type, ImportOptions{});
  ASSERT_TRUE(result.has_value()) << result.error().code << ": " << result.error().message;
  const ImportedReport& r = *result;

  EXPECT_EQ(r.trades.size(), e["closed_trades"].get<std::size_t>());

  double net = 0.0;
  for (const auto& t : r.trades) {
    net += t.profit_net;
    // Checked on each row, since errors of opposite sign in two trades would cancel out in the
    // total below.
    EXPECT_NEAR(t.profit_net, t.profit + t.commission + t.swap, 1e-9) << t.ticket;
    EXPECT_TRUE(t.side == "buy" || t.side == "sell") << t.ticket;
    EXPECT_LE(t.open_time, t.close_time) << t.ticket;
    EXPECT_FALSE(t.symbol.empty()) << t.ticket;
  }
  // Half a cent lets the rounding of a long floating-point sum through, yet still fails on a
  // difference of one cent.
  EXPECT_NEAR(net, e["sum_trade_profit_net"].get<double>(), 0.005);

  // The summary's own count is optional, but where the importer fills it in, it must agree with
  // the rows read.
  if (r.summary.total_trades) {
    EXPECT_EQ(static_cast<std::size_t>(*r.summary.total_trades), r.trades.size());
  }
  // The condition looks at the entry, not at the import: once a figure is listed, a summary
  // without it is a failure. The ASSERT also guards the dereference after it.
  if (auto printed = opt(e, "report_net_profit")) {
    ASSERT_TRUE(r.summary.net_profit.has_value());
    EXPECT_NEAR(*r.summary.net_profit, *printed, 0.005);
  }
  if (auto gp = opt(e, "gross_profit")) {
    ASSERT_TRUE(r.summary.gross_profit.has_value());
    EXPECT_NEAR(*r.summary.gross_profit, *gp, 0.005);
  }
  if (auto gl = opt(e, "gross_loss")) {
    ASSERT_TRUE(r.summary.gross_loss.has_value());
    // Magnitudes are compared, so the entry and the summary may differ in how they sign a loss.
    EXPECT_NEAR(std::fabs(*r.summary.gross_loss), std::fabs(*gl), 0.005);
  }
  // The entry holds one net figure for all cash movements, so the signed amounts are added: 1000
  // in and 200 out would compare as 800.
  if (auto dep = opt(e, "deposits_withdrawals")) {
    double cash = 0.0;
    for (const auto& c : r.cash_flows) cash += c.amount;
    EXPECT_NEAR(cash, *dep, 0.005);
  }
  if (auto init = opt(e, "initial_deposit")) {
    ASSERT_TRUE(r.summary.initial_deposit.has_value());
    EXPECT_NEAR(*r.summary.initial_deposit, *init, 0.005);
  }
}

// googletest accepts only letters, digits and underscores in a parameter name, and names must be
// unique. "mt4_html/unofficial-no-leverage-cancelled-transfer.htm" becomes
// "unofficial_no_leverage_cancelled_transfer"; two files that differ only in folder or extension
// would collide.
std::string fixture_name(const ::testing::TestParamInfo<nlohmann::json>& info) {
  std::string name = info.param["file"];
  // Without a slash find() gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  name = name.substr(name.find('/') + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Reports, RealFixture,
                         ::testing::ValuesIn(engine::testing::real_fixture_list(kRoot)),
                         fixture_name);

// The terminal prints reports in the user's language; figures are found without the labels.
TEST(RealFixtureDetails, TesterSummaryInAnotherLanguage) {
  const auto bytes = read_file(kRoot / "mt5_strategy_tester_html/metaquotes-demo-3-trades.html");
  // Decoding first lets the UTF-8 label literals be found whatever encoding the file was saved in.
  std::string html = decode_to_utf8(bytes).utf8;
  const std::pair<const char*, const char*> labels[] = {{"Total Net Profit:", "Чистая прибыль:"},
                                                        {"Gross Profit:", "Общая прибыль:"},
                                                        {"Gross Loss:", "Общий убыток:"},
                                                        {"Sharpe Ratio:", "Коэффициент Шарпа:"},
                                                        {"Initial Deposit:", "Начальный депозит:"},
                                                        {"Total Trades:", "Всего трейдов:"},
                                                        {"Leverage:", "Плечо:"}};
  // Cyrillic labels take more bytes than the English ones, so positions shift and each search
  // starts again from the beginning.
  for (const auto& [en, ru] : labels) {
    const std::size_t at = html.find(en);
    ASSERT_NE(at, std::string::npos) << en;
    html.replace(at, std::strlen(en), ru);
  }
  std::vector<std::byte> localized(html.size());
  std::memcpy(localized.data(), html.data(), html.size());
  auto r = import_report(localized, "mt5_strategy_tester_html", ImportOptions{});
  ASSERT_TRUE(r.has_value()) << r.error().message;
  EXPECT_EQ(r->trades.size(), 3u);
  // Exact comparison works because the printed decimal and the literal parse to the same double;
  // an absent value would compare unequal.
  EXPECT_EQ(r->summary.net_profit, -6.11);
  EXPECT_EQ(r->summary.gross_profit, 6.69);
  EXPECT_EQ(r->summary.gross_loss, -12.8);
  EXPECT_EQ(r->summary.sharpe_ratio, -2.49);
  EXPECT_EQ(r->summary.initial_deposit, 12.0);  // from the opening balance deal
}

// What the summary tables alone do not show: text decoded from each code page, header fields,
// and the row details that are easy to get wrong.
TEST(RealFixtureDetails, DecodedTextAndRowDetails) {
  // A fatal ASSERT cannot be used in a function that returns a value, so the lambda only records
  // the failure and each block asserts again before it dereferences.
  auto load = [](const char* rel) {
    const auto bytes = read_file(kRoot / rel);
    auto r = import_report(bytes, detect_source_type(bytes, rel), ImportOptions{});
    EXPECT_TRUE(r.has_value()) << rel;
    return r;
  };
  {
    auto r = load("mt4_html/startrader-gbk-magic-comment-rows.htm");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->summary.account_name, "徐增亮");
    EXPECT_EQ(r->trades[0].magic, 16384);
    EXPECT_EQ(r->trades[0].comment, "预测未来版通道指标");
    EXPECT_FALSE(r->summary.leverage.has_value());  // the cell holds only a placeholder comment
    EXPECT_EQ(r->cancelled_orders, 413u);
  }
  {
    auto r = load("mt4_html/ronnaru-jpy-space-thousands-partial.htm");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->summary.currency, "JPY");
    EXPECT_EQ(r->summary.leverage, 100);
    EXPECT_EQ(r->open_positions, 20u);
    const auto partial =
        std::find_if(r->trades.begin(), r->trades.end(),
                     [](const ImportedTrade& t) { return t.ticket == "10901601"; });
    ASSERT_NE(partial, r->trades.end());
    EXPECT_DOUBLE_EQ(partial->profit, -1350.0);
    EXPECT_EQ(partial->comment, "from #10879500[sl/gap]");
  }
  {
    auto r = load("mt4_html/oanda-usd-balance-adjustment-financing.htm");
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->cash_flows.size(), 3u);
    EXPECT_EQ(r->cash_flows[1].kind, "financing");
    for (const auto& t : r->trades) EXPECT_EQ(t.swap, 0.0);  // financing is not swap
  }
  {
    auto r = load("mt4_tester_html/ukrgasbank-russian-cp1251.htm");
    ASSERT_TRUE(r.has_value());
    std::size_t longs = 0;
    for (const auto& t : r->trades) longs += t.side == "buy";
    EXPECT_EQ(longs, 47u);  // swap-open legs keep their parent's direction
    EXPECT_EQ(r->summary.symbol, "GBPUSD");
  }
  {
    auto r = load("mt5_html/oanda-japan-jpy-japanese.html");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->summary.account_number, "400078005");
    EXPECT_EQ(r->summary.currency, "JPY");
    EXPECT_EQ(r->summary.broker, "OANDA Corporation");
    EXPECT_EQ(r->open_positions, 4u);
    EXPECT_EQ(r->trades[0].comment, "JamesORB");
    EXPECT_EQ(r->summary.total_trades, 20);
  }
  {
    auto r = load("mt5_xlsx/hfm-demo-stopout-deposit.xlsx");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->summary.account_name, "Aron Ngeno");
    EXPECT_EQ(r->open_positions, 1u);
    EXPECT_EQ(r->cancelled_orders, 7u);
    // The tolerance is tight enough to reject a figure rounded for display: 0.15 would fail.
    EXPECT_NEAR(*r->summary.sharpe_ratio, 0.150038, 1e-9);
  }
  {
    auto r = load("mt5_strategy_tester_xlsx/blueberry-xauusd-1390-trades.xlsx");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->summary.leverage, 1000);
    std::size_t longs = 0;
    for (const auto& t : r->trades) {
      longs += t.side == "buy";
      EXPECT_LE(t.open_time, t.close_time);
    }
    EXPECT_EQ(longs, 818u);
  }
}

}  // namespace
}  // namespace kovra::engine::importers
