// Every real MetaTrader export goes through the engine's import method into the store, and
// what is stored adds up to what the report prints.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

const std::filesystem::path kFixtures = KOVRA_REAL_FIXTURES;

std::vector<json> fixtures() {
  std::ifstream in(kFixtures / "expectations.json");
  if (!in) return {};
  std::vector<json> out;
  for (auto& e : json::parse(in)) out.push_back(e);
  return out;
}

class RealImport : public testing::EngineFixture, public ::testing::WithParamInterface<json> {
 protected:
  double stored_sum(const std::string& sql) {
    auto conn = store_->connect();
    auto stmt = conn->db().prepare(sql);
    EXPECT_TRUE(stmt->step().value());
    return stmt->real(0);
  }
};

TEST_P(RealImport, StoredTradesMatchTheReport) {
  const json& e = GetParam();
  const std::string path = (kFixtures / e["file"].get<std::string>()).string();
  auto result =
      call("imports.run", {{"file_path", path}, {"account_id", nullptr}, {"source_type", nullptr}});
  if (e.value("import_refused", false)) {
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(count("trades"), 0);
    return;
  }
  ASSERT_TRUE(result.has_value()) << result.error().code << " " << result.error().message;
  if (e.contains("closed_trades") && e["closed_trades"].is_number()) {
    EXPECT_EQ((*result)["trade_count"], e["closed_trades"]);
    EXPECT_EQ(count("trades"), e["closed_trades"].get<std::int64_t>());
  }
  if (e.contains("sum_trade_profit_net") && e["sum_trade_profit_net"].is_number()) {
    EXPECT_NEAR(stored_sum("SELECT TOTAL(profit_net) FROM trades"),
                e["sum_trade_profit_net"].get<double>(), 0.006);
  }
  EXPECT_EQ(count("accounts"), 1);
  EXPECT_TRUE((*result)["quality"]["stats"].is_object());
  const std::string date_from = (*result)["date_from"];
  EXPECT_EQ(date_from.size(), 20u);

  auto again = call("imports.run", {{"file_path", path}});
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().code, "IMPORT.DUPLICATE_FILE");
  EXPECT_EQ(again.error().data["account_id"], (*result)["account_id"]);
  EXPECT_EQ(count("imports"), 1);
}

TEST_F(RealImport, BrokenFilesLeaveTheDatabaseUnchanged) {
  ok("imports.create_sample_data");
  const auto before = count("trades");
  struct Case {
    std::string name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"junk.htm", std::string("\x00\x01\x02binary\xff\xfe", 12)},
      {"truncated.xlsx", std::string("PK\x03\x04\x14\x00\x00\x00", 8)},
      {"empty-table.html", "<html><body><table><tr><td>Ticket</td></tr></table></body></html>"},
      {"words.csv", "hello,world\nnot,a trade\n"},
  };
  for (const auto& c : cases) {
    const auto path = dir_ / c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    auto r = call("imports.run", {{"file_path", path.string()}});
    EXPECT_FALSE(r.has_value()) << c.name;
    EXPECT_EQ(count("trades"), before) << c.name;
    EXPECT_EQ(count("imports"), 1) << c.name;
    EXPECT_EQ(count("accounts"), 1) << c.name;
  }
}

std::string name_of(const ::testing::TestParamInfo<json>& info) {
  std::string n = info.param["file"];
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
}

INSTANTIATE_TEST_SUITE_P(Reports, RealImport, ::testing::ValuesIn(fixtures()), name_of);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealImport);

}  // namespace
}  // namespace kovra::engine
