// The engine killed in the middle of a backup, a restore or a task: after a restart the
// database is intact and holds either the whole old state or the whole new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "import_store/store_report.hpp"
#include "store/store.hpp"

// Runs the real engine as a child process, talks to it in lines of JSON over pipes and kills it
// partway through its work. LiveEngine holds the process and its pipes, while the fixture holds
// the workspace folder, which outlives each engine started on it. The tests share one route: fill
// the store directly, start an engine, send a long request, wait a little, kill, then count the
// trades and question a second engine on the same folder.
extern char** environ;

namespace kovra::engine::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

constexpr std::int64_t kJan1 = 1704067200;

// The engine executable on a pair of pipes.
class LiveEngine {
 public:
  explicit LiveEngine(const fs::path& workspace) {
    // The pipe in carries requests to the child's standard input, and out carries its standard
    // output back. Index 0 is the reading end of each.
    int in[2], out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    // Error output is thrown away, so it cannot mix with the replies.
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // The child must not keep the parent's ends: holding the writing end of its own input, it
    // would never see that input end.
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    // Has to live until the spawn call, because envp points into this string.
    const std::string ws = "KOVRA_WORKSPACE_DIR=" + workspace.string();
    // The child sees this one variable and nothing else of the test's environment.
    char* envp[] = {const_cast<char*>(ws.c_str()), nullptr};
    char* argv[] = {const_cast<char*>(KOVRA_ENGINE_EXE), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, KOVRA_ENGINE_EXE, &fa, nullptr, argv, envp), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    // The parent has closed its own copies of the child's ends, so reading gives end of file once
    // the engine dies. Without that, reply() would wait forever.
    in_ = in[1];
    out_ = out[0];
  }
  ~LiveEngine() {
    if (in_ >= 0) ::close(in_);
    // After kill_now the pid is -1, and kill(-1) would signal every process the user may reach.
    // Waiting after the kill leaves no zombie behind.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  void send(int id, const std::string& method, const json& params) {
    // One message per line: dump() escapes line breaks inside strings, so the added newline is the
    // only one.
    const std::string line =
        json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump() + "\n";
    ASSERT_EQ(::write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  // The reply to `id` (notifications are skipped); null when the engine ends first.
  json reply(int id) {
    // Uses up the complete lines already buffered before reading again, since one read may bring
    // several messages or only part of one.
    for (;;) {
      const auto nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        json j = json::parse(buffer_.substr(0, nl));
        buffer_.erase(0, nl + 1);
        // Other messages are dropped, including replies to other ids, so replies must be asked for
        // in the order they arrive.
        if (j.contains("id") && j["id"] == id) return j;
        continue;
      }
      char chunk[65536];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      // Zero means the engine closed its output and a negative value means an error; both end the
      // wait with null.
      if (n <= 0) return nullptr;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  json call(int id, const std::string& method, const json& params) {
    send(id, method, params);
    return reply(id);
  }
  void kill_now() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Stops the destructor from signalling a pid that the system may have given to another
    // process.
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

class EngineKill : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("kovra-engine-kill-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Adds an account of `n` trades straight through the store.
  void seed(int n, const std::string& hash) {
    // The store is local, so it is closed again when seeding returns, before the test starts an
    // engine on the folder.
    auto s = store::Store::open(dir_);
    ASSERT_TRUE(s.has_value());
    auto conn = (*s)->connect();
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (int i = 0; i < n; ++i) {
      importers::ImportedTrade t;
      t.ticket = std::to_string(i + 1);
      t.symbol = i % 2 ? "EURUSD" : "GBPUSD";
      t.side = i % 3 ? "buy" : "sell";
      t.lots = 0.1;
      t.open_time = kJan1 + i * 60;
      t.close_time = kJan1 + i * 60 + 30;
      // The results vary in sign and size: i = 0 gives -5, i = 1 gives 3 + 1 = 4.
      t.profit = t.profit_net = (i % 4 ? 3.0 : -5.0) + (i % 11);
      // Forty characters in each row make the database larger, and with it the work that a kill
      // can interrupt.
      t.comment = std::string(40, 'c');
      r.trades.push_back(t);
    }
    imports::BatchSource src;
    src.file_path = "/r/" + hash;
    src.file_hash = hash;
    src.fallback_account_name = hash;
    ASSERT_TRUE(imports::store_report(conn->db(), r, src).has_value());
  }

  // Integrity and the number of trades, read the way the engine reads the file.
  std::int64_t checked_trade_count() {
    // Opening the database again lets SQLite recover from a transaction cut off by the kill, so
    // the check sees the state a restarted engine would see.
    auto s = store::Store::open(dir_);
    EXPECT_TRUE(s.has_value());
    auto conn = (*s)->connect();
    auto check = conn->db().prepare("PRAGMA integrity_check");
    auto stepped = check->step();
    EXPECT_TRUE(stepped.has_value() && *stepped);
    // SQLite answers with the single row "ok" when it finds no damage, otherwise with a
    // description of the problem.
    EXPECT_EQ(check->text(0), "ok");
    auto count = conn->db().prepare("SELECT COUNT(*) FROM trades");
    (void)count->step();
    return count->int64(0);
  }

  fs::path dir_;
};

TEST_F(EngineKill, KilledDuringABackupLeavesTheDataAndNoHalfArchive) {
  // A small database could be backed up before even the shortest delay is over.
  seed(150000, "big");
  // The rounds share one folder, so archives from earlier rounds are listed and tried again in
  // later ones.
  for (auto delay : {5ms, 40ms, 150ms}) {
    SCOPED_TRACE(delay.count());
    {
      LiveEngine e(dir_);
      // Waiting for the ping means the delay runs from a working engine and does not include its
      // start.
      ASSERT_FALSE(e.call(1, "system.ping", json::object()).is_null());
      e.send(2, "backup.create", {{"name", "cut-" + std::to_string(delay.count())}});
      std::this_thread::sleep_for(delay);
      e.kill_now();
    }
    EXPECT_EQ(checked_trade_count(), 150000);
    LiveEngine again(dir_);
    const json list = again.call(1, "backup.list", json::object());
    ASSERT_TRUE(list["result"].is_array()) << list.dump();
    // Every listed archive is whole.
    for (const auto& entry : list["result"]) {
      // Restoring is the proof that an archive is whole. Each holds the same 150000 trades, so the
      // count after the loop must not change.
      EXPECT_EQ(again.call(2, "backup.restore", {{"path", entry["path"]}})["result"].is_object(),
                true);
    }
    EXPECT_EQ(checked_trade_count(), 150000);
  }
}

TEST_F(EngineKill, KilledDuringARestoreKeepsOneWholeState) {
  seed(100000, "first");
  std::string archive;
  {
    LiveEngine e(dir_);
    const json made = e.call(1, "backup.create", {{"name", "base"}});
    ASSERT_TRUE(made["result"].is_object()) << made.dump();
    archive = made["result"]["path"];
  }
  // Added after the archive was made: the archive holds 100000 trades and the database now 150000,
  // so the count alone tells which state survived.
  seed(50000, "second");
  for (auto delay : {10ms, 60ms, 200ms}) {
    SCOPED_TRACE(delay.count());
    {
      LiveEngine e(dir_);
      ASSERT_FALSE(e.call(1, "system.ping", json::object()).is_null());
      e.send(2, "backup.restore", {{"path", archive}});
      std::this_thread::sleep_for(delay);
      e.kill_now();
    }
    const std::int64_t n = checked_trade_count();
    // Any other number would mean a restore that was only partly applied.
    EXPECT_TRUE(n == 100000 || n == 150000) << n;
    if (n == 100000) break;  // restored; later rounds would restore the same state again
  }
}

TEST_F(EngineKill, KilledDuringATaskLosesNothingAndTheTaskEndsAsInterrupted) {
  seed(3000, "a");
  // Kept outside the block, because the id must outlive the engine that gave it out.
  std::string id;
  {
    LiveEngine e(dir_);
    const json started = e.call(
        1, "tasks.run",
        {{"kind", "risk_budget"}, {"params", {{"iterations", 100000}, {"max_risk_pct", 20}}}});
    ASSERT_TRUE(started["result"].is_object()) << started.dump();
    id = started["result"]["task_id"];
    std::this_thread::sleep_for(100ms);
    e.kill_now();
  }
  EXPECT_EQ(checked_trade_count(), 3000);
  LiveEngine again(dir_);
  // A new process answers here, so the task's record must have reached the disk before the kill.
  const json record = again.call(1, "tasks.result", {{"task_id", id}});
  ASSERT_TRUE(record["result"].is_object()) << record.dump();
  const std::string status = record["result"]["status"];
  // A fast machine may finish the task within the 100 ms. Otherwise the record must say failed
  // with the interruption code; a task still shown as running would fail the test.
  if (status != "completed") {
    EXPECT_EQ(status, "failed");
    EXPECT_EQ(record["result"]["error"]["code"], "TASK.INTERRUPTED");
  }
}

}  // namespace
}  // namespace kovra::engine::testing
