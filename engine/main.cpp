// kovra-analyzer: the analysis engine, spoken to by JSON-RPC lines on stdin/stdout.
#include <algorithm>
#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "methods/all_methods.hpp"
#include "methods/bench_table.hpp"
#include "rpc/server.hpp"
#include "store/store.hpp"

namespace {

std::filesystem::path workspace_dir() {
  if (const char* dir = std::getenv("KOVRA_WORKSPACE_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return std::filesystem::path(data) / "Kovra" / "workspace";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "Kovra" / "workspace";
  }
  return std::filesystem::current_path();
}

#if defined(__GLIBC__)
// Called when no request is in flight. The heaps keep the memory warm calls work in, but calls of
// different sizes on different threads leave freed memory scattered through them that later calls
// do not fit into, and the engine's size then climbs in steps over a session. Free memory beyond
// 64 MiB and beyond a quarter of the memory in use goes back to the system: the work buffers of a
// selection of a few hundred thousand trades stay, a million trades' are faulted in again. (Over
// 100 mixed calls on a million trades the size then stays within 1 % of its size after 10 calls,
// where it grew by a fifth; giving back after every call costs the small calls faults for nothing.)
void give_back_free_heap() {
  constexpr std::size_t kKeptFree = std::size_t{64} << 20;
  const struct mallinfo2 heap = mallinfo2();
  if (heap.fordblks > std::max(kKeptFree, heap.uordblks / 4)) malloc_trim(0);
}

// A fault costs tens of microseconds on a busy machine, and the work buffers of a call over a
// million trades are tens of megabytes: given back between calls (give_back_free_heap) and faulted
// in again 4 KiB at a time, they cost a warm call most of its time. On huge pages they fault in
// 2 MiB at a time. glibc puts its heap on them only when told so before the program starts, so
// the engine starts itself once more with that setting added to the ones it was given.
constexpr const char* kHugeHeapTunable = "glibc.malloc.hugetlb=1";
void restart_with_huge_heap(char** argv) {
  const char* given = std::getenv("GLIBC_TUNABLES");
  const std::string tunables = given == nullptr ? "" : given;
  if (tunables.find("glibc.malloc.hugetlb") != std::string::npos) return;
  const std::string wanted =
      tunables.empty() ? kHugeHeapTunable : tunables + ":" + kHugeHeapTunable;
  if (setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Without exec the engine runs on as it is, only slower on large selections.
  if (given == nullptr)
    unsetenv("GLIBC_TUNABLES");
  else
    setenv("GLIBC_TUNABLES", given, 1);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // The bench's table of this engine's methods, for the benches and the fixture recorder.
  if (argc == 2 && std::string_view(argv[1]) == "--bench-table") {
    std::cout << kovra::engine::methods::bench_table(kovra::engine::methods::build_method_table());
    return 0;
  }
#if defined(__GLIBC__)
  restart_with_huge_heap(argv);
  // Every thread that allocates would otherwise get a heap of its own, each keeping the peak of
  // the work it last did: the engine's size then climbs call after call as requests land on
  // other threads. One heap shared by all keeps every call on the memory the calls before it
  // used; with two, a request landing on the other one faults a selection's work buffers in
  // afresh. glibc's own MALLOC_ARENA_MAX, when set, decides instead.
  if (std::getenv("MALLOC_ARENA_MAX") == nullptr) mallopt(M_ARENA_MAX, 1);
  // Columns of a large selection are megabytes each. Left to itself, glibc maps each one afresh
  // until it has seen one that large freed, and hands the top of a heap back to the system once a
  // few megabytes lie free there; either way the next call faults the same memory in again.
  // Work buffers up to 32 MiB (the most glibc allows here) come from the heaps, and their memory
  // stays there for the next call; a selection just read gives its reading memory back itself.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  std::ios::sync_with_stdio(false);
  // Replies are flushed by the server alone, under its write lock: neither reading requests
  // nor writing diagnostics may flush standard output behind its back.
  std::cin.tie(nullptr);
  std::cerr.tie(nullptr);
  // A closed reply pipe means the back end is gone; the write error ends the loop instead.
  std::signal(SIGPIPE, SIG_IGN);
  using namespace kovra::engine;

  const char* token_env = std::getenv("KOVRA_RPC_TOKEN");
  rpc::ServerOptions options;
  options.token = token_env != nullptr ? token_env : "";
  if (options.token.empty()) {
    std::cerr << "[kovra-analyzer] KOVRA_RPC_TOKEN not set: requests are not authenticated\n";
  }
  const unsigned cores = std::thread::hardware_concurrency();
  options.worker_threads = cores < 2 ? 2 : (cores > 4 ? 4 : cores);
#if defined(__GLIBC__)
  options.on_idle = give_back_free_heap;
#endif

  methods::MethodContext context;
  context.workspace = workspace_dir();
  std::error_code ec;
  std::filesystem::create_directories(context.workspace, ec);
  if (ec) {
    std::cerr << "[kovra-analyzer] cannot create workspace folder: " << ec.message() << "\n";
  }

  auto store = store::Store::open(context.workspace);
  if (store) {
    context.store = store->get();
  } else {
    // Stay up so the back end can still ping and read the error from every data method.
    std::cerr << "[kovra-analyzer] workspace database unavailable: " << store.error().message
              << "\n";
  }

  const methods::MethodTable table = methods::build_method_table();
  rpc::Server server(table, context, std::cout, std::cerr, options);
  server.notify("system.ready", nlohmann::json::object());
  server.run(std::cin);
  return 0;
}
