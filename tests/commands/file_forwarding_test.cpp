// The commands whose argument is a file the trader picked, which the manifest-driven forwarding
// test leaves out: the shell checks the file and sends its canonical path, or refuses it with
// the reason, before the engine hears of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the four commands that read an optimisation result file against a started engine and
// compares the request that comes out with the expected method and params. Refusals are shown from
// the other side: manager->next_id is read before and after the call, and it must not move. Two
// kinds of refusal are kept apart: a missing or mistyped argument gives ArgumentFailure, while a
// file that fails the check gives CommandFailure with a message.
struct Case {
  const char* command;
  json args;
  const char* method;
  json params;
};

class FileForwarding : public testing::CommandFixture {
 protected:
  // The ASSERT matters here: after a fatal failure in SetUp gtest skips the test body, so no case
  // runs without a started engine.
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
  void expect_sent(const char* command, const json& args, const char* method, const json& params) {
    SCOPED_TRACE(std::string(command) + " " + args.dump());
    const json got = sent(command, args);
    EXPECT_EQ(got["method"], method);
    // Compared as text because json equality treats 20 and 20.0 as equal, while their dumps
    // differ. Keys are sorted in a json object, so the order in which a table lists its members
    // has no effect.
    EXPECT_EQ(got["params"].dump(), params.dump());
  }
  void expect_argument_failure(const char* command, const json& args) {
    // Even a payload that the engine call itself refuses takes an id, so an unchanged counter
    // means the command stopped earlier than that call.
    const auto before = manager->next_id.load();
    EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
        << command << args.dump();
    EXPECT_EQ(manager->next_id.load(), before) << command << " reached the engine";
  }
};

TEST_F(FileForwarding, TheFileIsSentCanonicalBesideItsEntrysDefaults) {
  const fs::path csv = workspace() / "sweep.CSV";
  // The temporary stream closes at the end of this statement, so the file exists with its content
  // before fs::canonical, which fails on a missing path. The upper-case extension must be accepted
  // too.
  std::ofstream(csv) << "Pass,Profit,Period\n1,10,5\n";
  const std::string canonical = fs::canonical(csv).string();
  // Blanks and a newline surround the path, so the expected params match only if the shell trims
  // it first.
  const std::string given = "  " + csv.string() + " \n";
  // An absent paramY is sent as null and an absent kpiField as "profit", but an empty kpiField
  // stays "": the default replaces absence, not emptiness.
  const std::vector<Case> cases = {
      {"kovra_load_opt_file",
       {{"filePath", given}},
       "robustness.load_optimization",
       {{"file_path", canonical}}},
      {"kovra_opt_scatter",
       {{"filePath", given}, {"paramX", "Period"}},
       "robustness.opt_scatter",
       {{"file_path", canonical},
        {"kpi_field", "profit"},
        {"param_x", "Period"},
        {"param_y", nullptr}}},
      {"kovra_opt_scatter",
       {{"filePath", given}, {"paramX", "Period"}, {"paramY", "Stop"}, {"kpiField", ""}},
       "robustness.opt_scatter",
       {{"file_path", canonical}, {"kpi_field", ""}, {"param_x", "Period"}, {"param_y", "Stop"}}},
      {"kovra_opt_plateau",
       {{"filePath", given}, {"paramX", "Period"}},
       "robustness.opt_plateau",
       {{"file_path", canonical},
        {"kpi_field", "profit"},
        {"param_x", "Period"},
        {"param_y", nullptr},
        {"top_pct", 20.0}}},
      {"kovra_overfitting_score",
       {{"filePath", given}},
       "robustness.overfitting_score",
       {{"file_path", canonical}, {"is_kpi", "profit_is"}, {"oos_kpi", "profit_oos"}}},
  };
  for (const auto& c : cases) expect_sent(c.command, c.args, c.method, c.params);
  // The scatter call names a good file and lacks only paramX, so its refusal can come only from
  // the arguments. A number as filePath is refused the same way, not turned into text.
  for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
           {"kovra_load_opt_file", json::object()},
           {"kovra_opt_scatter", {{"filePath", given}}},
           {"kovra_opt_plateau", {{"paramX", "Period"}}},
           {"kovra_overfitting_score", {{"filePath", 7}}},
       }) {
    expect_argument_failure(command, args);
  }
}

// The file commands check the file before the engine hears of it: the size limit is 64 MiB, and
// the size is tested before the extension.
TEST_F(FileForwarding, OptimisationFilesAreCheckedBeforeTheEngine) {
  constexpr std::uintmax_t kLimit = 64ull * 1024 * 1024;
  // resize_file needs an existing file, hence the single byte written first. It then grows the
  // file to the wanted size without the test writing 64 MiB itself, or cuts it to nothing for 0.
  auto sized = [&](const std::string& name, std::uintmax_t bytes) {
    const fs::path p = workspace() / name;
    std::ofstream(p, std::ios::binary).put('x');
    fs::resize_file(p, bytes);
    return p.string();
  };
  // A directory with an accepted extension, so that the name alone gives no ground to refuse it.
  fs::create_directories(workspace() / "folder.csv");
  const std::string ws = workspace().string();
  // Exactly 67108864 bytes must pass and one byte more must fail, so the limit is inclusive.
  const std::string at_limit = sized("limit.xlsx", kLimit);
  const std::vector<std::pair<std::string, std::string>> refused = {
      {sized("over.xls", kLimit + 1), "文件过大，请选择小于 64 MB 的文件"},
      {sized("empty.csv", 0), "文件为空，无法导入"},
      {sized("notes.txt", 10), "不支持的文件类型: .txt"},
      {sized("noext", 10), "不支持的文件类型: .(无扩展名)"},
      {ws + "/folder.csv", "只能选择普通文件"},
      {" \t ", "文件路径不能为空"},
  };
  for (const char* command : {"kovra_load_opt_file", "kovra_opt_scatter", "kovra_opt_plateau",
                              "kovra_overfitting_score"}) {
    for (const auto& [path, message] : refused) {
      SCOPED_TRACE(std::string(command) + " " + path);
      const auto before = manager->next_id.load();
      // paramX goes to all four commands because scatter and plateau would otherwise end in
      // ArgumentFailure before the file is looked at; the other two must tolerate it.
      const auto out = run(command, {{"filePath", path}, {"paramX", "Period"}});
      ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
      EXPECT_EQ(out.value.to_json()["code"], "INTERNAL");
      EXPECT_EQ(out.value.to_json()["message"], message);
      EXPECT_EQ(manager->next_id.load(), before);
    }
    const json got = sent(command, {{"filePath", at_limit}, {"paramX", "Period"}});
    EXPECT_EQ(got["params"]["file_path"], fs::canonical(at_limit).string()) << command;
  }
  // A file moved away after its import fails in the check, naming the system's reason.
  const fs::path moved = workspace() / "moved.csv";
  const auto out = run("kovra_opt_plateau", {{"filePath", moved.string()}, {"paramX", "Period"}});
  ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
  // Only the prefix is compared, since the rest of the message is the system's own wording.
  EXPECT_TRUE(out.value.to_json()["message"].get<std::string>().starts_with("无法解析文件路径: "));
}

}  // namespace
}  // namespace kovra
