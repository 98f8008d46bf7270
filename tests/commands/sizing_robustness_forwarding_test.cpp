// What the engine receives from the position-sizing, robustness and optimisation-file commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Checks the position-sizing, robustness and optimisation commands from the caller's arguments to
// the request the engine gets. Each test builds a table of Case rows and passes them to
// expect_sent, then passes a list of bad arguments to expect_argument_failure, which also requires
// that no request id was used up. Commands that take a file path get real files in the test's
// workspace, because the path is resolved and the file examined before anything is sent. The last
// test covers that examination and the messages it gives.
struct Case {
  const char* command;
  // Arguments under the caller's camelCase names; an empty object asks for every default.
  json args;
  const char* method;
  // The complete parameters expected, not a subset: a key too many or too few fails the row.
  json params;
};

// Fixture with a running engine for every test, plus the helpers that compare a request or prove
// that there was none.
class SizingRobustnessForwarding : public testing::CommandFixture {
 protected:
  // The base set-up runs first. If start() fails, the fatal assertion keeps the test body from
  // running without an engine.
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }
  // Takes base by value, so the shared sel_null is never altered. Keys in extra replace those in
  // base at the top level, without merging nested objects: with(with(sel_null, ruin), {project_id:
  // "p"}) keeps the ruin defaults and swaps the null project for "p".
  static json with(json base, const json& extra) {
    for (const auto& [k, v] : extra.items()) base[k] = v;
    return base;
  }
  // Runs the command and compares the request the engine got with the expected method and
  // parameters.
  void expect_sent(const char* command, const json& args, const char* method, const json& params) {
    SCOPED_TRACE(std::string(command) + " " + args.dump());
    const json got = sent(command, args);
    EXPECT_EQ(got["method"], method);
    // Compared as text because json equality treats 0 and 0.0 as the same number, while their
    // dumps differ. Objects keep their keys sorted, so the order in which a row lists its
    // parameters does not matter.
    EXPECT_EQ(got["params"].dump(), params.dump());
  }
  // Expects the arguments themselves to be rejected, as opposed to a CommandFailure from a command
  // that accepted them.
  void expect_argument_failure(const char* command, const json& args) {
    // The id counter is read on both sides of the run; if it has not moved, no request was
    // numbered for the engine.
    const auto before = manager->next_id.load();
    EXPECT_EQ(run(command, args).kind, CommandOutcome::Kind::ArgumentFailure)
        << command << args.dump();
    EXPECT_EQ(manager->next_id.load(), before) << command << " reached the engine";
  }
  const json sel_null = {{"account_id", nullptr}, {"filter", nullptr}, {"project_id", nullptr}};
};

TEST_F(SizingRobustnessForwarding, PositionSizingAndRuinFillTheirDefaults) {
  // The complete defaults of the ruin calculation. Horizon and target balance have no number of
  // their own and are sent as null.
  const json ruin = {{"horizon", nullptr},     {"initial_balance", 10000.0},
                     {"n_simulations", 10000}, {"risk_pct", 2.0},
                     {"ruin_floor_pct", 50.0}, {"target_balance", nullptr}};
  // In the last row a null ruinFloorPct falls back to 50.0, while zeros are kept: nSimulations
  // stays the integer 0 and riskPct becomes 0.0. The target of -5 shows that the sign is not
  // checked on this side.
  const std::vector<Case> cases = {
      {"kovra_ps_simulate",
       {{"model", "kelly"}},
       "ps.simulate",
       with(sel_null, {{"model", "kelly"}, {"initial_balance", 10000.0}, {"params", nullptr}})},
      {"kovra_ps_simulate",
       {{"model", ""}, {"accountId", "a1"}, {"initialBalance", 0}, {"params", {{"lots", 0.2}}}},
       "ps.simulate",
       with(sel_null, {{"model", ""},
                       {"account_id", "a1"},
                       {"initial_balance", 0.0},
                       {"params", {{"lots", 0.2}}}})},
      {"kovra_ps_compare_all", json::object(), "ps.compare_all",
       with(sel_null, {{"initial_balance", 10000.0}})},
      {"kovra_ps_compare_all",
       {{"initialBalance", 5000}, {"filter", {{"sides", {"buy"}}}}},
       "ps.compare_all",
       with(sel_null, {{"initial_balance", 5000.0}, {"filter", {{"sides", {"buy"}}}}})},
      {"kovra_risk_of_ruin",
       {{"projectId", "p"}},
       "ps.risk_of_ruin",
       with(with(sel_null, ruin), {{"project_id", "p"}})},
      {"kovra_risk_of_ruin",
       {{"nSimulations", 0},
        {"horizon", 250},
        {"riskPct", 0},
        {"targetBalance", -5},
        {"ruinFloorPct", nullptr}},
       "ps.risk_of_ruin",
       with(with(sel_null, ruin),
            {{"n_simulations", 0}, {"horizon", 250}, {"risk_pct", 0.0}, {"target_balance", -5.0}})},
  };
  for (const auto& c : cases) expect_sent(c.command, c.args, c.method, c.params);
  // The model must be present and be text, though the empty text passes above. A simulation count
  // of 0 is sent but -1 is refused, and 4294967296 does not fit a 32-bit horizon.
  for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
           {"kovra_ps_simulate", json::object()},
           {"kovra_ps_simulate", {{"model", nullptr}}},
           {"kovra_ps_simulate", {{"model", 3}}},
           {"kovra_ps_compare_all", {{"initialBalance", "5000"}}},
           {"kovra_risk_of_ruin", {{"nSimulations", -1}}},
           {"kovra_risk_of_ruin", {{"nSimulations", 2.5}}},
           {"kovra_risk_of_ruin", {{"horizon", 4294967296}}},
       }) {
    expect_argument_failure(command, args);
  }
}

TEST_F(SizingRobustnessForwarding, RobustnessAndOptimisationFilesFillTheirDefaults) {
  // The upper-case extension makes sure that the extension check ignores case.
  const fs::path csv = workspace() / "sweep.CSV";
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is resolved and the commands look at it.
  std::ofstream(csv) << "Pass,Profit,Period\n1,10,5\n";
  // fs::canonical needs an existing file, hence the order. It also resolves links, in case the
  // workspace path contains one.
  const std::string canonical = fs::canonical(csv).string();
  // Blanks and a line break around the path must be trimmed; the engine is expected to get the
  // canonical path instead of this text.
  const std::string given = "  " + csv.string() + " \n";
  // An empty kpiField is sent as empty and does not become "profit", whereas a missing paramY is
  // sent as null. Deleting takes an id and involves no path.
  const std::vector<Case> cases = {
      {"kovra_walk_forward_plus", json::object(), "robustness.walk_forward_plus",
       with(sel_null, {{"mode", "rolling"},
                       {"n_segments", 6},
                       {"is_ratio", 0.7},
                       {"initial_balance", 10000.0}})},
      {"kovra_walk_forward_plus",
       {{"mode", "anchored"}, {"nSegments", 0}, {"isRatio", 0.5}, {"accountId", "a"}},
       "robustness.walk_forward_plus",
       with(sel_null, {{"account_id", "a"},
                       {"mode", "anchored"},
                       {"n_segments", 0},
                       {"is_ratio", 0.5},
                       {"initial_balance", 10000.0}})},
      {"kovra_robustness_suite", json::object(), "robustness.run_suite",
       with(sel_null, {{"initial_balance", 10000.0},
                       {"skip_pct", 0.1},
                       {"slippage_pips", 1.0},
                       {"spread_mult", 1.5},
                       {"blackout_hours", 4},
                       {"n_iterations", 100}})},
      {"kovra_robustness_suite",
       {{"nIterations", 0}, {"skipPct", 0.25}, {"blackoutHours", 0}},
       "robustness.run_suite",
       with(sel_null, {{"initial_balance", 10000.0},
                       {"skip_pct", 0.25},
                       {"slippage_pips", 1.0},
                       {"spread_mult", 1.5},
                       {"blackout_hours", 0},
                       {"n_iterations", 0}})},
      {"kovra_load_opt_file",
       {{"filePath", given}},
       "robustness.load_optimization",
       {{"file_path", canonical}}},
      // No parameters: the wire carries them as an empty object.
      {"kovra_list_opt_files", json::object(), "robustness.list_optimizations", json::object()},
      {"kovra_delete_opt_file",
       {{"fileId", "f1"}},
       "robustness.delete_optimization",
       {{"file_id", "f1"}}},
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
  // Each row fails on its arguments alone, before a file would matter: the scatter lacks paramX,
  // the plateau lacks filePath, and the number 7 is not a path.
  for (const auto& [command, args] : std::vector<std::pair<const char*, json>>{
           {"kovra_walk_forward_plus", {{"nSegments", -1}}},
           {"kovra_robustness_suite", {{"nIterations", 1.5}}},
           {"kovra_load_opt_file", json::object()},
           {"kovra_delete_opt_file", json::object()},
           {"kovra_opt_scatter", {{"filePath", given}}},
           {"kovra_opt_plateau", {{"paramX", "Period"}}},
           {"kovra_overfitting_score", {{"filePath", 7}}},
       }) {
    expect_argument_failure(command, args);
  }
}

// The file commands check the file before the engine hears of it: the size limit is 64 MiB, and
// the size is tested before the extension.
TEST_F(SizingRobustnessForwarding, OptimisationFilesAreCheckedBeforeTheEngine) {
  // 67108864 bytes. This size is still accepted; one byte more is refused.
  constexpr std::uintmax_t kLimit = 64ull * 1024 * 1024;
  // Makes a file of exactly the given size and returns its path. The stream is closed before
  // resize_file, so its one byte cannot arrive late and turn the empty file into a file of one
  // byte. Growing by resize avoids writing 64 MiB.
  auto sized = [&](const std::string& name, std::uintmax_t bytes) {
    const fs::path p = workspace() / name;
    std::ofstream(p, std::ios::binary).put('x');
    fs::resize_file(p, bytes);
    return p.string();
  };
  // A folder with an accepted extension, so that it can fail only for not being a regular file.
  fs::create_directories(workspace() / "folder.csv");
  const std::string ws = workspace().string();
  const std::string at_limit = sized("limit.xlsx", kLimit);
  // Each path with the exact message it must give. A file without an extension gets a placeholder
  // in the message, and a path of nothing but blanks counts as empty once trimmed.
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
      // paramX goes to all four commands so that those requiring it get past their argument check;
      // the others ignore it.
      const auto out = run(command, {{"filePath", path}, {"paramX", "Period"}});
      ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
      EXPECT_EQ(out.value.to_json()["code"], "INTERNAL");
      EXPECT_EQ(out.value.to_json()["message"], message);
      EXPECT_EQ(manager->next_id.load(), before);
    }
    // The file is filler, not a real workbook, yet its path is forwarded: the check covers kind,
    // size and extension, not the content.
    const json got = sent(command, {{"filePath", at_limit}, {"paramX", "Period"}});
    EXPECT_EQ(got["params"]["file_path"], fs::canonical(at_limit).string()) << command;
  }
  // A file moved away after its import fails in the check, naming the system's reason.
  const fs::path moved = workspace() / "moved.csv";
  // Nothing was created at this path, which looks the same to the check as a file that has since
  // gone.
  const auto out = run("kovra_opt_plateau", {{"filePath", moved.string()}, {"paramX", "Period"}});
  ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
  // Just the prefix is compared, since the system's own wording follows it.
  EXPECT_TRUE(out.value.to_json()["message"].get<std::string>().starts_with("无法解析文件路径: "));
}

}  // namespace
}  // namespace kovra
