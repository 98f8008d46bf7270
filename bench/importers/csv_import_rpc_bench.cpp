// CSV import as the app does it, beside Python's csv module in the same run: a generated CSV of
// each size is imported through the engine's JSON-RPC ("imports.run" on a running kovra-analyzer,
// parse and store into a fresh workspace), three times, and csv_reference.py (Debian's
// /usr/bin/python3) splits the same file three times. Prints min and median of both and the
// ratio of ours to Python's (below 1: faster than its C tokenizer), and the engine's peak RSS.
// Beside them, the median of the same file sent again to the same engine: refused as already
// imported after it is read, parsed and checked, so it is the import without the store.
//   kovra_csv_import_rpc_bench [ROWS...]      (default 100000 250000)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "generated_csv.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One kovra-analyzer on its own workspace, spoken to over its standard input and output.
class Engine {
 public:
  Engine(const fs::path& workspace, std::string token) : token_(std::move(token)) {
    int to_child[2], from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string ws = "KOVRA_WORKSPACE_DIR=" + workspace.string();
    const std::string tok = "KOVRA_RPC_TOKEN=" + token_;
    const std::string path =
        std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "");
    std::vector<char*> env = {const_cast<char*>(ws.c_str()), const_cast<char*>(tok.c_str()),
                              const_cast<char*>(path.c_str()), nullptr};
    char* argv[] = {const_cast<char*>(KOVRA_ANALYZER), nullptr};
    if (posix_spawn(&pid_, KOVRA_ANALYZER, &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
  }
  ~Engine() {
    if (in_ >= 0) ::close(in_);  // end of input ends the engine
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    if (out_ >= 0) ::close(out_);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The next line the engine writes; nullopt once it is gone.
  std::optional<json> read_message() {
    for (;;) {
      if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return json::parse(line, nullptr, false);
      }
      char chunk[65536];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  bool wait_ready() {
    while (auto m = read_message()) {
      if (m->value("method", "") == "system.ready") return true;
    }
    return false;
  }

  // Sends one request and returns its reply, passing over notifications.
  std::optional<json> call(const std::string& method, json params) {
    params["__kovra_rpc_token"] = token_;
    const int id = ++last_id_;
    const std::string line =
        json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump() + "\n";
    for (std::size_t at = 0; at < line.size();) {
      const ssize_t n = ::write(in_, line.data() + at, line.size() - at);
      if (n <= 0) return std::nullopt;
      at += static_cast<std::size_t>(n);
    }
    while (auto m = read_message()) {
      if (m->contains("id") && (*m)["id"] == id) return m;
    }
    return std::nullopt;
  }

 private:
  std::string token_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  int last_id_ = 0;
};

// A field of /proc/<pid>/status in KiB, 0 when absent.
std::size_t status_kib(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::strtoull(line.c_str() + field.size(), nullptr, 10);
  }
  return 0;
}

struct Round {
  double seconds = 0;
  double refused_seconds = 0;  // the same file again: everything but the store
  std::size_t peak_kib = 0;
};

// One import into a fresh workspace: the engine started and ready first, then the request timed
// from the line written to the reply read.
std::optional<Round> import_once(const fs::path& csv, const fs::path& workspace, int round,
                                 std::size_t rows) {
  fs::remove_all(workspace);
  fs::create_directories(workspace);
  Engine engine(workspace, "bench-" + std::to_string(round));
  if (!engine.started() || !engine.wait_ready()) {
    std::fprintf(stderr, "kovra-analyzer did not start: %s\n", KOVRA_ANALYZER);
    return std::nullopt;
  }
  const json request = {{"file_path", csv.string()}, {"source_type", "manual_csv"}};
  const auto t0 = std::chrono::steady_clock::now();
  auto reply = engine.call("imports.run", request);
  const auto t1 = std::chrono::steady_clock::now();
  if (!reply || !reply->contains("result") ||
      (*reply)["result"].value("trade_count", std::size_t{0}) != rows) {
    std::fprintf(stderr, "import failed: %s\n", reply ? reply->dump().substr(0, 400).c_str() : "");
    return std::nullopt;
  }
  const std::size_t peak = status_kib(engine.pid(), "VmHWM:");
  const auto t2 = std::chrono::steady_clock::now();
  auto again = engine.call("imports.run", request);
  const auto t3 = std::chrono::steady_clock::now();
  if (!again || !again->contains("error")) {
    std::fprintf(stderr, "the second import was not refused\n");
    return std::nullopt;
  }
  return Round{std::chrono::duration<double>(t1 - t0).count(),
               std::chrono::duration<double>(t3 - t2).count(), peak};
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {100000, 250000};
  const fs::path dir =
      fs::temp_directory_path() / ("kovra-csv-import-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  int status = 0;
  std::printf("%8s %9s %10s %10s %10s %10s %8s %8s %11s %9s\n", "rows", "MB", "ours_min",
              "ours_med", "py_min", "py_med", "min/py", "med/py", "unstored_med", "peak_MB");
  for (const int rows : sizes) {
    const fs::path csv = dir / ("trades-" + std::to_string(rows) + ".csv");
    const std::string text = kovra::bench::generated_csv_text(rows);
    std::ofstream(csv, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    double py_min = -1, py_med = -1;
    const std::string cmd = "/usr/bin/python3 " KOVRA_BENCH_DIR "/csv_reference.py " + csv.string();
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      if (std::fscanf(p, "%lf %lf", &py_min, &py_med) != 2) py_min = py_med = -1;
      ::pclose(p);
    }

    std::vector<double> ours, refused;
    std::size_t peak = 0;
    for (int round = 0; round < 3; ++round) {
      const auto r = import_once(csv, dir / "workspace", round, static_cast<std::size_t>(rows));
      if (!r) {
        status = 1;
        break;
      }
      ours.push_back(r->seconds);
      refused.push_back(r->refused_seconds);
      peak = std::max(peak, r->peak_kib);
    }
    if (ours.empty() || py_min <= 0) {
      status = 1;
      continue;
    }
    const double ours_min = *std::min_element(ours.begin(), ours.end());
    const double ours_med = median_of(ours);
    std::printf("%8d %9.1f %10.3f %10.3f %10.3f %10.3f %8.2f %8.2f %11.3f %9.1f\n", rows,
                static_cast<double>(text.size()) / 1e6, ours_min, ours_med, py_min, py_med,
                ours_min / py_min, ours_med / py_med, median_of(refused),
                static_cast<double>(peak) / 1024.0);
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return status;
}
