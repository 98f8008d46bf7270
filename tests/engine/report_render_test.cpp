// HTML reports: every user text escaped, written only into the workspace's reports folder.
#include <gtest/gtest.h>

#include <fstream>

#include "engine_fixture.hpp"

namespace kovra::engine::testing {
namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kJan1 = 1704067200;

class Reports : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    r.trades.push_back(
        trade("<b>1</b>", "EUR<script>alert(1)</script>", "buy", kJan1, kJan1 + 600, 12.5));
    r.trades.push_back(trade("2", "GBPUSD", "sell", kJan1 + 3600, kJan1 + 7200, -4));
    account_ = (*store(r, "a"))["account_id"];
    ok("accounts.update", {{"id", account_}, {"patch", {{"name", "Tom & \"Jerry\" <x>"}}}});
  }
  json render(json extra) {
    json p = {{"account_id", account_},
              {"format", "html"},
              {"currency", "USD"},
              {"initial_balance", 10000.0},
              {"preview", false}};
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
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<b>1</b>"), std::string::npos);
    EXPECT_NE(html.find("Tom &amp; &quot;Jerry&quot; &lt;x&gt;"), std::string::npos);
    EXPECT_EQ(html.find("EUR&lt;script&gt;") != std::string::npos, std::string(tpl) == "trades");
    EXPECT_EQ(out["trade_count"], 2);
    EXPECT_TRUE(out["path"].is_null());
  }
}

TEST_F(Reports, FilesGoIntoTheReportsFolderOnly) {
  const json made = ok("reports.render", render({{"output_path", nullptr}}));
  const fs::path file = made["path"].get<std::string>();
  EXPECT_EQ(file.parent_path(), fs::canonical(dir_ / "reports"));
  EXPECT_EQ(read(file).substr(0, 15), "<!DOCTYPE html>");

  const json named = ok("reports.render", render({{"output_path", "月报.html"}}));
  EXPECT_EQ(fs::path(named["path"].get<std::string>()).filename(), "月报.html");
  const fs::path reports = fs::canonical(dir_ / "reports");
  fs::create_symlink(dir_ / "elsewhere.html", reports / "link.html");
  for (const std::string& bad :
       {(dir_ / "outside.html").string(), std::string("../escape.html"), std::string("a/b.html"),
        (reports / ".." / "x.html").string(), std::string("/tmp/kovra-report.html"),
        (reports / "link.html").string(), (reports / "page.txt").string()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(call("reports.render", render({{"output_path", bad}})).error().code,
              "RPC.INVALID_PARAMS");
  }
  EXPECT_FALSE(fs::exists(dir_ / "outside.html"));
  EXPECT_FALSE(fs::exists(dir_ / "escape.html"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere.html"));
  EXPECT_EQ(call("reports.render", render({{"format", "pdf"}})).error().code, "RPC.INVALID_PARAMS");
  EXPECT_EQ(call("reports.render", render({{"template", "fancy"}})).error().code,
            "RPC.INVALID_PARAMS");
}

}  // namespace
}  // namespace kovra::engine::testing
