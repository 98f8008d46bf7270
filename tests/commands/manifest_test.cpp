// The command table against the manifests it is written from: the built commands and no others,
// each forwarding to an engine method that exists, with the time-out the engine call applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/command_table.hpp"
#include "methods/all_methods.hpp"
#include "sidecar/rpc_protocol.hpp"

namespace kovra {
namespace {

using nlohmann::json;

std::vector<json> manifest_commands() {
  std::vector<json> out;
  const std::filesystem::path dir = std::filesystem::path(KOVRA_SOURCE_DIR) / "src" / "commands";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const json m = json::parse(in);
    for (const json& c : m.at("commands")) out.push_back(c);
  }
  return out;
}

bool built(const json& c) { return !c.contains("built"); }

TEST(CommandManifests, TheTableHoldsTheBuiltCommandsAndNoOthers) {
  const auto& table = CommandTable::builtin();
  const auto commands = manifest_commands();
  ASSERT_FALSE(commands.empty());
  std::set<std::string> wanted;
  for (const json& c : commands) {
    const std::string name = c.at("name");
    SCOPED_TRACE(name);
    const CommandRow* row = table.find(name);
    if (!built(c)) {
      EXPECT_EQ(row, nullptr) << "a command marked not built answers not found";
      continue;
    }
    wanted.insert(name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->takes_state, c.value("state", true));
    const json args = c.value("args", json::array());
    ASSERT_EQ(row->params.size(), args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      EXPECT_EQ(row->params[i].key, args[i].at("name").get<std::string>());
      EXPECT_EQ(row->params[i].kind == ArgKind::Required, args[i].value("required", false));
    }
  }
  std::set<std::string> present;
  for (const CommandRow* row : table.rows()) present.insert(std::string(row->name));
  EXPECT_EQ(present, wanted);
}

TEST(CommandManifests, ForwardedMethodsExistWithTheEngineCallsTimeOut) {
  const auto engine = engine::methods::build_method_table();
  int forwarded = 0;
  for (const json& c : manifest_commands()) {
    if (!c.contains("forward")) continue;
    const json& f = c.at("forward");
    const std::string method = f.at("method");
    SCOPED_TRACE(c.at("name").get<std::string>() + " -> " + method);
    EXPECT_NE(engine.find(method), nullptr);
    EXPECT_EQ(sidecar::rpc_timeout_secs(method), f.at("timeout").get<std::uint64_t>());
    ++forwarded;
  }
  EXPECT_GT(forwarded, 0);
}

}  // namespace
}  // namespace kovra
