#include "method_rows.hpp"

#include <gtest/gtest.h>

#include <array>

namespace kovra::compute {
namespace {

JsonResult answer(const nlohmann::json&) { return nlohmann::json(true); }

constexpr MethodEntry kFirst[] = {{"a.one", "", &answer}, {"a.two", "profit_net", &answer}};
constexpr MethodEntry kSecond[] = {{"b.one", "values", nullptr}};
constexpr MethodEntry kTwin[] = {{"a.two", "profit_net", nullptr}};

TEST(MethodRows, JoinsTheModulesRowsInTheTablesOrder) {
  constexpr std::array<std::string_view, 3> order{"b.one", "a.two", "a.one"};
  const std::array<std::span<const MethodEntry>, 2> groups{kFirst, kSecond};
  auto table = join_method_rows(order, groups);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 3U);
  EXPECT_EQ((*table)[0].name, "b.one");
  EXPECT_EQ((*table)[0].handler, nullptr);
  EXPECT_EQ((*table)[1].primary_key, "profit_net");
  EXPECT_EQ((*table)[2].handler, &answer);
}

TEST(MethodRows, EveryFaultOfTheJoinStopsIt) {
  struct Case {
    std::vector<std::string_view> order;
    std::vector<std::span<const MethodEntry>> groups;
    std::string message;
  } cases[] = {
      {{"a.one", "a.two"}, {kFirst, kTwin}, "duplicate method name a.two"},
      {{"a.one", "a.two", "c.one"}, {kFirst}, "no row for method c.one"},
      {{"a.one", "a.two"}, {kFirst, kSecond}, "method b.one is not in the table's order"},
      {{"a.one", "a.two", "a.one"}, {kFirst}, "a method name is listed twice in the table's order"},
  };
  for (const auto& c : cases) {
    auto table = join_method_rows(c.order, c.groups);
    ASSERT_FALSE(table) << c.message;
    EXPECT_EQ(table.error(), c.message);
  }
}

TEST(MethodRows, TheBuiltTableHasEveryModuleRowOnce) {
  const auto table = method_table();
  std::size_t handled = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    handled += table[i].handler != nullptr;
    for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].name, table[j].name);
  }
  EXPECT_EQ(handled, table.size());
}

}  // namespace
}  // namespace kovra::compute
