// The shared file operations: reading only regular files, and names that never replace a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <kovra/files.hpp>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace kovra::files {
namespace {

namespace fs = std::filesystem;

// Runs each test in a folder of its own under the system temp directory, made in SetUp and removed
// with all its contents in TearDown. The write helper returns the path it wrote, so a call can
// make a file and hand it straight to the function under test. The functions under test report
// through std::error_code, so EXPECT_FALSE on a result means success.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("kovra-files-test-" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(Files, ReadsOnlyRegularFilesAndNeverWaits) {
  std::string out;
  EXPECT_FALSE(read_regular_file(write("a.json", "{\"x\":1}"), 64, out));
  EXPECT_EQ(out, "{\"x\":1}");
  EXPECT_FALSE(read_regular_file(write("empty", ""), 64, out));
  EXPECT_EQ(out, "");

  // 65 bytes against a limit of 64: one byte over is an error, not a shortened read.
  EXPECT_EQ(read_regular_file(write("big", std::string(65, 'x')), 64, out),
            std::errc::file_too_large);
  EXPECT_EQ(read_regular_file(dir_ / "missing", 64, out), std::errc::no_such_file_or_directory);
  // The link leads to a readable regular file, so the refusal is about the link itself and not its
  // target.
  fs::create_symlink(dir_ / "a.json", dir_ / "link");
  EXPECT_EQ(read_regular_file(dir_ / "link", 64, out), std::errc::too_many_symbolic_link_levels);
  fs::create_directories(dir_ / "folder");
  EXPECT_EQ(read_regular_file(dir_ / "folder", 64, out), std::errc::is_a_directory);
  EXPECT_TRUE(names_no_regular_file(read_regular_file(dir_ / "folder", 64, out)));
  EXPECT_TRUE(names_no_regular_file(not_regular_file_error()));
  EXPECT_FALSE(names_no_regular_file(std::make_error_code(std::errc::no_such_file_or_directory)));
  // The device yields endless bytes, yet the error is about the kind of file and not
  // file_too_large.
  EXPECT_EQ(read_regular_file("/dev/zero", 64, out), not_regular_file_error());

  // A FIFO without a writer: opening it for reading would block for ever.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  // Atomic because the reader thread sets it while this thread polls it. The plain error code
  // beside it is read only after join.
  std::atomic<bool> done{false};
  std::error_code fifo;
  std::thread reader([&] {
    std::string bytes;
    fifo = read_regular_file(dir_ / "fifo", 64, bytes);
    done = true;
  });
  // Waits at most about 5 seconds: 500 rounds of 10 ms.
  for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!done) {
    // Free the reader so the test ends either way, then fail.
    std::ofstream(dir_ / "fifo") << "x";
    // FAIL returns from the test at once, and destroying a thread that is still joinable ends the
    // process, so the join comes first.
    reader.join();
    FAIL() << "reading a FIFO blocked";
  }
  reader.join();
  EXPECT_EQ(fifo, not_regular_file_error());
  EXPECT_EQ(not_regular_file_error().message(), "not a regular file");
}

TEST_F(Files, NewNamesNeverReplaceAFile) {
  write("report_1.html", "earlier");
  fs::path placed;
  ASSERT_FALSE(place_under_new_name(write(".tmp-a", "a"), dir_, "report_1", ".html", placed));
  // report_1.html is taken, so the stem gets the suffix _2 before the extension.
  EXPECT_EQ(placed, dir_ / "report_1_2.html");
  EXPECT_EQ(read(dir_ / "report_1.html"), "earlier");
  EXPECT_FALSE(fs::exists(dir_ / ".tmp-a"));

  EXPECT_EQ(rename_no_replace(write(".tmp-b", "b"), dir_ / "report_1.html"),
            std::errc::file_exists);
  EXPECT_EQ(read(dir_ / "report_1.html"), "earlier");
  EXPECT_EQ(read(dir_ / ".tmp-b"), "b") << "left for the caller";

  // Many writers of one name at once: each keeps its own file.
  constexpr int kWriters = 24;
  // Sized before the threads start, so each writer fills its own element without a lock and
  // nothing is reallocated.
  std::vector<fs::path> names(kWriters);
  std::vector<std::thread> writers;
  for (int k = 0; k < kWriters; ++k) {
    // k is captured by value because the loop goes on changing it while the threads run.
    writers.emplace_back([&, k] {
      const fs::path tmp = dir_ / (".tmp-w" + std::to_string(k));
      std::ofstream(tmp) << "writer " << k;
      EXPECT_FALSE(place_under_new_name(tmp, dir_, "same", ".zip", names[k]));
    });
  }
  for (auto& t : writers) t.join();
  // A set drops duplicates, so 24 entries mean 24 different names.
  EXPECT_EQ(std::set<fs::path>(names.begin(), names.end()).size(), std::size_t{kWriters});
  for (int k = 0; k < kWriters; ++k) EXPECT_EQ(read(names[k]), "writer " + std::to_string(k));
  // Exactly one writer gets the plain name; the others must have taken numbered ones.
  EXPECT_TRUE(std::count(names.begin(), names.end(), dir_ / "same.zip") == 1);
}

}  // namespace
}  // namespace kovra::files
