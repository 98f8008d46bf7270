// The built executable end to end: environment, workspace database, token and replies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class EngineProcess : public ::testing::Test {
 protected:
  // Each test gets its own directory under the system's temporary path, named with a random
  // number, so tests running at the same time do not share a database or each other's request and
  // output files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kovra-engine-process-" + std::to_string(std::random_device{}()));
    // The engine is pointed at this subdirectory; the redirected input, output and error files lie
    // beside it, outside the workspace.
    fs::create_directories(dir_ / "workspace");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the engine over the given request lines; returns the reply lines by id and the
  // notifications in order.
  std::pair<std::map<std::string, json>, std::vector<json>> run(
      const std::vector<std::string>& lines, int* exit_code = nullptr) {
    {
      std::ofstream in(dir_ / "in.txt");
      // The inner block closes the stream before the command starts, so buffered lines are on disk
      // when the engine reads them.
      for (const auto& l : lines) in << l << "\n";
    }
    // `env -i` clears the inherited environment, so settings in the developer's shell cannot
    // change the outcome. The quotes keep paths with spaces whole.
    const std::string cmd =
        "env -i KOVRA_WORKSPACE_DIR='" + (dir_ / "workspace").string() +
        "' KOVRA_RPC_TOKEN=s3cr3t-7f1c KOVRA_SHELL_MANAGED_SIDECAR=1 '" KOVRA_ENGINE_EXE "' < '" +
        (dir_ / "in.txt").string() + "' > '" + (dir_ / "out.txt").string() + "' 2> '" +
        (dir_ / "err.txt").string() + "'";
    const int rc = std::system(cmd.c_str());
    // This is the raw status from std::system, not a decoded exit code; zero still means a normal,
    // successful exit.
    if (exit_code) *exit_code = rc;
    std::map<std::string, json> replies;
    std::vector<json> notes;
    std::ifstream out(dir_ / "out.txt");
    for (std::string line; std::getline(out, line);) {
      json j = json::parse(line);
      if (j.contains("id")) {
        // The key is the id as JSON text: the number 1 becomes "1", and a reply to an unparsable
        // line is found under "null".
        replies[j["id"].dump()] = j;
      } else {
        notes.push_back(j);
      }
    }
    return {replies, notes};
  }
  std::string stderr_text() {
    std::ifstream err(dir_ / "err.txt");
    std::stringstream s;
    s << err.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

std::string req(int id, const std::string& method, json params, const char* token = "s3cr3t-7f1c") {
  // `params` is taken by value, so adding the token leaves the caller's object alone. A null
  // `token` leaves the member out.
  if (token) params["__kovra_rpc_token"] = token;
  return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump();
}

TEST_F(EngineProcess, AnswersEveryRequestOnceAndKeepsTheWorkspace) {
  int rc = -1;
  auto [replies, notes] =
      run({req(1, "system.ping", json::object()), req(2, "system.version", json::object()),
           req(3, "accounts.create", {{"name", "Main"}}),
           req(4, "system.ping", json::object(), "wrong"), "not json at all",
           req(5, "imports.run", {{"file_path", (dir_ / "missing.htm").string()}})},
          &rc);
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["method"], "system.ready");
  EXPECT_EQ(replies.size(), 6u);  // five ids and one null id
  EXPECT_TRUE(replies["1"].contains("result"));
  EXPECT_EQ(replies["2"]["result"]["version"], "1.0.131");
  EXPECT_EQ(replies["3"]["result"]["name"], "Main");
  EXPECT_EQ(replies["4"]["error"]["code"], "RPC.UNAUTHORIZED");
  EXPECT_EQ(replies["null"]["error"]["code"], "RPC.PARSE_ERROR");
  EXPECT_EQ(replies["5"]["error"]["code"], "IMPORT.FILE_NOT_FOUND");
  EXPECT_TRUE(fs::exists(dir_ / "workspace" / "meta.sqlite"));
  // Must come before the second run, whose redirection overwrites err.txt.
  EXPECT_EQ(stderr_text().find("s3cr3t-7f1c"), std::string::npos);

  // A second run sees what the first stored.
  auto [again, _] = run({req(1, "accounts.list", json::object())});
  ASSERT_EQ(again["1"]["result"].size(), 1u);
  EXPECT_EQ(again["1"]["result"][0]["name"], "Main");
}

}  // namespace
