// Our stand-in for the Windows known folders on Linux: per-user data and runtime folders.
#include "platform/known_folders.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kovra::platform {
namespace fs = std::filesystem;

namespace {

// An unset, empty or relative value all give nothing, since the first character must be '/':
// "data/x" counts as unset, and the caller goes on to its next fallback.
std::optional<fs::path> absolute_env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v != '/') return std::nullopt;
  return fs::path(v);
}

}  // namespace

std::optional<fs::path> local_app_data() {
  if (auto x = absolute_env("XDG_DATA_HOME")) return x;
  if (auto h = absolute_env("HOME")) return *h / ".local" / "share";
  return std::nullopt;
}

std::optional<fs::path> kovra_data_dir() {
  auto base = local_app_data();
  if (!base) return std::nullopt;
  return *base / "Kovra";
}

// Only names the folder and creates nothing. The user id in the fallback keeps users apart in the
// shared /tmp: uid 1000 gets /tmp/kovra-1000.
fs::path runtime_dir() {
  if (auto r = absolute_env("XDG_RUNTIME_DIR")) return *r;
  return fs::path("/tmp") / ("kovra-" + std::to_string(::getuid()));
}

}  // namespace kovra::platform
