// HTML reports, standard and custom: every user text escaped, written only into the workspace's
// reports folder.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "common/folder_files.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine::testing {
namespace {

namespace fs = std::filesystem;
// Drives the report methods through the engine's calls and judges the HTML or the files that come
// back. The fixture stores one account whose ticket, symbol and name all carry markup, and small
// builders lay each test's changes over default parameters. A preview answers with the page text
// and a null path, while a plain render writes a file and answers with its path. The file tests
// therefore look at the disk under dir_, both for what was written and for what a refusal must not
// leave behind.
constexpr std::int64_t kJan1 = 1704067200;

class Reports : public EngineFixture {
 protected:
  // The base set-up comes first because the calls below already use the engine. Both trades close
  // on 1 January 2024 UTC, at 00:10 and 02:00, and the one-day ratio test depends on that.
  void SetUp() override {
    EngineFixture::SetUp();
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.trades.push_back(
        trade("<b>1</b>", "EUR<script>alert(1)</script>", "buy", kJan1, kJan1 + 600, 12.5));
    r.trades.push_back(trade("2", "GBPUSD", "sell", kJan1 + 3600, kJan1 + 7200, -4));
    account_ = (*store(r, "a"))["account_id"];
    // One name holds an ampersand, quotes and angle brackets, so a single escaped string in the
    // page covers all of them.
    ok("accounts.update", {{"id", account_}, {"patch", {{"name", "Tom & \"Jerry\" <x>"}}}});
  }
  json render(json extra) {
    json p = {{"account_id", account_},
              {"format", "html"},
              {"currency", "USD"},
              {"initial_balance", 10000.0},
              {"preview", false}};
    // Applied last, so a key in `extra` replaces the default: {"preview", true} turns the file
    // write off, and a null output_path is passed on as null.
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string account_;
};

TEST_F(Reports, UserTextsAreEscapedInEveryTemplate) {
  for (const char* tpl : {"standard", "summary", "trades"}) {
    SCOPED_TRACE(tpl);
    const json out = ok("reports.render", render({{"template", tpl}, {"preview", true}}));
    const std::string html = out["html"];
    // This refuses any plain script tag in the page, so a template that brings its own would fail
    // here too.
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<b>1</b>"), std::string::npos);
    EXPECT_NE(html.find("Tom &amp; &quot;Jerry&quot; &lt;x&gt;"), std::string::npos);
    // The symbol is printed by the trades template alone. For the other two the comparison demands
    // that it is absent, so adding a symbol column there breaks this line.
    EXPECT_EQ(html.find("EUR&lt;script&gt;") != std::string::npos, std::string(tpl) == "trades");
    EXPECT_EQ(out["trade_count"], 2);
    EXPECT_TRUE(out["path"].is_null());
  }
}

// Both trades close on 1 January: one daily return, so no Sharpe or Sortino, as on the pages.
TEST_F(Reports, OneDaySampleShowsNoDailyRatios) {
  const std::string standard = ok("reports.render", render({{"preview", true}}))["html"];
  // The label and its cell are matched as one string, so the dash must stand in the ratio's own
  // cell and not just somewhere on the page.
  EXPECT_NE(standard.find("夏普比率</th><td>—</td>"), std::string::npos);
  EXPECT_NE(standard.find("索提诺比率</th><td>—</td>"), std::string::npos);
  const json custom = render({{"preview", true}, {"components", json::array({"kpi_grid"})}});
  const std::string html = ok("reports_plus.render_custom", custom)["html"];
  EXPECT_NE(html.find("夏普比率</div><div class=\"v\">—</div>"), std::string::npos);
  EXPECT_NE(html.find("索提诺比率</div><div class=\"v\">—</div>"), std::string::npos);
}

TEST_F(Reports, FilesGoIntoTheReportsFolderOnly) {
  // A null output_path leaves the file name to the engine. This render also has to come before the
  // canonical() calls, which throw when the reports folder does not exist.
  const json made = ok("reports.render", render({{"output_path", nullptr}}));
  const fs::path file = made["path"].get<std::string>();
  EXPECT_EQ(file.parent_path(), fs::canonical(dir_ / "reports"));
  // The doctype is exactly 15 characters, so nothing, not even a byte order mark, may stand before
  // it.
  EXPECT_EQ(read(file).substr(0, 15), "<!DOCTYPE html>");

  const json named = ok("reports.render", render({{"output_path", "月报.html"}}));
  EXPECT_EQ(fs::path(named["path"].get<std::string>()).filename(), "月报.html");
  const fs::path reports = fs::canonical(dir_ / "reports");
  // The link sits inside the folder but points at a file outside it that does not exist yet. A
  // check of the parent folder alone would accept it, and writing through it would create
  // elsewhere.html.
  fs::create_symlink(dir_ / "elsewhere.html", reports / "link.html");
  // Each path breaks the rule in its own way: absolute, climbing with "..", in a subfolder,
  // through the link, or with another extension. Every element is made a std::string because the
  // braced list needs one common type.
  for (const std::string& bad :
       {(dir_ / "outside.html").string(), std::string("../escape.html"), std::string("a/b.html"),
        (reports / ".." / "x.html").string(), std::string("/tmp/kovra-report.html"),
        (reports / "link.html").string(), (reports / "page.txt").string()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(call("reports.render", render({{"output_path", bad}})).error().code,
              "RPC.INVALID_PARAMS");
  }
  // A refusal has to come before the write: an error code with a file left outside would still be
  // a failure.
  EXPECT_FALSE(fs::exists(dir_ / "outside.html"));
  EXPECT_FALSE(fs::exists(dir_ / "escape.html"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere.html"));
  EXPECT_EQ(call("reports.render", render({{"format", "pdf"}})).error().code, "RPC.INVALID_PARAMS");
  EXPECT_EQ(call("reports.render", render({{"template", "fancy"}})).error().code,
            "RPC.INVALID_PARAMS");
}

class CustomReports : public Reports {
 protected:
  // Starts from the HTML parameters and drops "format", so the custom tests use the method's own
  // default. `extra` goes in last and can put a format back, as the refusal test does with "pdf".
  json custom(json extra) {
    json p = render(json::object());
    p.erase("format");
    p["components"] = json::array({"kpi_grid"});
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
};

TEST_F(CustomReports, CatalogueListsEveryTemplateComponent) {
  const json components = ok("reports_plus.list_components", json::object())["components"];
  // Collected first so that the templates can be checked against it: a template naming a component
  // outside the catalogue could not be rendered from it.
  std::set<std::string> ids;
  for (const auto& c : components) {
    ids.insert(c["id"].get<std::string>());
    EXPECT_FALSE(c["name"].get<std::string>().empty());
    EXPECT_FALSE(c["category"].get<std::string>().empty());
  }
  const json templates = ok("reports_plus.list_templates", json::object())["templates"];
  bool full = false;
  for (const auto& t : templates) {
    full = full || t["id"] == "full_analysis";
    EXPECT_FALSE(t["components"].empty());
    for (const auto& id : t["components"]) EXPECT_TRUE(ids.count(id.get<std::string>())) << id;
  }
  EXPECT_TRUE(full);
}

TEST_F(CustomReports, SectionsFollowTheChosenOrderAndUserTextsAreEscaped) {
  const json all = ok("reports_plus.list_components", json::object())["components"];
  json ids = json::array();
  // Asks for the whole catalogue backwards, which makes every section render and gives an order
  // that the catalogue's own order cannot produce by chance.
  for (auto it = all.rbegin(); it != all.rend(); ++it) ids.push_back((*it)["id"]);
  const json out =
      ok("reports_plus.render_custom", custom({{"components", ids},
                                               {"title", "<img src=x onerror=alert(1)> & 月报"},
                                               {"preview", true}}));
  const std::string html = out["html"];
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt; &amp; 月报"), std::string::npos);
  EXPECT_NE(html.find("Tom &amp; &quot;Jerry&quot; &lt;x&gt;"), std::string::npos);
  EXPECT_NE(html.find("EUR&lt;script&gt;"), std::string::npos);
  // Reversed catalogue order: the last component's section comes first.
  const auto first = html.find("<h2>" + all.back()["name"].get<std::string>());
  // The search stops before the closing tag, so a heading may go on after the component's name.
  const auto last = html.find("<h2>" + all.front()["name"].get<std::string>());
  // Both must be found before they are compared. npos is the largest size_t, so a missing last
  // section would otherwise pass as coming after the first.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(first, last);
  EXPECT_EQ(out["trade_count"], 2);
  EXPECT_TRUE(out["path"].is_null());
}

TEST_F(CustomReports, WritesIntoTheReportsFolderOnly) {
  const json made = ok("reports_plus.render_custom", custom(json::object()));
  const fs::path file = made["path"].get<std::string>();
  EXPECT_EQ(file.parent_path(), fs::canonical(dir_ / "reports"));
  EXPECT_EQ(read(file).substr(0, 15), "<!DOCTYPE html>");
  // No title was passed, so this is the default one.
  EXPECT_NE(read(file).find("Vesko官方 — 自定义报告"), std::string::npos);
  for (const std::string& bad : {(dir_ / "outside.html").string(), std::string("../escape.html"),
                                 std::string("/tmp/kovra-custom.html")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(call("reports_plus.render_custom", custom({{"output_path", bad}})).error().code,
              "RPC.INVALID_PARAMS");
  }
  EXPECT_FALSE(fs::exists(dir_ / "outside.html"));
  EXPECT_FALSE(fs::exists(dir_ / "escape.html"));
}

TEST_F(CustomReports, RendersAtOnceEachWriteTheirOwnFile) {
  // The second account has a name of its own, so a page can be traced to the request that asked
  // for it.
  importers::ImportedReport other;
  other.source_type = "mt4_html";
  other.trades.push_back(trade("9", "USDJPY", "buy", kJan1, kJan1 + 60, 3));
  const std::string second = (*store(other, "b"))["account_id"];
  ok("accounts.update", {{"id", second}, {"patch", {{"name", "Second account"}}}});

  // A report written earlier under this second's name stays as it is.
  fs::create_directories(dir_ / "reports");
  // canonical() needs an existing folder, hence the create_directories call before it.
  const fs::path reports = fs::canonical(dir_ / "reports");
  // Takes the name that a render in this same second would choose first. If the clock moves on
  // before the renders start, the names differ anyway and the checks below still hold.
  const fs::path earlier = reports / ("custom_report_" + file_stamp() + ".html");
  // The temporary stream closes at the end of this statement, so the text is on disk before any
  // thread starts.
  std::ofstream(earlier) << "earlier";

  constexpr int kRenders = 20;
  // Sized in advance so that each thread assigns only its own element and the vector never
  // reallocates under them.
  std::vector<json> made(kRenders);
  std::vector<std::thread> renders;
  for (int k = 0; k < kRenders; ++k) {
    // `k` is captured by value because the loop changes it while the threads run; the rest
    // outlives them through the joins.
    renders.emplace_back([&, k] {
      made[k] = ok("reports_plus.render_custom",
                   custom({{"account_id", k % 2 == 0 ? account_ : second},
                           {"components", json::array({"kpi_grid", "trade_list"})}}));
    });
  }
  for (auto& t : renders) t.join();
  std::set<std::string> paths;
  for (int k = 0; k < kRenders; ++k) {
    const fs::path file = made[k]["path"].get<std::string>();
    paths.insert(file.string());
    EXPECT_EQ(file.parent_path(), reports);
    EXPECT_TRUE(file.filename().string().starts_with("custom_report_")) << file;
    const std::string html = read(file);
    const bool first = k % 2 == 0;
    // Even renders must show the first account and odd ones the second. Checking both names in
    // both directions catches a file that holds another thread's page.
    EXPECT_EQ(html.find("Tom &amp; &quot;Jerry&quot;") != std::string::npos, first) << file;
    EXPECT_EQ(html.find("Second account") != std::string::npos, !first) << file;
  }
  // A set drops duplicates, so 20 entries mean that no two renders were given the same path.
  EXPECT_EQ(paths.size(), std::size_t{kRenders});
  EXPECT_EQ(paths.count(earlier.string()), 0u);
  EXPECT_EQ(read(earlier), "earlier");
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(reports)) {
    EXPECT_NE(e.path().filename().string().front(), '.') << "no temporary file stays behind";
    ++files;
  }
  // 20 renders and the earlier file make 21. The count is taken before mine.html is written below.
  EXPECT_EQ(files, std::size_t{kRenders} + 1);

  // A name the caller gives is the caller's: written there, over what it held.
  const json named = ok("reports_plus.render_custom", custom({{"output_path", "mine.html"}}));
  EXPECT_EQ(named["path"], (reports / "mine.html").string());
  ok("reports_plus.render_custom", custom({{"output_path", "mine.html"}}));
  EXPECT_NE(read(reports / "mine.html").find("<!DOCTYPE html>"), std::string::npos);
}

TEST_F(CustomReports, RefusesBadComponentsFormatsAndTitles) {
  // One fault per case: an empty list, a bare string, a number among the ids, an unknown id, too
  // many ids, a format other than HTML, an overlong title. The 33 ids are all known ones, so none
  // is refused for being unknown.
  for (const json& bad : {json{{"components", json::array()}}, json{{"components", "kpi_grid"}},
                          json{{"components", json::array({"kpi_grid", 3})}},
                          json{{"components", json::array({"kpi_grid", "rm -rf"})}},
                          json{{"components", json(std::vector<std::string>(33, "kpi_grid"))}},
                          json{{"format", "pdf"}}, json{{"format", "docx"}},
                          json{{"title", std::string(513, 'x')}}}) {
    // Cut to 80 characters because the title case alone is over 500 long.
    SCOPED_TRACE(bad.dump().substr(0, 80));
    EXPECT_EQ(call("reports_plus.render_custom", custom(bad)).error().code, "RPC.INVALID_PARAMS");
  }
  // The folder may be missing or empty. exists() is asked first because is_empty() throws on a
  // missing path.
  EXPECT_FALSE(fs::exists(dir_ / "reports") && !fs::is_empty(dir_ / "reports"));
}

}  // namespace
}  // namespace kovra::engine::testing
