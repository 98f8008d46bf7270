// Tests of the start-up log file beside the ordinary log: lines about start-up and the engine that
// must outlive the process, written without ever blocking the caller.
#include "app/startup_log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace kovra {
namespace {
namespace fs = std::filesystem;

// Points XDG_DATA_HOME at a folder named after the process id, so what the start-up log writes can
// be read back through file_text. SetUp must redirect before a test writes its first line, and
// TearDown puts the variable back before it removes the folder. The tests cover the shape of a
// line, appending, the call that returns before its line is written, and a folder that cannot be
// made.
class StartupLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kovra-startup-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer from getenv.
    if (old) old_ = old;
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset is unset again rather than left as an empty string.
    if (old_)
      ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(dir_);
  }
  // A file that does not exist yet reads as an empty string, which the polling loop below relies
  // on.
  std::string file_text() const {
    std::ifstream in(dir_ / "Kovra" / "logs" / "startup.log", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
  std::optional<std::string> old_;
};

TEST(StartupLine, LocalTimeWithMillisecondsAndOffset) {
  const std::regex shape(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}[+-]\d{2}:\d{2} msg\n)");
  EXPECT_TRUE(
      std::regex_match(format_startup_line(std::chrono::system_clock::now(), "msg"), shape));
  const std::string empty = format_startup_line(std::chrono::system_clock::now(), "");
  // An empty message still leaves the space that follows the offset.
  EXPECT_EQ(empty.substr(empty.size() - 2), " \n");
}

TEST_F(StartupLogTest, CreatesFoldersAndAppendsLinesUnchanged) {
  append_startup_line("[KOVRA startup] 引擎已就绪");
  append_startup_line("first\nsecond");
  append_startup_line("");
  const std::string text = file_text();
  const std::regex shape(
      R"(\S+ \S+ \[KOVRA startup\] 引擎已就绪\n\S+ \S+ first\nsecond\n\S+ \S+ \n)");
  EXPECT_TRUE(std::regex_match(text, shape)) << text;
  append_startup_line("later run");
  EXPECT_EQ(file_text().rfind(text, 0), 0u) << "earlier lines remain";
}

TEST_F(StartupLogTest, CallReturnsAtOnceAndTheLineArrives) {
  startup_warn("[KOVRA startup] from a thread");
  // Polls for up to 200 × 10 ms, about two seconds, since the line may arrive after the call has
  // returned.
  for (int i = 0; i < 200 && file_text().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_NE(file_text().find("[KOVRA startup] from a thread\n"), std::string::npos);
}

TEST_F(StartupLogTest, UnwritableFolderDropsTheLineSilently) {
  fs::create_directories(dir_);
  // A regular file named Kovra makes it impossible to create Kovra/logs beneath it.
  std::ofstream(dir_ / "Kovra") << "a file where the folder should be";
  append_startup_line("lost");
  EXPECT_FALSE(fs::exists(dir_ / "Kovra" / "logs"));
}

}  // namespace
}  // namespace kovra
