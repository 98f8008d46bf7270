// The notes of an import carry codes and figures beside their texts, so that the page can word
// them in the reader's language: checked on real MetaTrader exports.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "engine_fixture.hpp"
#include "import_store/import_quality.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// The directory is compiled in by the build, so the tests do not depend on the folder they are
// started from.
const std::filesystem::path kFixtures = KOVRA_REAL_FIXTURES;

std::vector<std::string> fixture_files() {
  // The list comes from the fixtures' own index, so an export added there is covered without a
  // change here. A missing index gives an empty list, which the test below turns into a failure
  // instead of passing over nothing.
  std::ifstream in(kFixtures / "expectations.json");
  std::vector<std::string> out;
  if (!in) return out;
  for (const auto& e : json::parse(in)) {
    // An entry without the flag counts as importable. Exports marked as refused are left out
    // because `import` expects success.
    if (!e.value("import_refused", false)) out.push_back(e["file"].get<std::string>());
  }
  return out;
}

class ImportMessages : public testing::EngineFixture {
 protected:
  // Runs a real import by path, the way a client would, and returns the whole reply: basis,
  // warnings and quality.
  json import(const std::string& file) {
    return ok("imports.run", {{"file_path", (kFixtures / file).string()}});
  }
};

std::vector<std::string> codes_of(const json& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(m["code"].get<std::string>());
  return out;
}

// Each coded list holds one code with its figures per text, in the same order.
void expect_coded_list(const json& texts, const json& codes, const std::string& where) {
  // These are fatal because the loop and the size check need two arrays. They end this helper, not
  // the calling test, which goes on with its other lists.
  ASSERT_TRUE(texts.is_array()) << where;
  ASSERT_TRUE(codes.is_array()) << where;
  ASSERT_EQ(codes.size(), texts.size()) << where;
  for (const auto& c : codes) {
    EXPECT_TRUE(c["code"].is_string()) << where;
    EXPECT_TRUE(c["params"].is_object()) << where;
  }
}

TEST_F(ImportMessages, EveryNoteOfEveryExportHasItsCodeAndFigures) {
  // The closed set of quality codes. A new code in the engine fails here until it is added, along
  // with the statistic its figure comes from below.
  const std::set<std::string> quality_codes = {
      "import.quality.under_30_trades",   "import.quality.under_100_trades",
      "import.quality.missing_sl",        "import.quality.missing_tp",
      "import.quality.missing_magic",     "import.quality.no_costs",
      "import.quality.close_before_open", "import.quality.few_trading_days"};
  const auto files = fixture_files();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    const json r = import(file);
    const json& basis = r["analysis_basis"];
    expect_coded_list(basis["notes"], basis["note_codes"], "basis");
    expect_coded_list(r["warnings"], r["warning_codes"], "warnings");
    const json& stats = r["quality"]["stats"];
    // Rates are fractions from 0 to 1 and are shown as whole percentages, rounded to the nearest:
    // 34 of 42 trades without a stop is 0.8095, shown as 81.
    const auto pct = [](const json& rate) {
      return static_cast<int>(std::lround(rate.get<double>() * 100.0));
    };
    for (const auto& issue : r["quality"]["issues"]) {
      const std::string code = issue["code"];
      EXPECT_TRUE(quality_codes.contains(code)) << code;
      EXPECT_TRUE(issue["message"].is_string());
      EXPECT_TRUE(issue["impact"].is_string());
      // The expected figure is worked out from the code of the issue. `close_before_open` has no
      // matching statistic here and falls through to its own parameters; its count is checked by
      // the last test of this file.
      const json& p = issue["params"];
      // The figures are those the quality statistics give, and the text prints them.
      const json want =
          code == "import.quality.under_30_trades" || code == "import.quality.under_100_trades"
              ? json{{"n", stats["trade_count"]}}
          : code == "import.quality.few_trading_days" ? json{{"n", stats["trading_days"]}}
          : code == "import.quality.missing_sl"       ? json{{"pct", pct(stats["missing_sl_rate"])}}
          : code == "import.quality.missing_tp"       ? json{{"pct", pct(stats["missing_tp_rate"])}}
          : code == "import.quality.missing_magic" ? json{{"pct", pct(stats["missing_magic_rate"])}}
          : code == "import.quality.no_costs"      ? json{{"pct", pct(stats["zero_cost_rate"])}}
                                                   : p;
      EXPECT_EQ(p, want) << code;
      // Each figure must also appear in the text as printed, so the wording and the parameters
      // cannot drift apart.
      for (const auto& [_, figure] : p.items()) {
        EXPECT_NE(issue["message"].get<std::string>().find(figure.dump()), std::string::npos)
            << issue.dump();
      }
    }
  }
}

// Exports whose notes are known: each kind of note with its figures.
TEST_F(ImportMessages, NotesOfKnownExports) {
  struct Case {
    const char* file;
    std::vector<std::string> issues;
    std::vector<json> issue_params;
    std::vector<std::string> basis;
  };
  // The size notes exclude each other: 10 trades give `under_30_trades` alone, while 42 and 85
  // give `under_100_trades`. The cases also differ in where the starting balance comes from: a
  // first deposit, an assumption, an opening balance or the report's summary. The issues are
  // listed in the order the engine gives them.
  const Case cases[] = {
      {"mt4_html/oanda-usd-balance-adjustment-financing.htm",
       {"import.quality.under_100_trades", "import.quality.missing_sl", "import.quality.missing_tp",
        "import.quality.missing_magic", "import.quality.no_costs",
        "import.quality.few_trading_days"},
       {{{"n", 42}}, {{"pct", 81}}, {{"pct", 81}}, {{"pct", 100}}, {{"pct", 100}}, {{"n", 9}}},
       {"import.basis.from_first_deposit"}},
      {"mt4_html/rawtrading-gbk-small-pending.html",
       {"import.quality.under_30_trades", "import.quality.missing_sl",
        "import.quality.missing_magic", "import.quality.few_trading_days"},
       {{{"n", 10}}, {{"pct", 100}}, {{"pct", 100}}, {{"n", 9}}},
       {"import.basis.assumed_initial", "import.basis.assumed_leverage"}},
      {"mt5_xlsx/hfm-demo-stopout-deposit.xlsx",
       {"import.quality.under_30_trades", "import.quality.missing_magic", "import.quality.no_costs",
        "import.quality.few_trading_days"},
       {{{"n", 9}}, {{"pct", 100}}, {{"pct", 100}}, {{"n", 7}}},
       {"import.basis.from_opening_balance", "import.basis.assumed_leverage"}},
      {"mt4_tester_html/icmarkets-english-xagusd-h4.htm",
       {"import.quality.under_100_trades", "import.quality.missing_tp",
        "import.quality.missing_magic", "import.quality.no_costs"},
       {{{"n", 85}}, {{"pct", 100}}, {{"pct", 100}}, {{"pct", 100}}},
       {"import.basis.from_summary", "import.basis.assumed_leverage"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const json r = import(c.file);
    const json& issues = r["quality"]["issues"];
    EXPECT_EQ(codes_of(issues), c.issues) << issues.dump();
    // Bounded by both lists because the comparison of codes above does not stop the test when
    // their lengths differ.
    for (std::size_t i = 0; i < issues.size() && i < c.issue_params.size(); ++i) {
      EXPECT_EQ(issues[i]["params"], c.issue_params[i]) << issues[i].dump();
    }
    EXPECT_EQ(codes_of(r["analysis_basis"]["note_codes"]), c.basis);
    // The leverage note comes last when there is one, so looking at the last entry is enough. The
    // first export has no such note and skips the check.
    if (c.basis.back() == "import.basis.assumed_leverage") {
      EXPECT_EQ(r["analysis_basis"]["note_codes"].back()["params"], json({{"leverage", 100}}));
    }
  }
}

// Times out of order never pass an importer's checks, but stored records are read as they are.
TEST_F(ImportMessages, TradesClosedBeforeTheyOpenedAreCounted) {
  // Trade 1 opens at 2000 and closes at 1000, trade 2 runs the right way round, so the count must
  // be 1 and not 2.
  const std::vector<importers::ImportedTrade> trades = {
      trade("1", "EURUSD", "buy", 2000, 1000, 5.0), trade("2", "EURUSD", "sell", 1000, 2000, -2.0)};
  // The report is built straight from the records, with no import or store in between.
  const json q = imports::quality_report(trades);
  // Stays null if the issue is missing. The lookups below then yield null as well, so the test
  // fails with the report printed and does not throw.
  json found;
  for (const auto& issue : q["issues"]) {
    if (issue["code"] == "import.quality.close_before_open") found = issue;
  }
  EXPECT_EQ(found["params"], json({{"n", 1}})) << q.dump();
  EXPECT_EQ(found["message"], "1 笔交易的平仓时间早于开仓时间");
  EXPECT_EQ(found["impact"], "持仓时长与时段统计会失真");
  EXPECT_EQ(found["severity"], "danger");
}

}  // namespace
}  // namespace kovra::engine
