// The real exports' expectations, read while the tests are listed. A clone without the fixture
// folder, or with an unreadable list, must still list its tests: the list is then one case whose
// `missing_fixture` names the path, and that case fails with it.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kovra::engine::testing {

inline std::vector<nlohmann::json> real_fixture_list(const std::filesystem::path& root) {
  const std::filesystem::path file = root / "expectations.json";
  const auto missing = [&](const std::string& why) {
    return std::vector<nlohmann::json>{nlohmann::json{
        {"missing_fixture", file.string() + ": " + why}, {"file", "missing_fixture"}}};
  };
  std::ifstream in(file);
  if (!in)
    return missing("the real fixtures are not there (a clone needs ../shared/fixtures/real)");
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (list.is_discarded() || !list.is_array() || list.empty()) {
    return missing("not a JSON list of expectations");
  }
  std::vector<nlohmann::json> out;
  for (auto& e : list) {
    if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) {
      return missing("an entry names no file");
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace kovra::engine::testing
