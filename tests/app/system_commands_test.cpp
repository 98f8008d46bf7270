// The log command the page writes through: lines cut by characters, control characters that cannot
// forge a line, and the levels, logged to a folder of the tests' own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "app/dispatcher.hpp"
#include "app/logging.hpp"
#include "commands/system.hpp"

namespace kovra {
namespace {

// The start-up log of these tests goes to a folder of their own, never the user's; it is
// removed when the test process ends.
void isolate_data_home() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kovra-system-" + std::to_string(::getpid()));
    // The error_code overload keeps a failed removal from throwing out of a destructor at process
    // exit.
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  // Built on the first call and destroyed at exit, so every test that calls this shares one
  // folder.
  static const Folder folder;
  ::setenv("XDG_DATA_HOME", folder.path.c_str(), 1);
}

// Repeats whole strings, not bytes: 2000 times "中" is 6000 bytes in UTF-8 but 2000 characters.
std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TruncateChars, CountsCharactersNotBytes) {
  using commands::truncate_chars;
  // The limit is inclusive: 2000 characters pass unchanged, while 2001 are cut to 2000 and the
  // marker is added on top of the limit.
  EXPECT_EQ(truncate_chars(repeat("a", 2000), 2000), repeat("a", 2000));
  EXPECT_EQ(truncate_chars(repeat("a", 2001), 2000), repeat("a", 2000) + "...(truncated)");
  EXPECT_EQ(truncate_chars(repeat("中", 2001), 2000), repeat("中", 2000) + "...(truncated)");
  EXPECT_EQ(truncate_chars(repeat("中", 2000), 2000), repeat("中", 2000));
  EXPECT_EQ(truncate_chars("", 0), "");
}

TEST(FrontEndLog, LineCutsMessageAndContext) {
  EXPECT_EQ(commands::front_end_log_line("m", nullptr), "m ctx=null");
  // The JSON object sorts its keys, so "a" comes out before "b" whatever the order given, and "中"
  // is not escaped.
  EXPECT_EQ(commands::front_end_log_line("m", {{"b", 1}, {"a", "中"}}),
            R"(m ctx={"a":"中","b":1})");
  const nlohmann::json big = {{"k", std::string(5000, 'x')}};
  const std::string line = commands::front_end_log_line("m", big);
  // The dump is 5008 characters: 6 before the x's, 5000 of them, and 2 after. The cut at 4000
  // therefore drops the closing quote and brace, and the logged context is no longer valid JSON.
  // As the text is ASCII, substr by bytes equals a cut by characters.
  EXPECT_EQ(line, "m ctx=" + big.dump().substr(0, 4000) + "...(truncated)");
}

TEST(FrontEndLog, ControlCharactersCannotForgeLines) {
  using commands::front_end_log_line;
  // Each pair is the message and its logged form. The third needs its explicit length of 10, or
  // the string would end at the NUL. The last shows that a backslash already in the message is not
  // doubled, so a typed \n and an escaped line break look alike in the log.
  const std::pair<std::string, std::string> cases[] = {
      {"[KOVRA startup] ok\n2026-01-01 INFO forged", "[KOVRA startup] ok\\n2026-01-01 INFO forged"},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {std::string("nul\0\x1b[31m\x7f", 10), "nul\\x00\\x1b[31m\\x7f"},
      {"next\u0085line\u2028sep\u2029", "next\\u0085line\\u2028sep\\u2029"},
      {"中文 \\n stays", "中文 \\n stays"},
  };
  for (const auto& [msg, logged] : cases)
    EXPECT_EQ(front_end_log_line(msg, nullptr), logged + " ctx=null") << logged;
  // The JSON dump leaves U+2028 as it is, so the context needs this escaping as well as the
  // message.
  EXPECT_EQ(front_end_log_line("m", {{"k", "a\u2028b"}}), "m ctx={\"k\":\"a\\u2028b\"}");
}

TEST(FrontEndLog, PayloadFormsThroughTheDispatcher) {
  isolate_data_home();
  Dispatcher d(CommandTable::builtin(), 1);
  const CommandRow* row = CommandTable::builtin().find("kovra_log");
  ASSERT_NE(row, nullptr);
  // The flag says whether the command succeeds. A payload is an object with level and msg, or an
  // array of level, msg and an optional context; an array with the level alone fails.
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
    const auto out = d.run(*row, CallBody::from_http(body));
    EXPECT_EQ(out.kind == CommandOutcome::Kind::Success, ok) << out.value.dump();
    // Success answers null and failure a plain string.
    if (ok)
      EXPECT_TRUE(out.value.to_json().is_null());
    else
      EXPECT_TRUE(out.value.to_json().is_string());
  }
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

// Every line the process log receives while this test binary runs.
std::vector<std::string>& captured() {
  static std::vector<std::string> lines;
  static std::mutex mu;
  // The static initializer installs the sink once, on the first call to captured(); lines logged
  // before that are not collected.
  static const bool installed = [] {
    install_logging(LogFilter::defaults(), false, [](std::string_view l) {
      std::lock_guard lock(mu);
      // Stores a copy of the text, so the entry does not depend on the buffer behind the view.
      lines.emplace_back(l);
    });
    return true;
  }();
  (void)installed;
  return lines;
}

// Levels are matched at five characters wide, hence " WARN" with its leading space. The text only
// has to begin the message, so callers may leave off the trailing context.
bool has_line(const std::string& level, const std::string& target, const std::string& text) {
  for (const auto& l : captured())
    if (l.find(" " + level + " " + target + ": " + text) != std::string::npos) return true;
  return false;
}

TEST(FrontEndLog, LevelsOfTheEventAndOfTheStartupLine) {
  isolate_data_home();
  // Besides dropping earlier lines, this call makes sure the sink is installed before anything is
  // sent.
  captured().clear();
  Dispatcher d(CommandTable::builtin(), 1);
  const CommandRow* row = CommandTable::builtin().find("kovra_log");
  auto send = [&](const char* level, const char* msg) {
    nlohmann::json body = {{"payload", {{"level", level}, {"msg", msg}}}};
    // A failed ASSERT here leaves only the lambda, not the test, so later sends still run.
    ASSERT_EQ(d.run(*row, CallBody{body}).kind, CommandOutcome::Kind::Success);
  };
  // The five messages vary level and tag: a and b carry the start-up tag, c the invoke tag with an
  // upper-case level, d lacks the closing bracket, and e has its tag after other text.
  send("warn", "[KOVRA startup] a");
  send("debug", "[KOVRA startup] b");
  send("ERROR", "[KOVRA invoke] c");
  send("info", "[KOVRA startup d");
  send("info", "x [KOVRA startup] e");
  EXPECT_TRUE(has_line(" WARN", "kovra_shell_lib::startup_log", "[KOVRA startup] a ctx=null"));
  EXPECT_TRUE(has_line(" WARN", "ui", "[KOVRA startup] a ctx=null"));
  // The start-up line is written at INFO although the event was debug, so it survives the filter
  // that drops the ui line.
  EXPECT_TRUE(has_line(" INFO", "kovra_shell_lib::startup_log", "[KOVRA startup] b ctx=null"));
  EXPECT_FALSE(has_line("DEBUG", "ui", "[KOVRA startup] b"))
      << "debug of other targets is filtered";
  EXPECT_TRUE(has_line(" INFO", "kovra_shell_lib::startup_log", "[KOVRA invoke] c ctx=null"))
      << "only the exact texts error and warn are warnings";
  // Without a complete tag at the very start, a message goes to the ui target alone.
  for (const char* text : {"[KOVRA startup d", "x [KOVRA startup] e"}) {
    EXPECT_FALSE(has_line(" INFO", "kovra_shell_lib::startup_log", text)) << text;
    EXPECT_TRUE(has_line(" INFO", "ui", text)) << text;
  }
}

}  // namespace
}  // namespace kovra
