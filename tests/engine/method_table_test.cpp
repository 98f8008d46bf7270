// The engine's method table: every group's rows side by side, each name once, and every method a
// command forwards to answered by the engine or by the compute core.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <kovra/compute_core.hpp>
#include <set>

#include "analysis/analysis_rows.hpp"
#include "methods/all_methods.hpp"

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

TEST(MethodTable, TheFullTableBuildsWithEachGroupsRows) {
  const methods::MethodTable table = methods::build_method_table();
  for (const char* name :
       {"system.ping", "accounts.list", "imports.run", "trades.list", "projects.list",
        "metrics.basic", "packs.core", "computecore.snapshot_params", "tasks.run", "reports.render",
        "notes.list", "backup.list", "calendar.daily_pnl"}) {
    EXPECT_NE(table.find(name), nullptr) << name;
  }
  EXPECT_EQ(table.find("system.ping")->lane, methods::Lane::Inline);
  for (const auto& [name, entry] : table) EXPECT_TRUE(entry.handler) << name;
  // Every compute-core method is answered under its own name.
  for (const auto& e : compute::method_table()) {
    EXPECT_NE(table.find(e.name), nullptr) << e.name;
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

// The methods of the engine bench's table (bench/engine/analysis_methods.tsv), in its order.
std::vector<std::string> bench_methods() {
  std::ifstream in(std::filesystem::path(KOVRA_SOURCE_DIR) / "bench" / "engine" /
                   "analysis_methods.tsv");
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    out.push_back(line.substr(0, line.find('\t')));
  }
  return out;
}

TEST(MethodTable, TheBenchTimesEveryAnalysisRowAndOnlyMethodsTheEngineAnswers) {
  const methods::MethodTable table = methods::build_method_table();
  const auto benched = bench_methods();
  ASSERT_FALSE(benched.empty());
  // A method may be benched under more than one setting (the parameter lab's experiments).
  const std::set<std::string> in_bench(benched.begin(), benched.end());
  for (const std::string& m : benched)
    EXPECT_NE(table.find(m), nullptr) << m << " is benched but the engine does not answer it";
  const auto rows = analysis::analysis_method_rows();
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    EXPECT_TRUE(in_bench.contains(row.name)) << row.name << " is an analysis the bench misses";
    EXPECT_TRUE(row.handler) << row.name;
  }
}

}  // namespace
}  // namespace kovra::engine
