// Where the engine component, its trust record and their temporary copies live on disk.
#include "component_update/component_paths.hpp"

#include "backend_support/text_util.hpp"
#include "backend_support/uuid.hpp"
#include "platform/known_folders.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;

// Builds the on-disk paths from the per-user data folder, or from an executable path the caller
// passes in. The two record paths are siblings of the executable, so beside_exe starts from
// component_exe_path and hands on its error when there is no data folder. The pending, temporary
// and backup names append a suffix to the given path, which keeps them in the executable's own
// directory.
std::optional<fs::path> local_data_dir() { return platform::local_app_data(); }

Result<fs::path> component_exe_path() {
  auto base = local_data_dir();
  if (!base) return internal_error("无法定位 LocalAppData 目录");
  return *base / "Kovra" / "sidecar" / std::string(kComponentExeName);
}

namespace {
Result<fs::path> beside_exe(const char* name) {
  auto exe = component_exe_path();
  if (!exe) return exe;
  if (!exe->has_parent_path()) return internal_error("无法定位 sidecar 目录");
  return exe->parent_path() / name;
}
}  // namespace

Result<fs::path> trust_record_path() { return beside_exe("verified-sidecar.json"); }
Result<fs::path> pending_trust_record_path() { return beside_exe("pending-sidecar.json"); }

// For an executable "a" and version " 1.2/β " the result is "a.1.2__.pending": the slash and the
// two-byte letter give one "_" apiece.
fs::path pending_component_path(const fs::path& exe, std::string_view version) {
  std::string v;
  for (char c : trim_ws(version)) {
    const auto u = static_cast<unsigned char>(c);
    if ((u & 0xc0) == 0x80) continue;  // one "_" per character, not per byte
    v.push_back(is_token_text(std::string_view(&c, 1)) ? c : '_');
  }
  if (v.empty()) v = "next";
  fs::path out = exe;
  out += "." + v + ".pending";
  return out;
}

// The random UUID keeps two copies with the same label from sharing a name.
fs::path component_temp_path(const fs::path& exe, std::string_view label) {
  fs::path out = exe;
  out += "." + std::string(label) + "-" + random_uuid_v4() + ".tmp";
  return out;
}

fs::path component_backup_path(const fs::path& exe) {
  fs::path out = exe;
  out += ".old-" + random_uuid_v4() + ".tmp";
  return out;
}

bool same_path(const fs::path& a, const fs::path& b) { return a.compare(b) == 0; }

}  // namespace kovra::sidecar
