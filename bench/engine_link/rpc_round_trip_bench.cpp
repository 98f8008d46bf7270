// Round trips of one request through the engine manager to a running engine and back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "crypto/sha256.hpp"
#include "engine_link/engine_settings.hpp"
#include "engine_link/sidecar_manager.hpp"
#include "fake_https_server.hpp"

namespace {

using namespace kovra;
using nlohmann::json;

// Times requests against one engine process that all payload sizes share. The constructor copies
// the engine binary into a temporary directory, registers that directory with the copy's SHA-256,
// and starts it; the destructor stops it before the members, temporary directories included, are
// destroyed.
struct RunningEngine {
  testing::TempDir data, app_dir;
  std::shared_ptr<sidecar::SidecarManager> manager = std::make_shared<sidecar::SidecarManager>();
  bool ok = false;

  RunningEngine() {
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const auto shipped = app_dir.path() / "kovra-analyzer";
    std::filesystem::copy_file(FAKE_ENGINE_PATH, shipped);
    std::filesystem::permissions(shipped, std::filesystem::perms::owner_all);
    sidecar::set_engine_settings(
        {app_dir.path(), crypto::sha256_hex(testing::read_file(shipped)), data.path()});
    // The lifecycle mutex is held across the start and released when the constructor returns.
    std::lock_guard lock(manager->lifecycle_mu);
    ok = sidecar::start_sidecar(manager, [](std::string_view, const json&) {}).has_value();
  }
  ~RunningEngine() { sidecar::stop_sidecar(*manager); }
};

RunningEngine& engine() {
  // Built on the first call and kept until exit, so startup falls outside the timed loop and a
  // failed start makes each size skip.
  static RunningEngine e;
  return e;
}

void BM_RequestRoundTrip(benchmark::State& state) {
  auto& e = engine();
  if (!e.ok) {
    state.SkipWithError("engine did not start");
    return;
  }
  json params = {{"account_id", "a"}, {"seed", 42}, {"values", json::array()}};
  // Filled before timing starts: 0 leaves the array empty, 1000 gives 0.0, 0.5 up to 499.5.
  for (int i = 0; i < state.range(0); ++i) params["values"].push_back(i * 0.5);
  for (auto _ : state) {
    auto r = sidecar::send_rpc_request(*e.manager, "metrics.basic", params,
                                       std::chrono::milliseconds(5000));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_RequestRoundTrip)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
