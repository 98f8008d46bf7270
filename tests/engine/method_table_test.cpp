// The engine's method table: every group's rows side by side, each name once, and every method a
// command forwards to answered by the engine or by the compute core.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <kovra/compute_core.hpp>
#include <set>
#include <sstream>

#include "analysis/analysis_rows.hpp"
#include "methods/all_methods.hpp"
#include "methods/bench_table.hpp"
#include "methods/method_groups.hpp"

namespace kovra::engine {
namespace {

using nlohmann::json;

Result<json> answer(methods::MethodContext&, const json&) { return json(true); }

TEST(MethodTableDeathTest, ADuplicateNameStopsTheEngineAndNamesTheMethod) {
  EXPECT_DEATH(
      {
        methods::MethodTable table;
        table.add("test.same", answer);
        table.add("test.same", answer, methods::Lane::Inline);
      },
      "duplicate engine method test\\.same");
  // A group's row clashing with one the full table already holds stops it the same way: the
  // table the engine starts with has each name once.
  EXPECT_DEATH(
      {
        methods::MethodTable table = methods::build_method_table();
        table.add(methods::MethodRows{{"accounts.list", answer}});
      },
      "duplicate engine method accounts\\.list");
}

// Every method group's rows, read from the generated group list, with the group's name.
struct Group {
  std::string name;
  methods::MethodRows rows;
};

std::vector<Group> method_groups() {
  std::vector<Group> out;
#define KOVRA_METHOD_GROUP(group) out.push_back({#group, methods::group##_method_rows()});
#include "methods/method_groups.inc"
#undef KOVRA_METHOD_GROUP
  return out;
}

// The compute group answers every core method under the core's own name, whatever its prefix.
constexpr std::string_view kCoreGroup = "compute";

TEST(MethodTable, TheFullTableHoldsEveryGroupsAndEveryAnalysisRows) {
  const methods::MethodTable table = methods::build_method_table();
  const auto groups = method_groups();
  ASSERT_FALSE(groups.empty());
  std::size_t rows = 0;
  for (const Group& g : groups) {
    EXPECT_FALSE(g.rows.empty()) << g.name << " holds no rows";
    for (const auto& row : g.rows) {
      ++rows;
      ASSERT_NE(table.find(row.name), nullptr) << row.name << " of " << g.name;
      EXPECT_TRUE(row.handler) << row.name;
      EXPECT_EQ(table.find(row.name)->lane, row.lane) << row.name;
    }
  }
  const auto analyses = analysis::analysis_method_rows();
  ASSERT_FALSE(analyses.empty());
  for (const auto& row : analyses) {
    ++rows;
    ASSERT_NE(table.find(row.name), nullptr) << row.name;
    EXPECT_TRUE(row.handler) << row.name;
  }
  // The table holds those rows and the core's engine names no row answers, nothing else.
  std::size_t engine_names = 0;
  for (const auto& e : compute::method_table())
    if (!e.engine.engine_name.empty()) ++engine_names;
  EXPECT_GE(table.size(), rows);
  EXPECT_LE(table.size(), rows + engine_names);
  EXPECT_EQ(table.find("system.ping")->lane, methods::Lane::Inline);
  for (const auto& [name, entry] : table) EXPECT_TRUE(entry.handler) << name;
  // Every compute-core method is answered under its own name.
  for (const auto& e : compute::method_table()) {
    EXPECT_NE(table.find(e.name), nullptr) << e.name;
  }
}

// A group file is named for the one method prefix it holds, so a method is found by its name.
TEST(MethodTable, EachGroupHoldsTheOnePrefixItIsNamedFor) {
  for (const Group& g : method_groups()) {
    if (g.name == kCoreGroup) continue;
    for (const auto& row : g.rows)
      EXPECT_EQ(row.name.substr(0, row.name.find('.')), g.name)
          << row.name << " is a row of methods/" << g.name << "_methods.cpp";
  }
}

// Every name in the table is a prefix and a method, in lower case.
TEST(MethodTable, EveryNameIsAPrefixAndAMethod) {
  const methods::MethodTable table = methods::build_method_table();
  for (const auto& [name, entry] : table) {
    const auto dot = name.find('.');
    EXPECT_TRUE(dot != std::string::npos && dot > 0 && dot + 1 < name.size()) << name;
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_."), std::string::npos)
        << name;
  }
}

TEST(MethodTable, EveryEngineNameOfACoreRowIsAnswered) {
  const methods::MethodTable table = methods::build_method_table();
  std::size_t named = 0;
  for (const auto& e : compute::method_table()) {
    if (e.engine.engine_name.empty()) continue;
    ++named;
    EXPECT_NE(table.find(e.engine.engine_name), nullptr)
        << e.engine.engine_name << " of " << e.name;
  }
  EXPECT_GT(named, 0u);
}

// The manifests' `forward.method`, each with its command's name and whether it is built.
struct Forward {
  std::string command, method;
  bool built = true;
};

std::vector<Forward> manifest_forwards() {
  std::vector<Forward> out;
  const std::filesystem::path dir = std::filesystem::path(KOVRA_SOURCE_DIR) / "src" / "commands";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const json manifest = json::parse(in);
    for (const json& c : manifest.at("commands")) {
      const auto f = c.find("forward");
      if (f == c.end() || !f->is_object() || !f->contains("method")) continue;
      const auto built = c.find("built");
      out.push_back({c.value("name", std::string()), f->at("method").get<std::string>(),
                     built == c.end() || *built != false});
    }
  }
  return out;
}

bool core_answers(std::string_view method) {
  for (const auto& e : compute::method_table()) {
    if (e.name == method) return e.handler != nullptr;
  }
  return false;
}

TEST(MethodTable, EveryForwardedMethodIsAnsweredUnlessItsCommandIsNotBuilt) {
  const methods::MethodTable table = methods::build_method_table();
  const auto forwards = manifest_forwards();
  ASSERT_FALSE(forwards.empty());
  for (const Forward& f : forwards) {
    if (!f.built) continue;
    EXPECT_TRUE(table.find(f.method) != nullptr || core_answers(f.method))
        << f.command << " forwards to " << f.method
        << ", which neither the engine nor the core answers";
  }
}

// The bench's table, as the analyzer prints it: every analysis is benched (declared with its row),
// each line names an answered method, its class and parameters that read as a JSON object.
TEST(MethodTable, TheBenchTimesEveryAnalysisRowUnderSettingsThatRead) {
  const methods::MethodTable table = methods::build_method_table();
  std::istringstream text(methods::bench_table(table));
  std::set<std::string> benched;
  std::size_t lines = 0;
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with('#')) continue;
    ++lines;
    const auto tab = line.find('\t');
    const auto tab2 = line.find('\t', tab + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const std::string method = line.substr(0, tab);
    const std::string kind = line.substr(tab + 1, tab2 - tab - 1);
    EXPECT_NE(table.find(method), nullptr)
        << method << " is benched but the engine does not answer it";
    EXPECT_TRUE(kind == "linear" || kind == "capped") << line;
    const json params = json::parse(line.substr(tab2 + 1), nullptr, false);
    EXPECT_TRUE(params.is_object()) << line;
    benched.insert(method);
  }
  // A method may be benched under more than one setting (the parameter lab's experiments).
  EXPECT_GT(lines, benched.size());
  const auto rows = analysis::analysis_method_rows();
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    EXPECT_TRUE(benched.contains(row.name)) << row.name << " is an analysis the bench misses";
    EXPECT_TRUE(row.handler) << row.name;
  }
  // A core row's setting reaches the bench under the engine's name for it, or its own.
  for (const auto& e : compute::method_table()) {
    if (e.engine.bench.kind == compute::BenchClass::None) continue;
    const std::string name(e.engine.engine_name.empty() ? e.name : e.engine.engine_name);
    EXPECT_TRUE(benched.contains(name)) << name << " of " << e.name;
  }
}

// The analyses of one prefix stand together in the table's order, whichever files hold them: a
// row placed in another prefix's section, or a section split by a file's own path, parts them.
TEST(MethodTable, TheAnalysesOfOnePrefixStandTogether) {
  const auto rows = analysis::analysis_method_rows();
  ASSERT_FALSE(rows.empty());
  std::set<std::string> ended;
  std::string current;
  for (const auto& row : rows) {
    const std::string prefix = row.name.substr(0, row.name.find('.'));
    if (prefix == current) continue;
    EXPECT_FALSE(ended.contains(prefix)) << row.name << " stands apart from its prefix's rows";
    if (!current.empty()) ended.insert(current);
    current = prefix;
  }
}

// The analyses, the frame helpers and the bridge to the core sit below the method layer: none of
// them includes methods/, so an analysis file with its rows builds without the groups.
TEST(MethodTable, NothingBelowTheMethodLayerIncludesIt) {
  const std::filesystem::path engine = std::filesystem::path(KOVRA_SOURCE_DIR) / "engine";
  std::size_t scanned = 0;
  for (const char* layer : {"analysis", "frame", "core_bridge", "common"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine / layer)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".hpp") continue;
      ++scanned;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        EXPECT_FALSE(line.starts_with("#include \"methods/"))
            << entry.path().lexically_relative(engine).string() << ": " << line;
      }
    }
  }
  EXPECT_GT(scanned, 0u);
}

}  // namespace
}  // namespace kovra::engine
