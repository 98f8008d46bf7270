// The file check in front of the import commands, and what the engine then receives.
#include "commands/input_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Tests the path check at two levels. First validate_input_file is called directly with a 1 MiB
// limit and an extension list, which covers the order of its checks cheaply; then whole commands
// run against a started engine, to show that the canonical path is what gets sent and that a
// refused path takes no request id.
class InputFile : public testing::CommandFixture {
 protected:
  fs::path make(const std::string& name, std::size_t bytes) {
    const fs::path p = workspace() / name;
    std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
    return p;
  }
};

constexpr std::string_view kReport[] = {"html", "htm", "xlsx", "xls", "csv"};
// Written with a dot and in upper case, unlike the list above: limit.csv must match it, so neither
// the dot nor the case of a listed extension may count.
constexpr std::string_view kCsv[] = {".CSV"};

TEST_F(InputFile, ChecksInOrder) {
  fs::create_directories(workspace() / "folder");
  make("report.txt", 0);
  make("REPORT.HTM", 10);
  make("trades", 10);
  // std::filesystem reads a name that is only a leading dot and letters as a stem without
  // extension, so this file is refused even where csv is allowed.
  make(".csv", 10);
  make("big.csv", 1024 * 1024 + 1);
  make("limit.csv", 1024 * 1024);
  struct Case {
    std::string path;
    std::span<const std::string_view> ext;
    std::string message;  // empty: accepted
  };
  const std::string ws = workspace().string();
  // Some rows break two rules at once to fix the order: report.txt is both empty and of an
  // unlisted type, and must be reported as empty. The first row includes U+3000, the ideographic
  // space, which has to count as blank. The NUL strings are built with an explicit length, as a
  // plain literal would end at the NUL.
  const std::vector<Case> cases = {
      {" \t\u3000 ", kReport, "文件路径不能为空"},
      {ws + "/missing.htm", kReport, "无法解析文件路径: "},
      {ws + "/folder", kReport, "只能选择普通文件"},
      {ws + "/report.txt", kReport, "文件为空，无法导入"},
      {ws + "/big.csv", kCsv, "文件过大，请选择小于 1 MB 的文件"},
      {ws + "/limit.csv", kCsv, ""},
      {"  " + ws + "/REPORT.HTM\n", kReport, ""},
      {ws + "/REPORT.HTM", kCsv, "不支持的文件类型: .htm"},
      {ws + "/trades", kReport, "不支持的文件类型: .(无扩展名)"},
      {ws + "/.csv", kCsv, "不支持的文件类型: .(无扩展名)"},
      // Cut at the NUL the path would name limit.csv: as it stands it names no file.
      {ws + "/limit.csv" + std::string("\0.txt", 5), kCsv, "无法解析文件路径: 路径含有 NUL 字符"},
      {ws + "/limit.csv" + std::string(1, '\0'), kCsv, "无法解析文件路径: 路径含有 NUL 字符"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = commands::validate_input_file(c.path, c.ext, 1024 * 1024);
    if (c.message.empty()) {
      ASSERT_TRUE(r) << r.error().text;
      EXPECT_TRUE(r->is_absolute());
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().kind, ErrorCode::Internal);
      // rfind with position 0 matches only at the start, so a message may carry a system reason
      // after the expected text.
      EXPECT_EQ(r.error().text.rfind(c.message, 0), 0u) << r.error().text;
    }
  }
}

TEST_F(InputFile, EngineReceivesTheCanonicalPath) {
  ASSERT_TRUE(start());
  const fs::path file = make("statement.htm", 100);
  const std::string messy = "  " + (workspace() / "folder" / ".." / "statement.htm").string() + " ";
  // The folder has to exist before the command runs: on POSIX systems "folder/.." is resolved
  // through the file system and fails if the folder is missing.
  fs::create_directories(workspace() / "folder");
  const json got = sent("kovra_import_file", {{"filePath", messy}});
  EXPECT_EQ(got["method"], "imports.run");
  EXPECT_EQ(got["params"], (json{{"account_id", nullptr},
                                 {"file_path", fs::canonical(file).string()},
                                 {"source_type", nullptr}}));
  // Read after the import above, which took an id of its own. The same .htm file that the import
  // accepted is refused by the repair preview, so the accepted types differ by command.
  const auto before = manager->next_id.load();
  const auto refused = run("kovra_repair_import_preview", {{"filePath", file.string()}});
  EXPECT_EQ(refused.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(refused.value.to_json()["code"], "INTERNAL");
  EXPECT_EQ(manager->next_id.load(), before);
  EXPECT_EQ(run("kovra_import_file", {{"filePath", (workspace() / "nope.htm").string()}})
                .value.to_json()["code"],
            "INTERNAL");
}

TEST_F(InputFile, EveryCommandTakingAFileRefusesAPathWithANul) {
  ASSERT_TRUE(start());
  // good.csv exists, is not empty and has a csv name, so a check that stopped reading at the NUL
  // would find a usable file.
  const std::string bad = make("good.csv", 100).string() + std::string("\0.txt", 5);
  // The extra members are arguments those commands require; without them the call could fail on
  // its arguments and never test the path.
  const std::vector<std::pair<std::string, json>> commands = {
      {"kovra_detect_format", {}},
      {"kovra_import_file", {}},
      {"kovra_repair_import_preview", {}},
      {"kovra_import_repaired_csv", {{"mapping", json::object()}}},
      {"kovra_load_opt_file", {}},
      {"kovra_opt_scatter", {{"paramX", "a"}}},
      {"kovra_opt_plateau", {{"paramX", "a"}}},
      {"kovra_overfitting_score", {}},
  };
  const auto before = manager->next_id.load();
  // Each pair is copied because the path is added to its args. The empty entries turn into objects
  // on that first keyed assignment.
  for (auto [name, args] : commands) {
    SCOPED_TRACE(name);
    args["filePath"] = bad;
    const auto out = run(name, args);
    ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
    EXPECT_EQ(out.value.to_json()["code"], "INTERNAL");
    EXPECT_EQ(out.value.to_json()["message"], "无法解析文件路径: 路径含有 NUL 字符");
  }
  EXPECT_EQ(manager->next_id.load(), before) << "nothing reached the engine";
}

}  // namespace
}  // namespace kovra
