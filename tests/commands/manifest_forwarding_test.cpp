// What the engine receives for every forwarding command of the manifests, derived from its entry:
// each argument under its snake_case key, its default where it is absent, the selection triple
// where the command takes one. A row that drifts from its entry (a key, a default, a number's
// form) fails here, whichever command it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "command_fixture.hpp"

namespace kovra {
namespace {

using nlohmann::json;

struct ManifestArg {
  std::string name, type;
  bool required = false;
  std::optional<json> fallback;  // the entry's `default`
  bool only_when_true = false;
};

struct ManifestForward {
  std::string command, method, shape;
  bool selection = false;
  std::vector<ManifestArg> args;
};

std::string snake_case(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) != 0) {
      out += '_';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

// The built forwarding commands of every manifest; a command whose argument is a picked file is
// left to the file checks' own tests, as its call needs a real file.
std::vector<ManifestForward> manifest_forwards() {
  std::vector<ManifestForward> out;
  const std::filesystem::path dir = std::filesystem::path(KOVRA_SOURCE_DIR) / "src" / "commands";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path);
    const json manifest = json::parse(in);
    for (const json& c : manifest.at("commands")) {
      const auto forward = c.find("forward");
      if (forward == c.end() || c.value("built", true) == false || forward->contains("file")) {
        continue;
      }
      ManifestForward f{c.at("name"), forward->at("method"), forward->value("shape", "object")};
      f.selection = c.contains("selection") && c.at("selection") != false;
      const json params = forward->value("params", json::object());
      for (const json& a : c.value("args", json::array())) {
        ManifestArg arg{a.at("name"), a.at("type"), a.value("required", false)};
        if (a.contains("default")) arg.fallback = a["default"];
        if (const auto p = params.find(arg.name); p != params.end()) {
          arg.only_when_true = p->value("only_when_true", false);
          EXPECT_EQ(p->size(), arg.only_when_true ? 1u : 0u)
              << f.command << ": a forward parameter rule this test does not read";
        }
        f.args.push_back(std::move(arg));
      }
      out.push_back(std::move(f));
    }
  }
  return out;
}

// A value of each argument type, as a page would send it.
json sample_of(const std::string& type) {
  if (type == "text") return "t-1";
  if (type == "number") return 2.5;
  if (type == "int32") return -3;
  if (type == "int64") return -5;
  if (type == "uint32") return 7;
  if (type == "uint64") return 9;
  if (type == "bool") return true;
  if (type == "json") return json{{"k", json::array({1, "v"})}};
  if (type == "text_list") return json::array({"a", "b"});
  if (type == "number_list") return json::array({1, 2.5});
  if (type == "int64_list") return json::array({3, -4});
  if (type == "json_list") return json::array({json{{"a", 1}}, 2});
  ADD_FAILURE() << "an argument type this test has no value for: " << type;
  return nullptr;
}

// `v` as the engine receives an argument of `type`: numbers in float form, integers as integers.
json as_sent(const std::string& type, const json& v) {
  if (v.is_null()) return v;
  if (type == "number") return json(v.get<double>());
  if (type == "number_list") {
    json out = json::array();
    for (const json& x : v) out.push_back(x.get<double>());
    return out;
  }
  if (type == "int32" || type == "int64") return json(v.get<std::int64_t>());
  if (type == "uint32" || type == "uint64") return json(v.get<std::uint64_t>());
  return v;
}

// The engine parameters of `f` called with `given`, read from its entry alone.
json expected_params(const ManifestForward& f, const json& given) {
  if (f.shape == "null") return json::object();
  const auto value = [&](const std::string& name) {
    const auto it = given.find(name);
    return it == given.end() ? json() : *it;
  };
  if (f.shape == "argument") return value(f.args.front().name);
  json out = json::object();
  if (f.selection) {
    out["account_id"] = value("accountId");
    out["project_id"] = value("projectId");
    out["filter"] = value("filter");
  }
  for (const ManifestArg& a : f.args) {
    const json v = value(a.name);
    const std::string key = snake_case(a.name);
    if (a.only_when_true) {
      if (v == true) out[key] = true;
      continue;
    }
    out[key] = as_sent(a.type, v.is_null() && a.fallback ? *a.fallback : v);
  }
  return out;
}

json with_member(json base, const std::string& key, json value) {
  base[key] = std::move(value);
  return base;
}

class ManifestForwarding : public testing::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_TRUE(start());
  }

  void expect_forwarded(const ManifestForward& f, const json& given) {
    SCOPED_TRACE(f.command + " " + given.dump());
    const json got = sent(f.command, given);
    EXPECT_EQ(got["method"], f.method);
    EXPECT_EQ(got["params"].dump(), expected_params(f, given).dump());
  }
};

TEST_F(ManifestForwarding, EveryCommandSendsItsEntrysParameters) {
  const auto forwards = manifest_forwards();
  ASSERT_GT(forwards.size(), 100u);
  for (const ManifestForward& f : forwards) {
    // Only what the command requires: every other argument takes its default, or null.
    json required = json::object();
    json every = json::object();
    for (const ManifestArg& a : f.args) {
      if (a.required) required[a.name] = sample_of(a.type);
      every[a.name] = sample_of(a.type);
    }
    expect_forwarded(f, required);
    // Every argument given, and a selection where the command takes one.
    if (f.selection) {
      every["accountId"] = "acc-1";
      every["projectId"] = "proj-1";
      every["filter"] = json{{"sides", json::array({"buy"})}};
    }
    expect_forwarded(f, every);
    // Whole numbers for `number` arguments go out in float form, as the engine reads them.
    json whole = every;
    bool has_number = false;
    for (const ManifestArg& a : f.args) {
      if (a.type == "number") whole[a.name] = 4;
      if (a.type == "number_list") whole[a.name] = json::array({1, 2});
      has_number = has_number || a.type == "number" || a.type == "number_list";
    }
    if (has_number) expect_forwarded(f, whole);
  }
}

TEST_F(ManifestForwarding, NullReadsAsAbsentAndUnknownMembersAreIgnored) {
  for (const ManifestForward& f : manifest_forwards()) {
    json args = {{"notAnArgument", 1}};
    for (const ManifestArg& a : f.args) args[a.name] = a.required ? sample_of(a.type) : json();
    if (f.selection) {
      args["accountId"] = nullptr;
      args["projectId"] = nullptr;
      args["filter"] = nullptr;
    }
    SCOPED_TRACE(f.command + " " + args.dump());
    const json got = sent(f.command, args);
    json required = args;
    required.erase("notAnArgument");
    for (const ManifestArg& a : f.args) {
      if (!a.required) required.erase(a.name);
    }
    if (f.selection) {
      for (const char* key : {"accountId", "projectId", "filter"}) required.erase(key);
    }
    EXPECT_EQ(got["params"].dump(), expected_params(f, required).dump());
  }
}

// Values an argument of `type` does not take: another type, and for a list one element of
// another type or null. A `json` argument takes any value.
std::vector<json> mistyped(const std::string& type) {
  if (type == "json") return {};
  if (type == "text") return {5, false};
  if (type == "number") return {"5", true};
  if (type == "bool") return {"true", 1};
  // An integer written as a float is not one; past its type's range it is refused too.
  if (type == "int32") return {2.5, "5", 5.0, 2147483648LL, -2147483649LL};
  if (type == "int64") return {2.5, "5", 5.0, 9223372036854775808ULL};
  if (type == "uint32") return {-1, 2.5, "5", 5.0, 4294967296LL};
  if (type == "uint64") return {-1, 2.5, "5", 5.0};
  if (type == "text_list") return {"a", json::array({"a", 1}), json::array({"a", nullptr})};
  if (type == "number_list") return {1, json::array({1, "2"}), json::array({1, nullptr})};
  if (type == "int64_list")
    return {1, json::array({1, 2.5}), json::array({1, 5.0}), json::array({1, nullptr})};
  if (type == "json_list") return {"x", json::object()};
  ADD_FAILURE() << "an argument type this test has no wrong value for: " << type;
  return {};
}

// Every call the shell must refuse before the engine sees it: a required argument missing (or
// null, for an argument that is not `json`), and any argument (the selection's included) of
// another type.
TEST_F(ManifestForwarding, UnreadableArgumentsNeverReachTheEngine) {
  for (const ManifestForward& f : manifest_forwards()) {
    json good = json::object();
    for (const ManifestArg& a : f.args) good[a.name] = sample_of(a.type);
    std::vector<std::pair<std::string, json>> bad;
    for (const ManifestArg& a : f.args) {
      if (a.required) {
        json missing = good;
        missing.erase(a.name);
        bad.emplace_back(a.name + " missing", missing);
        // A `json` argument takes null as its value; any other reads null as absent.
        if (a.type != "json")
          bad.emplace_back(a.name + " null", with_member(good, a.name, nullptr));
      }
      for (const json& wrong : mistyped(a.type)) {
        bad.emplace_back(a.name + " as " + wrong.dump(), with_member(good, a.name, wrong));
      }
    }
    if (f.selection) {
      bad.emplace_back("accountId mistyped", with_member(good, "accountId", 3));
      bad.emplace_back("projectId mistyped", with_member(good, "projectId", false));
    }
    for (const auto& [what, args] : bad) {
      const auto before = manager->next_id.load();
      EXPECT_EQ(run(f.command, args).kind, CommandOutcome::Kind::ArgumentFailure)
          << f.command << ": " << what << " " << args.dump();
      EXPECT_EQ(manager->next_id.load(), before) << f.command << " reached the engine: " << what;
    }
  }
}

}  // namespace
}  // namespace kovra
