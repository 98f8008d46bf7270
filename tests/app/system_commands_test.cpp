#include <gtest/gtest.h>

#include "app/dispatcher.hpp"
#include "commands/system.hpp"

namespace kovra {
namespace {

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TruncateChars, CountsCharactersNotBytes) {
  using commands::truncate_chars;
  EXPECT_EQ(truncate_chars(repeat("a", 2000), 2000), repeat("a", 2000));
  EXPECT_EQ(truncate_chars(repeat("a", 2001), 2000), repeat("a", 2000) + "...(truncated)");
  EXPECT_EQ(truncate_chars(repeat("中", 2001), 2000), repeat("中", 2000) + "...(truncated)");
  EXPECT_EQ(truncate_chars(repeat("中", 2000), 2000), repeat("中", 2000));
  EXPECT_EQ(truncate_chars("", 0), "");
}

TEST(FrontEndLog, LineCutsMessageAndContext) {
  EXPECT_EQ(commands::front_end_log_line("m", nullptr), "m ctx=null");
  EXPECT_EQ(commands::front_end_log_line("m", {{"b", 1}, {"a", "中"}}),
            R"(m ctx={"a":"中","b":1})");
  const nlohmann::json big = {{"k", std::string(5000, 'x')}};
  const std::string line = commands::front_end_log_line("m", big);
  EXPECT_EQ(line, "m ctx=" + big.dump().substr(0, 4000) + "...(truncated)");
}

TEST(FrontEndLog, PayloadFormsThroughTheDispatcher) {
  Dispatcher d(CommandTable::builtin(), 1);
  const CommandSpec* spec = CommandTable::builtin().find("kovra_log");
  ASSERT_NE(spec, nullptr);
  const std::pair<const char*, bool> cases[] = {
      {R"({"payload":{"level":"info","msg":"hello"}})", true},
      {R"({"payload":["warn","[KOVRA invoke] x"]})", true},
      {R"({"payload":["debug","m",{"a":1}]})", true},
      {R"({"payload":"text"})", false},
      {R"({"payload":["info"]})", false},
      {R"({"payload":{"msg":"no level"}})", false},
      {R"({})", false},
  };
  for (const auto& [body, ok] : cases) {
    SCOPED_TRACE(body);
    const auto out = d.run(*spec, CallBody::from_http(body));
    EXPECT_EQ(out.kind == CommandOutcome::Kind::Success, ok) << out.value.dump();
    if (ok)
      EXPECT_TRUE(out.value.is_null());
    else
      EXPECT_TRUE(out.value.is_string());
  }
}

}  // namespace
}  // namespace kovra
