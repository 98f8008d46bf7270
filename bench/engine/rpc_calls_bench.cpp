// The engine's analysis calls as the back end makes them: a fresh kovra-analyzer process on a
// workspace of generated trades, one JSON-RPC request line after another on its standard input.
// Each call is timed from the request written to the reply read, with the page faults it cost
// and the engine's resident size after it (both from /proc). See run_rpc_vs_numpy.sh.
//
//   kovra_engine_rpc_bench workspace DIR N      stores N generated trades in DIR (once) and
//                                               writes the NumPy references' input beside them
//   kovra_engine_rpc_bench calls ANALYZER DIR METHOD CALLS ROUNDS
//                                               CALLS calls of METHOD in each of ROUNDS engines
//   kovra_engine_rpc_bench mixed ANALYZER DIR CALLS
//                                               CALLS calls cycling through the analysis methods,
//                                               beside NumPy holding the same columns
//   kovra_engine_rpc_bench table ANALYZER DIR TABLE
//                                               every method of TABLE (the analyzer's
//                                               --bench-table) beside metrics.basic in one engine
//   kovra_engine_rpc_bench growth ANALYZER TABLE DIR DIR...
//                                               the table at each workspace's size, with each
//                                               method's growth exponent from the first to the last
//
// With KOVRA_BENCH_WRAP set to a folder, the engine runs under `/usr/bin/time -v` and
// `perf stat -e page-faults`, whose reports land in that folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/analysis_data.hpp"
#include "generated_trades.hpp"
#include "import_store/store_report.hpp"
#include "store/store.hpp"

extern char** environ;

namespace {

using namespace kovra::engine;
using nlohmann::json;
namespace fs = std::filesystem;

// ---- the workspace -------------------------------------------------------------------------

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

// The account of a workspace of n generated trades, made when the folder holds no such one.
int make_workspace(const fs::path& dir, std::size_t n) {
  const fs::path stamp = dir / "bench-account.txt";
  if (fs::exists(stamp) && read_text(dir / "bench-trades.txt") == std::to_string(n)) return 0;
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto opened = store::Store::open(dir);
  if (!opened) {
    std::cerr << "cannot open the workspace: " << opened.error().message << "\n";
    return 1;
  }
  auto st = std::move(*opened);
  std::string account;
  {
    auto conn = st->connect();
    imports::BatchSource src{"/bench", "bench", std::nullopt, "bench", ""};
    auto stored = imports::store_report(conn->db(), bench::generated(n), src);
    if (!stored) {
      std::cerr << "cannot store the trades: " << stored.error().message << "\n";
      return 1;
    }
    account = (*stored)["account_id"];
  }
  methods::MethodContext ctx;
  ctx.workspace = dir;
  ctx.store = st.get();
  auto data = analysis::load_analysis_data(ctx, json{{"account_id", account}});
  if (!data) return 1;
  bench::write_reference_columns(dir / "reference-input.bin", data->frame());
  std::ofstream(dir / "bench-trades.txt") << n << "\n";
  std::ofstream(stamp) << account << "\n";
  return 0;
}

// ---- the engine process --------------------------------------------------------------------

struct ProcFigures {
  std::uint64_t faults = 0;  // minor and major, as perf's page-faults counts them
  std::uint64_t rss_kib = 0;
  std::uint64_t anon_kib = 0;  // of which the process's own memory (the rest maps files)
};

ProcFigures proc_figures(pid_t pid) {
  ProcFigures out;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command name: state ppid pgrp session tty tpgid flags minflt cminflt
  // majflt.
  const auto close = text.rfind(')');
  if (close != std::string::npos) {
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    std::uint64_t minflt = 0, cminflt = 0, majflt = 0;
    for (int k = 0; k < 7; ++k) fields >> skip;
    fields >> minflt >> cminflt >> majflt;
    out.faults = minflt + majflt;
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) out.rss_kib = std::strtoull(line.c_str() + 6, nullptr, 10);
    if (line.rfind("RssAnon:", 0) == 0) out.anon_kib = std::strtoull(line.c_str() + 8, nullptr, 10);
  }
  return out;
}

// The pid of the descendant of `pid` that runs the program `program` (the engine under its
// wrappers). Matched by its executable, not its command name: the engine starts itself once more
// through /proc/self/exe, which names its command "exe".
std::optional<pid_t> find_descendant(pid_t pid, const fs::path& program) {
  std::error_code error;
  if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == program) return pid;
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  pid_t child = 0;
  while (children >> child) {
    if (auto found = find_descendant(child, program)) return found;
  }
  return std::nullopt;
}

class Engine {
 public:
  Engine(const std::string& analyzer, const fs::path& workspace, int round) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args;
    if (const char* wrap = std::getenv("KOVRA_BENCH_WRAP"); wrap != nullptr && *wrap != '\0') {
      const std::string base = std::string(wrap) + "/round-" + std::to_string(round);
      args = {"/usr/bin/time", "-v", "-o", base + ".time", "perf",        "stat", "-e",
              "page-faults",   "-x", ",",  "-o",           base + ".perf"};
    }
    args.push_back(analyzer);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "KOVRA_", 6) != 0) env_text.emplace_back(*e);
    }
    env_text.push_back("KOVRA_WORKSPACE_DIR=" + workspace.string());
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&child_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
      throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
    read_line();  // system.ready
    pid_ = find_descendant(child_, fs::canonical(analyzer)).value_or(child_);
  }
  ~Engine() {
    std::fclose(to_);
    std::fclose(from_);
    int status = 0;
    ::waitpid(child_, &status, 0);
  }

  struct Call {
    double ms;
    std::uint64_t faults;
    std::uint64_t rss_kib;
    std::uint64_t anon_kib;
    std::size_t reply_bytes;
    bool failed;
    std::string error;
  };

  Call call(const std::string& method, const json& params) {
    const std::string line =
        json{{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}}.dump() +
        "\n";
    const ProcFigures before = proc_figures(pid_);
    const auto t0 = std::chrono::steady_clock::now();
    std::fwrite(line.data(), 1, line.size(), to_);
    std::fflush(to_);
    std::string reply;
    do reply = read_line();
    while (reply.find("\"id\":" + std::to_string(id_)) == std::string::npos && !reply.empty());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const ProcFigures after = proc_figures(pid_);
    last_reply_ = reply;
    // The error member is at the reply's top level, after its id.
    const auto at = reply.find("\"error\":{");
    const bool failed = reply.empty() || (at != std::string::npos && at < 40);
    return {ms,
            after.faults - before.faults,
            after.rss_kib,
            after.anon_kib,
            reply.size(),
            failed,
            failed ? reply.substr(0, 300) : std::string()};
  }
  const std::string& last_reply() const { return last_reply_; }

 private:
  std::string read_line() {
    std::string out;
    char buf[1 << 16];
    while (std::fgets(buf, sizeof buf, from_) != nullptr) {
      out += buf;
      if (!out.empty() && out.back() == '\n') break;
    }
    return out;
  }
  pid_t child_ = 0;
  pid_t pid_ = 0;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  std::int64_t id_ = 0;
  std::string last_reply_;
};

// ---- figures -------------------------------------------------------------------------------

struct Spread {
  double min = 0, median = 0;
};

template <typename T>
Spread spread_of(std::vector<T> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  const double med = n % 2
                         ? static_cast<double>(v[n / 2])
                         : (static_cast<double>(v[n / 2 - 1]) + static_cast<double>(v[n / 2])) / 2;
  return {static_cast<double>(v.front()), med};
}

// The reference's "<min ms> <median ms>" line; the lines after it (its figures checked beside the
// engine's reply `reply`, when given) are printed as they come.
std::optional<Spread> reference(const std::string& script, const fs::path& dir, std::size_t n,
                                const std::optional<fs::path>& reply = std::nullopt) {
  const fs::path here = KOVRA_BENCH_DIR;
  // NumPy keeps the memory it frees as the engine does (its allocator's thresholds set as the
  // engine sets its own), so that neither side pays the other's page faults.
  std::string cmd =
      "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE MALLOC_MMAP_THRESHOLD_=33554432 "
      "MALLOC_TRIM_THRESHOLD_=268435456 /usr/bin/python3 " +
      (here / script).string() + " " + (dir / "reference-input.bin").string() + " " +
      std::to_string(n) + " 100000 7";
  if (reply) cmd += " " + reply->string();
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return std::nullopt;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, p) != nullptr;
  for (char more[512]; std::fgets(more, sizeof more, p) != nullptr;) std::fputs(more, stdout);
  ::pclose(p);
  if (!read) return std::nullopt;
  Spread s;
  if (std::sscanf(line, "%lf %lf", &s.min, &s.median) != 2) return std::nullopt;
  return s;
}

std::size_t trade_count(const fs::path& dir) {
  return std::strtoull(read_text(dir / "bench-trades.txt").c_str(), nullptr, 10);
}

json selection(const fs::path& dir) {
  return {{"account_id", read_text(dir / "bench-account.txt")}, {"initial_balance", 100000.0}};
}

struct Window {
  const char* label;
  std::size_t first, last;  // 1-based calls, inclusive
};

void print_row(const char* label, const Spread& ms, const Spread& faults, std::uint64_t rss_kib,
               std::size_t reply) {
  std::printf("%-24s %9.2f %9.2f %11.0f %11.0f %9.1f %11zu\n", label, ms.min, ms.median, faults.min,
              faults.median, static_cast<double>(rss_kib) / 1024.0, reply);
}

int run_calls(const std::string& analyzer, const fs::path& dir, const std::string& method,
              std::size_t calls, int rounds) {
  const std::size_t n = trade_count(dir);
  const json params = selection(dir);
  std::vector<std::vector<Engine::Call>> runs;
  const fs::path reply_file = dir / ("engine-reply-" + method + ".json");
  for (int round = 0; round < rounds; ++round) {
    Engine engine(analyzer, dir, round);
    std::vector<Engine::Call> run;
    for (std::size_t k = 0; k < calls; ++k) {
      run.push_back(engine.call(method, params));
      if (run.back().failed) {
        std::cerr << method << " failed: " << run.back().error << "\n";
        return 1;
      }
    }
    std::ofstream(reply_file) << engine.last_reply();
    runs.push_back(std::move(run));
  }
  const std::size_t steady_from = std::max<std::size_t>(5, calls - 9);
  const Window windows[] = {{"call 1 (reads trades)", 1, 1},
                            {"calls 2-4", 2, 4},
                            {"steady (last 10 calls)", steady_from, calls}};
  std::printf("%s, %zu trades, %d fresh engines of %zu calls each\n", method.c_str(), n, rounds,
              calls);
  std::printf("%-24s %9s %9s %11s %11s %9s %11s\n", "", "min_ms", "median_ms", "faults_min",
              "faults_med", "rss_mib", "reply_bytes");
  Spread warm{}, steady{};
  for (const Window& w : windows) {
    std::vector<double> ms;
    std::vector<std::uint64_t> faults;
    std::uint64_t rss = 0;
    std::size_t reply = 0;
    for (const auto& run : runs) {
      for (std::size_t k = w.first; k <= std::min(w.last, run.size()); ++k) {
        ms.push_back(run[k - 1].ms);
        faults.push_back(run[k - 1].faults);
        rss = std::max(rss, run[k - 1].rss_kib);
        reply = run[k - 1].reply_bytes;
      }
    }
    print_row(w.label, spread_of(ms), spread_of(faults), rss, reply);
    if (w.first == 2) warm = spread_of(ms);
    if (w.first == steady_from) steady = spread_of(ms);
  }
  const bool packs = method == "packs.core";
  const std::string script = packs ? "packs_core_reference.py" : "basic_metrics_reference.py";
  // Either reference checks its figures beside the engine's last reply.
  if (const auto ref = reference(script, dir, n, reply_file)) {
    std::printf("%-24s %9.2f %9.2f   (%s)\n", "numpy reference", ref->min, ref->median,
                script.c_str());
    std::printf("ratio calls 2-4   min %.2f  median %.2f\n", warm.min / ref->min,
                warm.median / ref->median);
    std::printf("ratio steady      min %.2f  median %.2f\n", steady.min / ref->min,
                steady.median / ref->median);
  } else {
    std::printf("numpy reference did not run\n");
  }
  return 0;
}

// The analysis calls of a session over one selection, cycled through. (The trade list is not
// among them: it pages through the database rather than the selection's frame.)
const std::vector<std::pair<const char*, json>>& mixed_methods() {
  static const std::vector<std::pair<const char*, json>> m = {
      {"packs.core", json::object()},
      {"metrics.basic", json::object()},
      {"metrics.drawdown", json::object()},
      {"metrics.distribution", {{"bins", 40}, {"by", "pips"}}},
      {"metrics.sessions", json::object()},
      {"metrics.monthly_returns", json::object()},
      {"packs.risk", json::object()},
      {"packs.daily", json::object()},
      {"packs.strategy", json::object()},
      {"calendar.daily_pnl", json::object()},
  };
  return m;
}

struct MemoryFigures {
  double at_10 = 0, last = 0, peak = 0;  // bytes
};

// The NumPy reference's resident size holding the same columns over as many calls.
std::optional<MemoryFigures> memory_reference(const fs::path& dir, std::size_t n,
                                              std::size_t calls) {
  const fs::path here = KOVRA_BENCH_DIR;
  const std::string cmd = "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 " +
                          (here / "mixed_memory_reference.py").string() + " " +
                          (dir / "reference-input.bin").string() + " " + std::to_string(n) +
                          " 100000 " + std::to_string(calls);
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return std::nullopt;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, p) != nullptr;
  ::pclose(p);
  MemoryFigures m;
  if (!read || std::sscanf(line, "%lf %lf %lf", &m.at_10, &m.last, &m.peak) != 3 || m.at_10 <= 0)
    return std::nullopt;
  return m;
}

int run_mixed(const std::string& analyzer, const fs::path& dir, std::size_t calls) {
  const std::size_t n = trade_count(dir);
  Engine engine(analyzer, dir, 0);
  std::vector<Engine::Call> run;
  for (std::size_t k = 0; k < calls; ++k) {
    const auto& [method, extra] = mixed_methods()[k % mixed_methods().size()];
    json params = selection(dir);
    params.update(extra);
    run.push_back(engine.call(method, params));
    if (run.back().failed) {
      std::cerr << method << " failed: " << run.back().error << "\n";
      return 1;
    }
  }
  std::printf("%zu mixed analysis calls, %zu trades, one engine\n", calls, n);
  std::printf("%-10s %-24s %9s %9s %9s %9s %14s\n", "after call", "method", "rss_mib", "anon_mib",
              "ms", "faults", "bytes_a_trade");
  for (std::size_t k = 1; k <= run.size(); ++k) {
    const double rss = static_cast<double>(run[k - 1].rss_kib) * 1024.0;
    std::printf("%-10zu %-24s %9.1f %9.1f %9.1f %9llu %14.1f\n", k,
                mixed_methods()[(k - 1) % mixed_methods().size()].first, rss / 1048576.0,
                static_cast<double>(run[k - 1].anon_kib) / 1024.0, run[k - 1].ms,
                static_cast<unsigned long long>(run[k - 1].faults), rss / static_cast<double>(n));
  }
  if (run.size() >= 10) {
    const double at10 = static_cast<double>(run[9].rss_kib);
    const double last = static_cast<double>(run.back().rss_kib);
    std::printf("rss after call %zu vs call 10: %+.1f %%\n", run.size(), (last / at10 - 1.0) * 100);
  }
  const auto numpy = memory_reference(dir, n, calls);
  if (!numpy) {
    std::printf("numpy reference did not run\n");
    return 0;
  }
  const double trades = static_cast<double>(n);
  const double ours = static_cast<double>(run.back().rss_kib) * 1024.0 / trades;
  std::printf(
      "numpy reference (mixed_memory_reference.py): %.1f bytes a trade after call 10, "
      "%.1f after call %zu (%+.1f %%), peak %.0f MiB\n",
      numpy->at_10 / trades, numpy->last / trades, calls,
      (numpy->last / numpy->at_10 - 1.0) * 100.0, numpy->peak / 1048576.0);
  std::printf("ratio bytes a trade after call %zu: %.2f\n", calls, ours / (numpy->last / trades));
  return 0;
}

// ---- the method table ----------------------------------------------------------------------

struct TableRow {
  std::string method, kind;  // kind: "linear" or "capped"
  json params;
};

std::vector<TableRow> read_table(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<TableRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos)
      throw std::runtime_error("a table row needs method, class and parameters: " + line);
    rows.push_back(
        {line.substr(0, a), line.substr(a + 1, b - a - 1), json::parse(line.substr(b + 1))});
  }
  return rows;
}

// The value with every text equal to a variable's name replaced by the variable's value.
json substituted(const json& v, const std::vector<std::pair<std::string, json>>& vars) {
  if (v.is_string()) {
    for (const auto& [name, value] : vars)
      if (v.get<std::string>() == name) return value;
    return v;
  }
  if (!v.is_structured()) return v;
  json out = v;
  for (auto& [k, e] : out.items()) e = substituted(e, vars);
  return out;
}

// An optimiser export of 50 periods x 40 stops, with in-sample and trailing profits.
std::string write_optimisation_export(const fs::path& dir) {
  const fs::path p = dir / "bench-optimisation.csv";
  std::ofstream out(p);
  out << "Pass,Result,Profit,Profit Factor,Trades,Equity DD %,Profit IS,Profit OOS,Period,Stop\n";
  int pass = 0;
  for (int period = 5; period < 255; period += 5)
    for (int stop = 10; stop < 410; stop += 10) {
      const double profit = 1000.0 - std::abs(period - 120) * 3.0 - std::abs(stop - 200) * 1.5;
      out << ++pass << "," << 10000 + profit << "," << profit << "," << 1.0 + profit / 5000.0 << ","
          << 100 + period << "," << 5.0 + stop / 100.0 << "," << profit * 0.7 << ","
          << profit * 0.3 - period << "," << period << "," << stop << "\n";
    }
  return p.string();
}

struct Timed {
  const TableRow* row;
  Spread ms, faults;
  std::string error;  // the first failed call's reply, empty when every call answered
};

// Calls 2-4 of four calls of each row in one engine over the workspace `dir`.
std::vector<Timed> time_table(const std::string& analyzer, const fs::path& dir,
                              const std::vector<TableRow>& rows) {
  const std::string account = read_text(dir / "bench-account.txt");
  const std::string opt_file = write_optimisation_export(dir);
  std::vector<std::pair<std::string, json>> vars = {{"$ACCOUNT", account}, {"$OPT_FILE", opt_file}};
  Engine engine(analyzer, dir, 0);
  std::vector<Timed> timed;
  for (const TableRow& row : rows) {
    std::vector<double> warm;
    std::vector<std::uint64_t> faults;
    std::string error;
    for (int k = 0; k < 4 && error.empty(); ++k) {
      if (row.params.dump().find("$OPT_ID") != std::string::npos) {
        const auto loaded = engine.call("robustness.load_optimization", {{"file_path", opt_file}});
        if (loaded.failed) throw std::runtime_error("cannot load the optimiser export");
        const json listed = json::parse(engine.last_reply());
        vars.emplace_back("$OPT_ID", listed["result"]["id"]);
      }
      json params = selection(dir);
      params.update(substituted(row.params, vars));
      const Engine::Call c = engine.call(row.method, params);
      if (c.failed) error = c.error.empty() ? "no reply" : c.error;
      if (k > 0) warm.push_back(c.ms), faults.push_back(c.faults);
      if (!vars.empty() && vars.back().first == "$OPT_ID") vars.pop_back();
    }
    timed.push_back({&row, spread_of(warm), spread_of(faults), error});
  }
  return timed;
}

std::vector<TableRow> table_with_baseline(const fs::path& table) {
  std::vector<TableRow> rows = read_table(table);
  rows.insert(rows.begin(), TableRow{"metrics.basic", "baseline", json::object()});
  return rows;
}

std::string row_label(const TableRow& row) {
  std::string label = row.method;
  if (row.params.contains("experiment")) label += " " + row.params["experiment"].get<std::string>();
  return label.substr(0, 36);
}

double target_of(const TableRow& row) { return row.kind == "capped" ? 50.0 : 5.0; }

int run_table(const std::string& analyzer, const fs::path& dir, const fs::path& table) {
  const std::size_t n = trade_count(dir);
  const std::vector<TableRow> rows = table_with_baseline(table);
  const std::vector<Timed> timed = time_table(analyzer, dir, rows);
  const Spread basic = timed.front().ms;
  std::printf("engine methods beside metrics.basic, %zu trades, one engine, calls 2-4 of 4\n", n);
  std::printf("%-36s %9s %9s %9s %9s %10s %-9s %7s %s\n", "method", "min_ms", "median_ms",
              "ratio_min", "ratio_med", "faults_med", "class", "target", "");
  int over = 0, failed = 0;
  for (const Timed& t : timed) {
    if (!t.error.empty()) {
      ++failed;
      std::printf("%-36s FAILED %s\n", row_label(*t.row).c_str(), t.error.c_str());
      continue;
    }
    // Both ratios; the verdict reads the minima, which a busy machine disturbs least.
    const double ratio_min = t.ms.min / basic.min, ratio = t.ms.median / basic.median;
    const bool baseline = t.row->kind == "baseline";
    const bool above = !baseline && ratio_min > target_of(*t.row);
    over += above;
    std::printf("%-36s %9.2f %9.2f %9.2f %9.2f %10.0f %-9s %7s %s\n", row_label(*t.row).c_str(),
                t.ms.min, t.ms.median, ratio_min, ratio, t.faults.median, t.row->kind.c_str(),
                baseline ? "" : (t.row->kind == "capped" ? "<=50x" : "<=5x"), above ? "OVER" : "");
  }
  std::printf("%d methods above their target, %d failed\n", over, failed);
  return failed == 0 ? 0 : 1;
}

// The table at each workspace's size (smallest first), one engine each: every method's ratio to
// metrics.basic of the same engine at each size, and its growth exponent from the smallest size
// to the largest (t ~ n^k).
int run_growth(const std::string& analyzer, const fs::path& table,
               const std::vector<std::string>& dirs) {
  constexpr double kMaxGrowth = 1.15;
  const std::vector<TableRow> rows = table_with_baseline(table);
  std::vector<std::size_t> sizes;
  std::vector<std::vector<Timed>> runs;
  for (const std::string& dir : dirs) {
    sizes.push_back(trade_count(dir));
    runs.push_back(time_table(analyzer, dir, rows));
  }
  const double span =
      std::log(static_cast<double>(sizes.back()) / static_cast<double>(sizes.front()));
  std::printf("engine methods beside metrics.basic, calls 2-4 of 4 (min ms), one engine a size\n");
  std::printf("%-36s", "method");
  for (std::size_t n : sizes) std::printf(" %9zuk %6s", n / 1000, "ratio");
  std::printf(" %7s %-7s %s\n", "growth", "class", "");
  int over = 0, failed = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::printf("%-36s", row_label(rows[r]).c_str());
    bool any_failed = false, above = false;
    for (std::size_t s = 0; s < runs.size(); ++s) {
      const Timed& t = runs[s][r];
      if (!t.error.empty()) {
        any_failed = true;
        std::printf(" %10s %6s", "FAILED", "");
        continue;
      }
      const double ratio = t.ms.min / runs[s].front().ms.min;
      above = above || (r > 0 && ratio > target_of(rows[r]));
      std::printf(" %10.2f %6.2f", t.ms.min, ratio);
    }
    double growth = NAN;
    if (!any_failed && span > 0)
      growth = std::log(runs.back()[r].ms.min / runs.front()[r].ms.min) / span;
    above = above || (r > 0 && growth > kMaxGrowth);
    std::printf(" %7.2f %-7s %s\n", growth, rows[r].kind.c_str(),
                any_failed ? "FAILED" : (above ? "OVER" : ""));
    over += above;
    failed += any_failed;
  }
  for (std::size_t s = 0; s < runs.size(); ++s)
    for (const Timed& t : runs[s])
      if (!t.error.empty())
        std::printf("failed at %zu: %s: %s\n", sizes[s], t.row->method.c_str(), t.error.c_str());
  std::printf(
      "%d methods above their targets (<=5x linear, <=50x capped, growth <= n^%.2f), %d failed\n",
      over, kMaxGrowth, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  try {
    if (a.size() == 3 && a[0] == "workspace")
      return make_workspace(a[1], std::strtoull(a[2].c_str(), nullptr, 10));
    if (a.size() == 6 && a[0] == "calls")
      return run_calls(a[1], a[2], a[3], std::strtoull(a[4].c_str(), nullptr, 10),
                       std::atoi(a[5].c_str()));
    if (a.size() == 4 && a[0] == "table") return run_table(a[1], a[2], a[3]);
    if (a.size() >= 5 && a[0] == "growth")
      return run_growth(a[1], a[2], std::vector<std::string>(a.begin() + 3, a.end()));
    if (a.size() == 4 && a[0] == "mixed")
      return run_mixed(a[1], a[2], std::strtoull(a[3].c_str(), nullptr, 10));
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::cerr << "usage: kovra_engine_rpc_bench workspace DIR N | calls ANALYZER DIR METHOD CALLS "
               "ROUNDS | mixed ANALYZER DIR CALLS | table ANALYZER DIR TABLE | growth ANALYZER "
               "TABLE DIR DIR...\n";
  return 2;
}
