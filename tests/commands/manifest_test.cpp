// The command table against the manifests it is written from: the built commands and no others,
// with the arguments the manifests give (the selection shorthand spelt out), each forwarding to an
// engine method that exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/command_table.hpp"
#include "methods/all_methods.hpp"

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

// The argument names of a command: `"selection": true` puts accountId, projectId and filter
// first, `{"after": name}` right after that argument.
std::vector<std::string> arg_names(const json& c) {
  std::vector<std::string> names;
  for (const json& a : c.value("args", json::array())) names.push_back(a.at("name"));
  if (!c.contains("selection")) return names;
  const json& sel = c.at("selection");
  auto at = names.begin();
  if (sel.is_object()) at = std::next(std::find(names.begin(), names.end(), sel.at("after")));
  names.insert(at, {"accountId", "projectId", "filter"});
  return names;
}

std::map<std::string, bool> required_args(const json& c) {
  std::map<std::string, bool> out;
  for (const json& a : c.value("args", json::array()))
    out[a.at("name")] = a.value("required", false);
  return out;
}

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
    const auto names = arg_names(c);
    auto required = required_args(c);
    ASSERT_EQ(row->params.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(row->params[i].key, names[i]);
      EXPECT_EQ(row->params[i].kind == ArgKind::Required, required[names[i]]) << names[i];
    }
  }
  std::set<std::string> present;
  for (const CommandRow* row : table.rows()) present.insert(std::string(row->name));
  EXPECT_EQ(present, wanted);
}

TEST(CommandManifests, ForwardedMethodsExist) {
  const auto engine = engine::methods::build_method_table();
  int forwarded = 0;
  for (const json& c : manifest_commands()) {
    if (!c.contains("forward")) continue;
    const json& f = c.at("forward");
    const std::string method = f.at("method");
    SCOPED_TRACE(c.at("name").get<std::string>() + " -> " + method);
    EXPECT_NE(engine.find(method), nullptr);
    ++forwarded;
  }
  EXPECT_GT(forwarded, 0);
}

// The command names and `name_*` patterns the README's "What it does not do yet" gives.
std::vector<std::string> readme_not_built() {
  std::ifstream in(std::filesystem::path(KOVRA_SOURCE_DIR) / "README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const auto from = all.find("## What it does not do yet");
  if (from == std::string::npos) return {};
  const auto to = all.find("\n## ", from + 1);
  const std::string section = all.substr(from, to == std::string::npos ? to : to - from);
  std::vector<std::string> out;
  const std::regex name("`(kovra_[a-z0-9_]+\\*?)`");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), name);
       it != std::sregex_iterator(); ++it) {
    out.push_back((*it)[1]);
  }
  return out;
}

bool matches(const std::string& pattern, const std::string& name) {
  if (pattern.back() != '*') return pattern == name;
  return name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
}

// The README tells what the system does not do, and only that: every name it gives is a command
// not built, and every command not built is named there.
TEST(CommandManifests, TheReadmeNamesExactlyTheCommandsNotBuilt) {
  const auto patterns = readme_not_built();
  std::set<std::string> unbuilt;
  std::set<std::string> covered;
  std::map<std::string, int> hits;
  for (const json& c : manifest_commands()) {
    const std::string name = c.at("name");
    if (!built(c)) unbuilt.insert(name);
    for (const auto& p : patterns) {
      if (!matches(p, name)) continue;
      ++hits[p];
      covered.insert(name);
      EXPECT_FALSE(built(c)) << "README names " << p << " but " << name << " is built";
    }
  }
  for (const auto& p : patterns) EXPECT_GT(hits[p], 0) << "README names no command: " << p;
  for (const auto& name : unbuilt) {
    EXPECT_TRUE(covered.contains(name)) << name << " is not built but README does not say so";
  }
}

}  // namespace
}  // namespace kovra
