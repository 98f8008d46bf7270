// Joining the modules' method rows into one table: order kept, a name given twice refused, engine
// names checked against rows.
#include "method_rows.hpp"

#include <gtest/gtest.h>

#include <array>

namespace kovra::compute {
namespace {

// Joins small hand-made row groups with join_method_rows and expects either one table in group
// order or an error that names the repeated string. A last test walks the real table from
// method_table. A null handler passes the join; in the built table each row must have one.
JsonResult answer(const nlohmann::json&) { return nlohmann::json(true); }

constexpr MethodEntry kFirst[] = {{"a.one", "", &answer}, {"a.two", "profit_net", &answer}};
constexpr MethodEntry kSecond[] = {{"b.one", "values", nullptr, {.engine_name = "x.b_one"}}};
constexpr MethodEntry kTwin[] = {{"a.two", "profit_net", nullptr}};
// Clashes by its engine name alone: a.one is a row of kFirst, while c.one is new.
constexpr MethodEntry kNamedAsARow[] = {{"c.one", "values", nullptr, {.engine_name = "a.one"}}};
// The clash is between two different engine fields, engine_analysis here and engine_name in
// kSecond.
constexpr MethodEntry kSameEngineName[] = {
    {"c.one", "values", nullptr, {.engine_analysis = "x.b_one"}}};

TEST(MethodRows, JoinsTheModulesRowsOneGroupAfterTheOther) {
  // kSecond goes first, so b.one ahead of a.one shows group order and not sorting by name.
  const std::array<std::span<const MethodEntry>, 2> groups{kSecond, kFirst};
  auto table = join_method_rows(groups);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 3U);
  EXPECT_EQ((*table)[0].name, "b.one");
  EXPECT_EQ((*table)[0].handler, nullptr);
  EXPECT_EQ((*table)[0].engine.engine_name, "x.b_one");
  EXPECT_EQ((*table)[1].name, "a.one");
  EXPECT_EQ((*table)[2].primary_key, "profit_net");
  EXPECT_EQ((*table)[2].handler, &answer);
}

TEST(MethodRows, EveryFaultOfTheJoinStopsIt) {
  struct Case {
    std::vector<std::span<const MethodEntry>> groups;
    std::string message;
  } cases[] = {
      {{kFirst, kTwin}, "duplicate method name a.two"},
      {{kFirst, kNamedAsARow}, "duplicate method name a.one"},
      {{kSecond, kSameEngineName}, "duplicate method name x.b_one"},
  };
  for (const auto& c : cases) {
    auto table = join_method_rows(c.groups);
    ASSERT_FALSE(table) << c.message;
    EXPECT_EQ(table.error(), c.message);
  }
}

TEST(MethodRows, TheBuiltTableHasEveryModuleRowOnce) {
  const auto table = method_table();
  std::size_t handled = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Adds 1 for a row with a handler, so a sum equal to the table size means no row lacks one.
    handled += table[i].handler != nullptr;
    for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].name, table[j].name);
  }
  EXPECT_EQ(handled, table.size());
}

}  // namespace
}  // namespace kovra::compute
