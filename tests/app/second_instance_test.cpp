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

TEST(SecondInstance, ArgumentVectorInListForm) {
  EXPECT_EQ(format_argv({"/usr/bin/kovra", "--port", "1"}), R"(["/usr/bin/kovra", "--port", "1"])");
  EXPECT_EQ(format_argv({"a \"b\"\\c", "x\ny"}), R"(["a \"b\"\\c", "x\ny"])");
  EXPECT_EQ(format_argv({}), "[]");
}

TEST(SecondInstance, SecondLaunchHandsOverArgumentsAndDirectory) {
  const fs::path run = fs::temp_directory_path() / ("kovra-si-" + std::to_string(::getpid()));
  fs::create_directories(run);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  const fs::path ws = run / "workspace";

  platform::SingleInstance::Role role;
  auto first = platform::SingleInstance::acquire("com.vesko.kovra", ws, {}, role);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(role, platform::SingleInstance::Role::First);
  std::promise<platform::HandOver> got;
  first->serve([&](const platform::HandOver& h) { got.set_value(h); });

  // Another workspace is another instance.
  auto other = platform::SingleInstance::acquire("com.vesko.kovra", run / "other", {}, role);
  EXPECT_EQ(role, platform::SingleInstance::Role::First);
  other.reset();

  const platform::HandOver mine{{"/usr/bin/kovra", "--extra", "中文"}, "/some/dir"};
  auto second = platform::SingleInstance::acquire("com.vesko.kovra", ws, mine, role);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(role, platform::SingleInstance::Role::HandedOver);
  auto h = got.get_future().get();
  EXPECT_EQ(h.argv, mine.argv);
  EXPECT_EQ(h.cwd, mine.cwd);

  first.reset();
  // With the first gone, the next launch is the first again.
  auto again = platform::SingleInstance::acquire("com.vesko.kovra", ws, mine, role);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(role, platform::SingleInstance::Role::First);
  again.reset();
  fs::remove_all(run);
}

TEST(CommandLine, OptionsAndErrors) {
  auto ok =
      parse_command_line({"--headless", "--port", "18000", "--workspace=/tmp/w", "report.htm"});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(ok));
  const auto& cl = std::get<CommandLine>(ok);
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.port, 18000);
  EXPECT_EQ(cl.workspace, fs::path("/tmp/w"));
  EXPECT_EQ(cl.extra, std::vector<std::string>{"report.htm"});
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
