// Every real MetaTrader export goes through the engine's import method into the store, and
// what is stored adds up to what the report prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine_fixture.hpp"
#include "real_fixture_list.hpp"

namespace kovra::engine {
namespace {

using testing::json;

const std::filesystem::path kFixtures = KOVRA_REAL_FIXTURES;

// A clone without the fixtures lists one failing case naming the missing path.
TEST(RealFixtureList, AMissingOrBrokenListIsOneCaseNamingItsPath) {
  const auto dir = std::filesystem::temp_directory_path() / "kovra-no-fixtures-here";
  std::filesystem::remove_all(dir);
  for (const char* content : {static_cast<const char*>(nullptr), "{\"not\": \"a list\"}", "[1]"}) {
    if (content != nullptr) {
      std::filesystem::create_directories(dir);
      std::ofstream(dir / "expectations.json") << content;
    }
    const auto list = testing::real_fixture_list(dir);
    ASSERT_EQ(list.size(), 1u);
    const std::string why = list[0].value("missing_fixture", "");
    EXPECT_NE(why.find((dir / "expectations.json").string()), std::string::npos) << why;
  }
  std::filesystem::remove_all(dir);
  EXPECT_GT(testing::real_fixture_list(kFixtures).size(), 1u);
}

class RealImport : public testing::EngineFixture, public ::testing::WithParamInterface<json> {
 protected:
  double stored_sum(const std::string& sql) {
    auto conn = store_->connect();
    auto stmt = conn->db().prepare(sql);
    EXPECT_TRUE(stmt->step().value());
    return stmt->real(0);
  }
};

TEST_P(RealImport, StoredTradesMatchTheReport) {
  const json& e = GetParam();
  ASSERT_FALSE(e.contains("missing_fixture")) << e["missing_fixture"].get<std::string>();
  const std::string path = (kFixtures / e["file"].get<std::string>()).string();
  auto result =
      call("imports.run", {{"file_path", path}, {"account_id", nullptr}, {"source_type", nullptr}});
  if (e.value("import_refused", false)) {
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(count("trades"), 0);
    return;
  }
  ASSERT_TRUE(result.has_value()) << result.error().code << " " << result.error().message;
  if (e.contains("closed_trades") && e["closed_trades"].is_number()) {
    EXPECT_EQ((*result)["trade_count"], e["closed_trades"]);
    EXPECT_EQ(count("trades"), e["closed_trades"].get<std::int64_t>());
  }
  if (e.contains("sum_trade_profit_net") && e["sum_trade_profit_net"].is_number()) {
    EXPECT_NEAR(stored_sum("SELECT TOTAL(profit_net) FROM trades"),
                e["sum_trade_profit_net"].get<double>(), 0.006);
  }
  EXPECT_EQ(count("accounts"), 1);
  EXPECT_TRUE((*result)["quality"]["stats"].is_object());
  const std::string date_from = (*result)["date_from"];
  EXPECT_EQ(date_from.size(), 20u);

  auto again = call("imports.run", {{"file_path", path}});
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().code, "IMPORT.DUPLICATE_FILE");
  EXPECT_EQ(again.error().data["account_id"], (*result)["account_id"]);
  EXPECT_EQ(count("imports"), 1);
}

TEST_F(RealImport, BrokenFilesLeaveTheDatabaseUnchanged) {
  ok("imports.create_sample_data");
  const auto before = count("trades");
  struct Case {
    std::string name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"junk.htm", std::string("\x00\x01\x02binary\xff\xfe", 12)},
      {"truncated.xlsx", std::string("PK\x03\x04\x14\x00\x00\x00", 8)},
      {"empty-table.html", "<html><body><table><tr><td>Ticket</td></tr></table></body></html>"},
      {"words.csv", "hello,world\nnot,a trade\n"},
  };
  for (const auto& c : cases) {
    const auto path = dir_ / c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    auto r = call("imports.run", {{"file_path", path.string()}});
    EXPECT_FALSE(r.has_value()) << c.name;
    EXPECT_EQ(count("trades"), before) << c.name;
    EXPECT_EQ(count("imports"), 1) << c.name;
    EXPECT_EQ(count("accounts"), 1) << c.name;
  }
}

// The balance before the first deal appears in no row of this workbook, only in the first
// deal's balance column (50.61). With it, the account's path is the report's own balance column.
TEST_F(RealImport, StopOutWorkbookStartsFromItsOpeningBalance) {
  const std::string path = (kFixtures / "mt5_xlsx/hfm-demo-stopout-deposit.xlsx").string();
  const json imported = ok("imports.run", {{"file_path", path}});
  EXPECT_EQ(imported["analysis_basis"]["initialBalance"], 50.61);
  EXPECT_EQ(imported["analysis_basis"]["confidence"], "high");
  EXPECT_EQ(imported["result_summary"]["report_opening_balance"], 50.61);

  const json m =
      ok("metrics.basic", {{"account_id", imported["account_id"]}, {"initial_balance", 50.61}});
  // By hand from the deals: peak 292.12 after the EURJPY close of 2025-05-01 22:43, trough 0.94
  // after the stop-out; the deposit of 50.00 comes afterwards and is no recovery.
  const double pct = (292.12 - 0.94) / 292.12 * 100.0;
  EXPECT_NEAR(m["max_drawdown_pct"].get<double>(), pct, 1e-9);
  const json& path_view = m["drawdown_views"]["account_path"];
  EXPECT_EQ(path_view["available"], true);
  EXPECT_NEAR(path_view["max_drawdown_abs"].get<double>(), 291.18, 1e-9);
  EXPECT_NEAR(path_view["max_drawdown_pct"].get<double>(), pct, 1e-9);

  // The curve is the report's Balance column, deal by deal.
  const double balances[] = {50.61,  62.52,  247.12, 246.69, 246.39, 262.05,
                             292.12, 282.57, 18.50,  0.94,   50.94};
  const json& points = m["equity_curves"]["account_path"]["points"];
  ASSERT_EQ(points.size(), std::size(balances));
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i]["equity"].get<double>(), balances[i], 1e-9) << i;
  }
  EXPECT_EQ(points.front()["time"], "2025-04-16T11:41:07Z");
  EXPECT_EQ(count("cash_flows"), 2);
}

// This statement lists its deposit of 2019.04.08 (300 000) above that of 2019.04.04 (200 000);
// the account started from the earlier one, the balance its first trades were made on.
TEST_F(RealImport, InitialBalanceIsTheEarliestDeposit) {
  const std::string path =
      (kFixtures / "mt4_html/ronnaru-jpy-space-thousands-partial.htm").string();
  const json imported = ok("imports.run", {{"file_path", path}});
  EXPECT_EQ(imported["analysis_basis"]["initialBalance"], 200000.0);
  EXPECT_EQ(imported["analysis_basis"]["currency"], "JPY");
  EXPECT_EQ(imported["analysis_basis"]["confidence"], "medium");
}

// An account with earlier history reached the report's opening balance through that history.
TEST_F(RealImport, OpeningBalanceIsNotAddedToEarlierHistory) {
  const json sample = ok("imports.create_sample_data");  // trades of 2024
  const auto before = count("cash_flows");
  const std::string path = (kFixtures / "mt5_xlsx/hfm-demo-stopout-deposit.xlsx").string();
  ok("imports.run", {{"file_path", path}, {"account_id", sample["account_id"]}});
  EXPECT_EQ(count("cash_flows"), before + 1);  // the report's deposit only
}

// A statement whose broker translated every label and listed its rows newest first: stored in
// time order, with the count and net its own summary prints.
TEST_F(RealImport, TranslatedStatementStoresWhatItsSummaryPrints) {
  const auto file = std::filesystem::path(KOVRA_SOURCE_DIR) /
                    "tests/engine/importers/fixtures/mt4-statement-japanese-newest-first.htm";
  const json imported = ok("imports.run", {{"file_path", file.string()}});
  const json& summary = imported["result_summary"];
  EXPECT_EQ(imported["source_type"], "mt4_html");
  EXPECT_EQ(summary["report_total_trades"], 10);
  EXPECT_EQ(imported["trade_count"], summary["report_total_trades"]);
  EXPECT_EQ(count("trades"), 10);
  EXPECT_NEAR(stored_sum("SELECT TOTAL(profit_net) FROM trades"),
              summary["report_net_profit"].get<double>(), 0.005);
  EXPECT_EQ(summary["report_net_profit"], 45.74);
  auto conn = store_->connect();
  auto stmt = conn->db().prepare("SELECT close_time FROM trades ORDER BY rowid");
  std::vector<std::int64_t> closes;
  while (stmt->step().value()) closes.push_back(stmt->int64(0));
  EXPECT_EQ(closes.size(), 10u);
  EXPECT_TRUE(std::is_sorted(closes.begin(), closes.end()));
}

// A value no analysis could use is the importers' own refusal, and nothing is stored.
TEST_F(RealImport, UnusableValuesAreParseErrorsAndStoreNothing) {
  std::ifstream in(kFixtures / "mt4_html/rawtrading-gbk-small-pending.html", std::ios::binary);
  std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Commission and taxes that each read, but overflow together.
  const std::string row = "<td class=mspt>0.00</td><td class=mspt>0.00</td>";
  html.replace(html.find(row), row.size(), "<td class=mspt>1e308</td><td class=mspt>1e308</td>");
  const auto file = dir_ / "overflow.htm";
  std::ofstream(file, std::ios::binary) << html;
  auto r = call("imports.run", {{"file_path", file.string()}});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "PARSER.INVALID_VALUE");
  EXPECT_EQ(count("trades"), 0);
  EXPECT_EQ(count("accounts"), 0);
}

std::string name_of(const ::testing::TestParamInfo<json>& info) {
  std::string n = info.param["file"];
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(Reports, RealImport,
                         ::testing::ValuesIn(testing::real_fixture_list(kFixtures)), name_of);

}  // namespace
}  // namespace kovra::engine
