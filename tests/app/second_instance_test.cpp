// Tests of what the running instance does when a second launch hands its arguments over.
#include "app/second_instance.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>

#include "app/command_line.hpp"
#include "platform/single_instance.hpp"

namespace kovra {
namespace {
namespace fs = std::filesystem;

// Quotes, backslashes and newlines inside an argument are escaped, so the list stays on one line
// and the borders between arguments remain clear.
TEST(SecondInstance, ArgumentVectorInListForm) {
  EXPECT_EQ(format_argv({"/usr/bin/kovra", "--port", "1"}), R"(["/usr/bin/kovra", "--port", "1"])");
  EXPECT_EQ(format_argv({"a \"b\"\\c", "x\ny"}), R"(["a \"b\"\\c", "x\ny"])");
  EXPECT_EQ(format_argv({}), "[]");
}

// A runtime folder of the test's own for the lock and the socket.
struct RuntimeDir {
  // Declare it before the instances of a test: locals are destroyed in reverse order, so the
  // folder is removed only after them. The process id in the name keeps test processes running at
  // the same time apart.
  fs::path path;
  explicit RuntimeDir(const std::string& tag)
      : path(fs::temp_directory_path() / ("kovra-" + tag + "-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  }
  ~RuntimeDir() { fs::remove_all(path); }
};

// Walks through one life cycle: a first instance serves, a launch for another workspace stands
// alone, a launch for the same workspace hands over, and once the first is gone the role is free
// again.
TEST(SecondInstance, SecondLaunchHandsOverArgumentsAndDirectory) {
  const RuntimeDir run("si");
  const fs::path ws = run.path / "workspace";

  platform::SingleInstance::Role role;
  auto first = platform::SingleInstance::acquire("com.vesko.kovra", ws, {}, role);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(role, platform::SingleInstance::Role::First);
  std::promise<platform::HandOver> got;
  // Has to come before the second launch, which needs somebody to answer it. The promise can be
  // set only once, so this test allows a single hand-over.
  first->serve([&](const platform::HandOver& h) { got.set_value(h); });

  // Another workspace is another instance.
  auto other = platform::SingleInstance::acquire("com.vesko.kovra", run.path / "other", {}, role);
  EXPECT_EQ(role, platform::SingleInstance::Role::First);
  other.reset();

  const platform::HandOver mine{{"/usr/bin/kovra", "--extra", "中文"}, "/some/dir"};
  // Same identifier and workspace as the live first instance: the arguments are delivered to it,
  // and this launch gets no instance of its own.
  auto second = platform::SingleInstance::acquire("com.vesko.kovra", ws, mine, role);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(role, platform::SingleInstance::Role::HandedOver);
  // Blocks until the callback has run, so the comparison does not depend on which side finishes
  // first.
  auto h = got.get_future().get();
  EXPECT_EQ(h.argv, mine.argv);
  EXPECT_EQ(h.cwd, mine.cwd);

  first.reset();
  // With the first gone, the next launch is the first again.
  auto again = platform::SingleInstance::acquire("com.vesko.kovra", ws, mine, role);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(role, platform::SingleInstance::Role::First);
  again.reset();
}

TEST(SecondInstance, LockTakenButNobodyAnswersStartsAnOrdinaryInstance) {
  const RuntimeDir run("si2");
  const fs::path ws = run.path / "workspace";
  platform::SingleInstance::Role role;
  auto first = platform::SingleInstance::acquire("com.vesko.kovra", ws, {}, role);
  ASSERT_NE(first, nullptr);
  // The holder of the lock never serves its socket, as a hung instance would not.
  fs::remove(first->socket_path());
  auto second = platform::SingleInstance::acquire("com.vesko.kovra", ws, {{"kovra"}, "/"}, role);
  // The launch still gets an instance with role First although `first` holds the lock, so a holder
  // that does not answer cannot keep the program from starting.
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(role, platform::SingleInstance::Role::First);
  second.reset();
  first.reset();
}

// A value may follow its option as the next argument or after an equals sign, and an argument that
// is no option is collected in `extra`. Any error yields a string in place of a CommandLine.
TEST(CommandLine, OptionsAndErrors) {
  auto ok =
      parse_command_line({"--headless", "--port", "18000", "--workspace=/tmp/w", "report.htm"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(ok));
  const auto& cl = std::get<CommandLine>(ok);
  EXPECT_TRUE(cl.headless);
  EXPECT_FALSE(cl.automation);
  EXPECT_EQ(cl.port, 18000);
  EXPECT_EQ(cl.workspace, fs::path("/tmp/w"));
  EXPECT_EQ(cl.extra, std::vector<std::string>{"report.htm"});
  auto driven = parse_command_line({"--automation"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(driven));
  EXPECT_TRUE(std::get<CommandLine>(driven).automation);
  EXPECT_FALSE(std::get<CommandLine>(driven).headless);
  // Covers a port of zero, a port that is no number, missing values, and unknown long and short
  // options. Only the first entry spells out its type, because the compiler deduces the list's
  // element type from it and not from the bare braces.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port", "0"},
                                              {"--port", "x"},
                                              {"--port"},
                                              {"--bogus"},
                                              {"-x"},
                                              {"--workspace"}}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parse_command_line(bad)));
  }
}

}  // namespace
}  // namespace kovra
