// Position sizing, risk of ruin, the robustness suite and the walk-forward on a real report, and
// the optimisation-file methods on exports written here with answers known by construction.
#include <gtest/gtest.h>

#include <fstream>
#include <kovra/compute_core.hpp>
#include <sstream>

#include "costly_layouts.hpp"
#include "engine_fixture.hpp"
#include "test_zip.hpp"

namespace kovra::engine {
namespace {

using testing::json;
namespace fs = std::filesystem;

// Drives the sizing, risk, robustness and optimisation-file methods through the engine and checks
// the JSON they answer. The first test imports a report with sel and compares the engine's answers
// with those of the compute core; the others write a small file with write, pass its path to a
// method and compare with values worked out by hand. Two kinds of failure are kept apart: a file
// or column that cannot be used answers available false with a message, while malformed parameters
// or a missing file come back as an error code. Tests that expect nothing to be stored check it
// through the list of recorded files.
class SizingRobustnessMethods : public testing::EngineFixture {
 protected:
  // The account id comes from the import's answer, so the import has to run before any analysis
  // can select it. With project and filter both null, the account is the whole selection.
  json sel() {
    const json imported =
        ok("imports.run",
           {{"file_path", KOVRA_REAL_FIXTURES "/mt4_html/startrader-gbk-magic-comment-rows.htm"}});
    return {{"account_id", imported["account_id"]}, {"project_id", nullptr}, {"filter", nullptr}};
  }
  // Binary mode keeps line ends and workbook bytes as given. The stream is a temporary destroyed
  // at the end of its statement, so the data is flushed and the file closed before the engine gets
  // the path. Writing the same name again replaces the earlier content.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
};

// Each method answers through the engine what the core answers on the prepared parameters.
TEST_F(SizingRobustnessMethods, CoreMethodsOverARealReport) {
  const json base = sel();
  // Copies the selection, sets a starting balance of 10000, then lays extra over it key by key, so
  // extra wins where both hold a key. An explicit null is kept as null, which is how the cases
  // pass an unset target_balance or horizon.
  auto with = [&](const json& extra) {
    json p = base;
    p["initial_balance"] = 10000.0;
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  };
  struct Case {
    const char* method;
    json params;
    std::vector<const char*> keys;  // what the pages read
  };
  // Where available is the sole key listed, the answer may be true or false here; its content is
  // checked by the comparison with the core instead.
  const std::vector<Case> cases = {
      {"ps.simulate",
       with({{"model", "fixed_lots"}, {"params", {{"lots", 0.1}}}}),
       {"final_equity", "net_profit", "return_pct", "max_drawdown_pct", "lots_avg", "lots_max",
        "ruined", "equity_curve"}},
      {"ps.compare_all", with({}), {"results"}},
      {"ps.risk_of_ruin",
       with({{"target_balance", nullptr},
             {"risk_pct", 2.0},
             {"n_simulations", 500},
             {"horizon", nullptr},
             {"ruin_floor_pct", 50.0}}),
       {"available"}},
      {"robustness.run_suite",
       with({{"skip_pct", 0.1},
             {"slippage_pips", 1.0},
             {"spread_mult", 1.5},
             {"blackout_hours", 4},
             {"n_iterations", 20}}),
       {"available", "baseline", "tests"}},
      {"robustness.walk_forward_plus",
       with({{"mode", "rolling"}, {"n_segments", 3}, {"is_ratio", 0.7}}),
       {"available"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const json got = ok(c.method, c.params);
    for (const char* k : c.keys) EXPECT_TRUE(got.contains(k)) << k << " in " << got.dump();
    // Asks the engine for the method name and parameters it prepares for the core, so that the
    // same computation can be run on the core directly.
    const json snap =
        ok("computecore.snapshot_params", {{"method", c.method}, {"params", c.params}});
    auto core = kovra::compute::dispatch_method(snap["method"].get<std::string>(), snap["params"]);
    // Two layers are checked: that the dispatcher gave an answer at all, and that the answer holds
    // a value. The assertion ends the test before core->value() could be read without one.
    ASSERT_TRUE(core && core->has_value());
    // Comparing the printed text is stricter than comparing JSON values: 1 and 1.0 differ, and a
    // number must match in its last printed digit, with no tolerance.
    EXPECT_EQ(got.dump(), core->value().dump());
  }
  const json all = ok("ps.compare_all", with({}));
  // At least two models are needed, or the loop below would compare nothing. It checks each entry
  // against the one before it, so equal returns are accepted and a rise is not.
  ASSERT_GE(all["results"].size(), 2u);
  for (std::size_t i = 1; i < all["results"].size(); ++i)
    EXPECT_GE(all["results"][i - 1]["return_pct"], all["results"][i]["return_pct"]);
  const json ror = ok("ps.risk_of_ruin", with({{"n_simulations", 300}}));
  // An unavailable answer is accepted and skips these checks. When it is available, the requested
  // 300 must be reported back, which shows that the setting reached the simulation.
  if (ror["available"] == true) {
    EXPECT_EQ(ror["monte_carlo"]["n_simulations"], 300);
    const double wr = ror["stats"]["win_rate"];
    EXPECT_TRUE(wr >= 0.0 && wr <= 1.0) << wr;  // a fraction, not a percentage
  }
  // The core judges the settings; its refusal comes back as the method's error.
  EXPECT_FALSE(call("ps.risk_of_ruin", with({{"n_simulations", -5}})).has_value());
  // The case above runs with 3 segments; 1000 must be refused as an error, not answered with
  // available false.
  EXPECT_FALSE(call("robustness.walk_forward_plus", with({{"n_segments", 1000}})).has_value());
}

// A full grid of three periods by two stops, so a surface over both has no holes. Profit is Period
// times Stop, which makes expected cells easy to check: period 30 with stop 2 gives 60. Passes 2
// and 3 tie at 20.
constexpr const char* kGrid =
    "Pass,Result,Profit,Profit Factor,Trades,Period,Stop\n"
    "1,1,10,1.1,5,10,1\n"
    "2,1,20,1.2,5,10,2\n"
    "3,1,20,1.2,5,20,1\n"
    "4,1,40,1.4,5,20,2\n"
    "5,1,30,1.3,5,30,1\n"
    "6,1,60,1.6,5,30,2\n";

TEST_F(SizingRobustnessMethods, OptimisationFilesAreRecordedListedAndDeleted) {
  const std::string path = write("sweep.csv", kGrid);
  const json loaded = ok("robustness.load_optimization", {{"file_path", path}});
  EXPECT_EQ(loaded["available"], true);
  EXPECT_EQ(loaded["n_rows"], 6);
  // A list of plain strings builds a JSON array, so the order of the columns in the file is
  // checked too. Pass is in neither this list nor the result columns.
  EXPECT_EQ(loaded["param_columns"], json({"Period", "Stop"}));
  // A list made of pairs that start with a string builds an object instead: the field name the
  // methods use maps to the header as the file spells it.
  EXPECT_EQ(loaded["kpi_columns"], json({{"profit", "Profit"},
                                         {"profit_factor", "Profit Factor"},
                                         {"result", "Result"},
                                         {"trades", "Trades"}}));
  // Importing the same file again refreshes its record.
  EXPECT_EQ(ok("robustness.load_optimization", {{"file_path", path}})["id"], loaded["id"]);
  // One item after two loads proves that the second load added no record. The listed fields must
  // equal those the load answered.
  json listed = ok("robustness.list_optimizations", nullptr);
  ASSERT_EQ(listed["items"].size(), 1u);
  for (const char* k : {"id", "name", "file_path", "n_rows", "param_columns", "kpi_columns"})
    EXPECT_EQ(listed["items"][0][k], loaded[k]) << k;
  EXPECT_EQ(listed["items"][0]["name"], "sweep.csv");

  ok("robustness.delete_optimization", {{"file_id", loaded["id"]}});
  EXPECT_TRUE(ok("robustness.list_optimizations", nullptr)["items"].empty());
  // The first deletion removed the record, so the same id is now unknown. Leaving the id out
  // altogether is a parameter error, a different code.
  EXPECT_EQ(call("robustness.delete_optimization", {{"file_id", loaded["id"]}}).error().code,
            "NOT_FOUND");
  EXPECT_EQ(call("robustness.delete_optimization", json::object()).error().code,
            "RPC.INVALID_PARAMS");
}

// An optimiser export as the tester saves it to Excel: headers as shared strings, one row per
// pass with its results and inputs; the parameter a text cell names counts as no number.
std::string optimiser_workbook() {
  // A header's position here is both its column and its index in the shared strings. It must stay
  // in step with the values in each row below and with the count of 12 written into the shared
  // string table.
  const std::vector<std::string> headers = {
      "Pass",          "Result",          "Profit",       "Expected Payoff",
      "Profit Factor", "Recovery Factor", "Sharpe Ratio", "Custom",
      "Equity DD %",   "Trades",          "FastMA",       "SlowMA"};
  // Two FastMA values by two SlowMA values, again a full grid. Pass 2 loses money, so negative
  // figures are read as well.
  const std::vector<std::vector<double>> rows = {
      {0, 10250, 250, 5.0, 1.25, 0.8, 0.41, 0, 3.1, 50, 5, 20},
      {1, 10410, 410, 6.8, 1.41, 1.3, 0.62, 0, 2.9, 60, 5, 40},
      {2, 9880, -120, -2.0, 0.88, -0.3, -0.2, 0, 6.2, 60, 10, 20},
      {3, 10600, 600, 8.6, 1.66, 2.1, 0.91, 0, 2.5, 70, 10, 40}};
  std::string shared =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://"
      "schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"12\">";
  for (const auto& h : headers) shared += "<si><t>" + h + "</t></si>";
  shared += "</sst>";
  // One letter per column, which holds up to 26 columns; the 12 used here end at L.
  auto col = [](std::size_t c) { return std::string(1, char('A' + c)); };
  std::string sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://"
      "schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">";
  // A cell of type s holds an index into the shared strings, not text, so the value written is the
  // column number itself: B1 holds 1 and reads as Result.
  for (std::size_t c = 0; c < headers.size(); ++c)
    sheet += "<c r=\"" + col(c) + "1\" t=\"s\"><v>" + std::to_string(c) + "</v></c>";
  sheet += "</row>";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Sheet rows count from 1 and the header takes row 1, so the first data row, r = 0, is row 2.
    const std::string n = std::to_string(r + 2);
    sheet += "<row r=\"" + n + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // A stream prints 5.0 as 5 and 0.41 as 0.41, where std::to_string would pad both to six
      // decimals. Its default of six significant digits is enough for the values above.
      std::ostringstream v;
      v << rows[r][c];
      sheet += "<c r=\"" + col(c) + n + "\"><v>" + v.str() + "</v></c>";
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  const std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats."
      "org/package/2006/content-types\"><Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "</Types>";
  const auto zip =
      engine::testing_zip::make_zip({{"[Content_Types].xml", types},
                                     {"xl/workbook.xml", engine::testing_zip::kWorkbook},
                                     {"xl/_rels/workbook.xml.rels", engine::testing_zip::kRels},
                                     {"xl/sharedStrings.xml", shared},
                                     {"xl/worksheets/sheet1.xml", sheet}});
  // The length is passed because zip data contains zero bytes, at which a constructor taking just
  // the pointer would stop.
  return std::string(reinterpret_cast<const char*>(zip.data()), zip.size());
}

TEST_F(SizingRobustnessMethods, OptimiserXlsxExportLoadsItsRowsAndScatter) {
  const std::string path = write("OptReport.xlsx", optimiser_workbook());
  const json loaded = ok("robustness.load_optimization", {{"file_path", path}});
  ASSERT_EQ(loaded["available"], true) << loaded.dump();
  EXPECT_EQ(loaded["n_rows"], 4);
  EXPECT_EQ(loaded["name"], "OptReport.xlsx");
  // Custom and Pass are numeric columns too, yet they must not be offered as parameters; the two
  // inputs are what remains.
  EXPECT_EQ(loaded["param_columns"], json({"FastMA", "SlowMA"}));
  EXPECT_EQ(loaded["kpi_columns"]["profit"], "Profit");
  EXPECT_EQ(loaded["kpi_columns"]["drawdown_pct"], "Equity DD %");
  EXPECT_EQ(loaded["kpi_columns"]["sharpe"], "Sharpe Ratio");
  EXPECT_EQ(loaded["kpi_columns"]["trades"], "Trades");

  // Without param_y the answer is a cloud of one point per pass. Points keep the file's order, so
  // index 3 is the last row: FastMA 10 with a profit of 600.
  const json cloud = ok("robustness.opt_scatter",
                        {{"file_path", path}, {"param_x", "FastMA"}, {"kpi_field", "profit"}});
  EXPECT_EQ(cloud["type"], "scatter");
  ASSERT_EQ(cloud["points"].size(), 4u);
  EXPECT_EQ(cloud["points"][3], json({{"kpi", 600.0}, {"x", 10.0}}));
  // Adding param_y turns the answer into a surface. Here kpi_field is the header as written in the
  // file, while the call above used the field name profit; both are accepted.
  const json surface = ok("robustness.opt_scatter", {{"file_path", path},
                                                     {"param_x", "FastMA"},
                                                     {"param_y", "SlowMA"},
                                                     {"kpi_field", "Equity DD %"}});
  EXPECT_EQ(surface["type"], "surface_3d");
  EXPECT_EQ(surface["x_vals"], json({5.0, 10.0}));
  EXPECT_EQ(surface["y_vals"], json({20.0, 40.0}));
  // The outer index follows x and the inner one y: FastMA 5 gives 3.1 and 2.9 for SlowMA 20 and
  // 40, FastMA 10 gives 6.2 and 2.5.
  EXPECT_EQ(surface["z_vals"], json({{3.1, 2.9}, {6.2, 2.5}}));
}

// Files the engine cannot use answer available false with the reason, and store nothing.
TEST_F(SizingRobustnessMethods, UnusableOptimisationFilesStoreNothing) {
  // The length covers eight leading bytes and 16 characters of text. The space after the last
  // escape matters, since a hex escape runs on over any hex digits that follow it.
  const std::string legacy("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 legacy workbook", 24);
  std::string many = "Profit";
  // Profit and 1100 more make 1101 columns, past the limit of 1024. The file made from this has no
  // data rows either, so the expected message also fixes that width is judged before missing rows.
  for (int c = 0; c < 1100; ++c) many += ",p" + std::to_string(c);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {write("old.xls", legacy),
       "暂不支持旧版 Excel（.xls）文件，请在 Excel 中另存为 .xlsx 后再导入。"},
      {write("header.csv", "Profit,Period\n"), "优化文件中没有数据行"},
      {write("nokpi.csv", "Period,Stop\n1,2\n"), "优化文件中没有可识别的结果列（如 Profit）"},
      {write("noparam.csv", "Pass,Profit\n1,2\n"), "优化文件中没有参数列"},
      {write("wide.csv", many + "\n"), "优化文件的列超过 1024 列，无法导入"},
      {write("cell.csv", "Profit,Period\n1,\"" + std::string(70 * 1024, '9') + "\"\n"),
       "文件内容超出可导入的大小上限，无法导入。"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    const json got = ok("robustness.load_optimization", {{"file_path", path}});
    EXPECT_EQ(got["available"], false);
    // Just the start is compared, because a message may go on to name the limit that was exceeded.
    EXPECT_EQ(got["message"].get<std::string>().substr(0, message.size()), message);
  }
  EXPECT_TRUE(ok("robustness.list_optimizations", nullptr)["items"].empty());
  // gone.csv was not written. A path with no file is an error with a code, unlike a file that
  // exists but cannot be used.
  EXPECT_EQ(call("robustness.opt_scatter",
                 {{"file_path", (dir_ / "gone.csv").string()}, {"param_x", "Period"}})
                .error()
                .code,
            "IMPORT.FILE_NOT_FOUND");
}

// What an optimisation file costs to read stays proportional to its size: a wide header over
// short rows (every row holds a figure for every column), one cell per row in column XFD, and
// one long shared string named by thousands of cells are refused or read within their cells,
// and nothing is stored.
TEST_F(SizingRobustnessMethods, SmallFilesThatNameFarMoreThanTheyHoldAreBoundedOrRefused) {
  const auto text_of = [](const std::vector<std::byte>& b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  };
  const std::string too_large = "文件内容超出可导入的大小上限，无法导入。";
  const std::string wide = engine::testing_zip::wide_header_csv(1024, 40000);
  // Guards the premise of the case: the input has to stay small for its cell count to be out of
  // proportion.
  EXPECT_LT(wide.size(), 170u * 1024);
  const std::vector<std::pair<std::string, std::string>> cases = {
      // 40,000 rows of 1,024 figures: 41 million cells from 161 KiB.
      {write("wide-header.csv", wide), too_large + "（单元格数量）"},
      // The header itself in column XFD: wider than an optimisation table may be.
      {write("xfd.xlsx", text_of(engine::testing_zip::far_column_xlsx(1600))),
       "优化文件的列超过 1024 列，无法导入"},
      // A narrow header over rows whose cells all lie past it: no data row.
      {write("xfd-rows.xlsx", text_of(engine::testing_zip::far_column_xlsx(1600, true))),
       "优化文件中没有数据行"},
      {write("shared.xlsx", text_of(engine::testing_zip::shared_string_xlsx(100'000, 4000))),
       too_large + "（xlsx: 文本）"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    const json got = ok("robustness.load_optimization", {{"file_path", path}});
    EXPECT_EQ(got["available"], false);
    // The whole message is compared here, including the bracketed part that says which limit
    // stopped the read: the number of cells or the workbook's text.
    EXPECT_EQ(got["message"], message);
  }
  // This has to come before the load below, which succeeds and would put a record in the list.
  EXPECT_TRUE(ok("robustness.list_optimizations", nullptr)["items"].empty());
  // The same wide header over as many rows as its width pays for reads.
  const json fits =
      ok("robustness.load_optimization",
         {{"file_path", write("wide-fits.csv", engine::testing_zip::wide_header_csv(1024, 900))}});
  // 900 rows of 1024 columns are 921,600 cells, against about 41 million in the refused file of
  // the same width. The width alone is therefore no reason to refuse.
  EXPECT_EQ(fits["available"], true) << fits.dump().substr(0, 300);
}

TEST_F(SizingRobustnessMethods, ScatterSurfaceAndPlateauByConstruction) {
  const std::string path = write("grid.csv", kGrid);
  const json surface = ok(
      "robustness.opt_scatter",
      {{"file_path", path}, {"param_x", "Period"}, {"param_y", "Stop"}, {"kpi_field", "profit"}});
  EXPECT_EQ(surface["type"], "surface_3d");
  EXPECT_EQ(surface["x_vals"], json({10.0, 20.0, 30.0}));
  EXPECT_EQ(surface["y_vals"], json({1.0, 2.0}));
  // Three rows for the periods, each with its two stops: period 20 gives 20 and 40.
  EXPECT_EQ(surface["z_vals"], json({{10.0, 20.0}, {20.0, 40.0}, {30.0, 60.0}}));

  // The parameter is given as period while the header is Period, so names match without regard to
  // case.
  const json cloud =
      ok("robustness.opt_scatter",
         {{"file_path", path}, {"param_x", "period"}, {"kpi_field", "Profit Factor"}});
  EXPECT_EQ(cloud["type"], "scatter");
  ASSERT_EQ(cloud["points"].size(), 6u);
  EXPECT_EQ(cloud["points"][5], json({{"kpi", 1.6}, {"x", 30.0}}));

  // Top half: profits 60, 40, 30 at (30,2), (20,2), (30,1); quartiles interpolate linearly.
  const json top = ok("robustness.opt_plateau", {{"file_path", path},
                                                 {"param_x", "Period"},
                                                 {"param_y", nullptr},
                                                 {"kpi_field", "profit"},
                                                 {"top_pct", 50.0}});
  EXPECT_EQ(top["available"], true);
  EXPECT_EQ(top["best_kpi"], 60.0);
  // The threshold is the lowest profit still inside the top group, here 30, the third of the six
  // profits in falling order.
  EXPECT_EQ(top["threshold_kpi"], 30.0);
  EXPECT_EQ(top["n_top"], 3);
  EXPECT_EQ(top["n_total"], 6);
  // Stop is reported although param_y was null, so the plateau covers the parameter columns of the
  // file and not just the requested one. The periods 20, 30, 30 have the median 30; their mean
  // would be 26.67.
  EXPECT_EQ(top["center"], json({{"Period", 30.0}, {"Stop", 2.0}}));
  // Over three sorted values the lower quartile lies at position 0.5 and the upper at 1.5. Periods
  // 20, 30, 30 give 25 and 30; stops 1, 2, 2 give 1.5 and 2.
  EXPECT_EQ(top["spread"], json({{"Period", {{"p25", 25.0}, {"p75", 30.0}}},
                                 {"Stop", {{"p25", 1.5}, {"p75", 2.0}}}}));

  struct Refusal {
    json params;
    std::string code;  // empty: available false
  };
  // A well-formed name that the file does not have is an answer about the file: Lots is no column
  // and sharpe has no result column. A top_pct of 0 or 120, a missing param_x or one of 2000
  // characters is refused as a parameter.
  const std::vector<Refusal> refusals = {
      {{{"file_path", path}, {"param_x", "Lots"}}, ""},
      {{{"file_path", path}, {"param_x", "Period"}, {"kpi_field", "sharpe"}}, ""},
      {{{"file_path", path}, {"param_x", "Period"}, {"top_pct", 0.0}}, "RPC.INVALID_PARAMS"},
      {{{"file_path", path}, {"param_x", "Period"}, {"top_pct", 120.0}}, "RPC.INVALID_PARAMS"},
      {{{"file_path", path}}, "RPC.INVALID_PARAMS"},
      {{{"file_path", path}, {"param_x", std::string(2000, 'p')}}, "RPC.INVALID_PARAMS"},
  };
  for (const auto& r : refusals) {
    // Cut to 200 characters so that the case with the long name does not flood the trace.
    SCOPED_TRACE(r.params.dump().substr(0, 200));
    auto got = call("robustness.opt_plateau", r.params);
    if (r.code.empty()) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ((*got)["available"], false);
      EXPECT_TRUE((*got)["message"].is_string());
    } else {
      ASSERT_FALSE(got.has_value());
      EXPECT_EQ(got.error().code, r.code);
    }
  }
}

TEST_F(SizingRobustnessMethods, OverfittingScoreByConstruction) {
  // The ratio and the correlation are JSON so that a case can expect null, meaning the figure
  // cannot be given.
  struct Case {
    std::string csv;
    std::string rating;
    json ratio;
    json rho;
  };
  // The ratio is average out-of-sample over average in-sample profit: 15 / 30 = 0.5 in the first
  // case. A constant out-of-sample column has no spread, so the third case has no correlation. In
  // the fourth the in-sample profits sum to 0, which leaves no ratio, while the correlation is 150
  // / 500 = 0.3. Two rows, as in the last, are too few for a correlation even though they lie on a
  // line.
  const std::vector<Case> cases = {
      // Out-of-sample exactly half of in-sample: a correlation of exactly 1.
      {"Period,Profit IS,Profit OOS\n1,10,5\n2,20,10\n3,30,15\n4,40,20\n5,50,25\n",
       "moderate_overfitting", 0.5, 1.0},
      {"Period,Profit IS,Profit OOS\n1,10,10\n2,20,20\n3,30,30\n4,40,40\n5,50,50\n", "robust", 1.0,
       1.0},
      {"Period,Profit IS,Profit OOS\n1,10,1\n2,20,1\n3,30,1\n4,40,1\n5,50,1\n",
       "severe_overfitting", 1.0 / 30.0, nullptr},
      {"Period,Profit IS,Profit OOS\n1,-10,5\n2,10,10\n3,-20,15\n4,20,20\n5,0,25\n", "inconclusive",
       nullptr, 0.3},
      {"Period,Profit IS,Profit OOS\n1,10,5\n2,20,10\n", "inconclusive", 0.5, nullptr},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].csv);
    // The index gives each case its own file, so no case reads a path whose content has changed.
    const std::string path = write("fwd" + std::to_string(i) + ".csv", cases[i].csv);
    const json got = ok("robustness.overfitting_score",
                        {{"file_path", path}, {"is_kpi", "profit_is"}, {"oos_kpi", "profit_oos"}});
    EXPECT_EQ(got["rating"], cases[i].rating);
    if (cases[i].ratio.is_null()) {
      EXPECT_TRUE(got["degradation_ratio"].is_null());
    } else {
      EXPECT_NEAR(got["degradation_ratio"].get<double>(), cases[i].ratio.get<double>(), 1e-12);
    }
    if (cases[i].rho.is_null()) {
      EXPECT_TRUE(got["is_oos_correlation"].is_null());
    } else {
      EXPECT_NEAR(got["is_oos_correlation"].get<double>(), cases[i].rho.get<double>(), 1e-12);
    }
    EXPECT_TRUE(got["advice"].is_string());
  }
  // The grid has no in-sample or out-of-sample column. With is_kpi null and oos_kpi left out, the
  // answer is available false and not an error.
  const json missing = ok("robustness.overfitting_score",
                          {{"file_path", write("plain.csv", kGrid)}, {"is_kpi", nullptr}});
  EXPECT_EQ(missing["available"], false);
}

}  // namespace
}  // namespace kovra::engine
