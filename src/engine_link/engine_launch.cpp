// Finding, verifying and starting the engine executable, and what a launch hands to the manager.
#include "engine_link/engine_launch.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "backend_support/log.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/component_paths.hpp"
#include "component_update/trust_record.hpp"
#include "crypto/sha256.hpp"
#include "engine_link/engine_settings.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;

namespace {

// The system variables an engine may see (the Linux counterparts of the Windows list).
constexpr const char* kSystemVariables[] = {
    "HOME",           "LANG", "LC_ALL", "LC_CTYPE",       "LC_MESSAGES",     "LOGNAME",
    "TMPDIR",         "TZ",   "USER",   "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
    "XDG_RUNTIME_DIR"};

// Tried in this order below the application folder: the plain name wins over the one with the
// target triple, and a file directly in the folder wins over one in bin/.
constexpr const char* kBundledNames[] = {
    "kovra-analyzer", "kovra-analyzer-x86_64-unknown-linux-gnu", "bin/kovra-analyzer",
    "bin/kovra-analyzer-x86_64-unknown-linux-gnu"};

// lstat does not follow symbolic links, so even a dangling link counts as present. Whether the
// path is a regular file is settled later by open_verified_executable, which yields no executable
// for a link.
bool metadata_readable(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

void warn_override(const char* where) {
  if (std::getenv("KOVRA_SIDECAR_CMD") != nullptr)
    log_target(kLogTransport)
        ->warn("[KOVRA] ignoring {}; sidecar command override is dev-only", "KOVRA_SIDECAR_CMD");
  (void)where;
}

// Runs on its own thread and owns the read end of the pipe. Reading the engine's error output
// continuously keeps a full pipe from blocking the engine; the thread ends when the output ends or
// a read fails.
void stderr_logger(UniqueFd fd) {
  EngineOutput err(std::move(fd));
  auto log = log_target(kLogStderr);
  while (true) {
    auto r = err.read_line();
    if (r.kind != EngineOutput::Kind::Line) return;
    if (!r.line.empty()) log->warn("{}", r.line);
  }
}

}  // namespace

nlohmann::ordered_json to_json(const ComponentStatus& s) {
  nlohmann::ordered_json j;
  j["installed"] = s.installed;
  j["source"] = s.source;
  j["path"] = s.path;
  j["sizeBytes"] = s.size_bytes;
  // An absent message is written as JSON null, so the member is present in either case.
  j["message"] = s.message ? nlohmann::ordered_json(*s.message) : nlohmann::ordered_json(nullptr);
  return j;
}

std::optional<fs::path> find_bundled_sidecar() {
  auto dir = engine_settings().app_dir;
  if (!dir) return std::nullopt;
  for (const char* name : kBundledNames) {
    fs::path p = *dir / name;
    if (metadata_readable(p)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> usable_bundled_digest() {
  const auto settings = engine_settings();
  auto d = trim_ws(settings.bundled_digest);
  // An empty or malformed setting gives no digest, and verify_bundled_sidecar then refuses the
  // bundled copy instead of accepting it unchecked.
  if (!crypto::is_sha256_hex(d)) return std::nullopt;
  return std::string(d);
}

// Has three outcomes: an error when the file cannot be read, an empty optional when there is no
// usable digest, no regular file or a different digest, and the opened executable on a match.
// Callers must test both layers.
Result<std::optional<VerifiedExecutable>> verify_bundled_sidecar(const fs::path& path) {
  auto digest = usable_bundled_digest();
  if (!digest) return std::optional<VerifiedExecutable>();
  auto exe = open_verified_executable(path);
  if (!exe || !exe->has_value()) return exe;
  if (!crypto::equals_ignore_ascii_case((*exe)->sha256, *digest))
    return std::optional<VerifiedExecutable>();
  return exe;
}

// Accepts only the installed component's own path, and only when the trust record and the file
// agree. A missing record or a mismatch gives an empty optional; a record that cannot be read or
// does not validate gives an error.
Result<std::optional<VerifiedExecutable>> verify_external_sidecar(const fs::path& path) {
  auto installed = component_exe_path();
  if (!installed) return installed.error();
  if (!same_path(path, *installed)) return std::optional<VerifiedExecutable>();
  if (!metadata_readable(path)) return std::optional<VerifiedExecutable>();
  auto record = read_trust_record();
  if (!record) return record.error();
  if (!record->has_value()) return std::optional<VerifiedExecutable>();
  const auto& r = **record;
  if (!same_path(fs::path(r.path), path)) return std::optional<VerifiedExecutable>();
  // The digest comparison below shows only that the file matches the record, so the record has to
  // pass the manifest check in its own right first.
  if (auto v = validate_component_manifest(manifest_from_trust_record(r), true); !v)
    return v.error();
  auto exe = open_verified_executable(path);
  if (!exe || !exe->has_value()) return exe;
  const auto& e = **exe;
  // Size and modification time must match as well as the digest. A file rewritten with identical
  // bytes but a time one second later is therefore refused.
  if (e.size != r.size_bytes || e.modified_unix != r.modified_unix ||
      !crypto::equals_ignore_ascii_case(e.sha256, r.sha256))
    return std::optional<VerifiedExecutable>();
  return exe;
}

std::optional<fs::path> sidecar_workspace_dir() {
  if (auto w = engine_settings().workspace_dir) return w;
  auto base = local_data_dir();
  if (!base) return std::nullopt;
  return *base / "Kovra" / "workspace";
}

// Builds the child's environment from the list instead of copying this process's own, so a
// variable such as KOVRA_RUST_ENGINE does not reach the engine. Unset names are skipped; a name
// set to an empty value is passed on empty.
std::vector<std::pair<std::string, std::string>> sidecar_child_env() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* name : kSystemVariables)
    if (const char* v = std::getenv(name)) out.emplace_back(name, v);
  return out;
}

std::vector<std::pair<std::string, std::string>> sidecar_environment(const std::string& token) {
  auto env = sidecar_child_env();
  if (auto w = sidecar_workspace_dir()) env.emplace_back("KOVRA_WORKSPACE_DIR", w->string());
  env.emplace_back("KOVRA_SHELL_MANAGED_SIDECAR", "1");
  env.emplace_back("KOVRA_RPC_TOKEN", token);
  return env;
}

// Works in two passes: the first picks a program, the second verifies that pick and opens what
// will run. An installed component that passes its check is preferred; one that is absent or fails
// gives way to the bundled copy.
Result<LaunchResult> spawn_sidecar_process(const std::string& token) {
  warn_override("spawn");
  std::optional<fs::path> program;
  auto installed = component_exe_path();
  if (installed && metadata_readable(*installed)) {
    auto check = verify_external_sidecar(*component_exe_path());
    if (check && check->has_value()) {
      program = *installed;
    } else if (!check) {
      log_target(kLogTransport)
          ->warn("[KOVRA] external sidecar trust check failed: {}", debug_text(check.error()));
    }
  }
  if (!program) {
    program = find_bundled_sidecar();
    if (!program) return internal_error("未找到已安装或已打包的官方分析引擎");
  }

  // Checked again, and the checked bytes are what runs.
  auto exe_path = component_exe_path();
  if (!exe_path) return exe_path.error();
  std::optional<VerifiedExecutable> held;
  // The path decides which check applies. Unlike in the first pass, a failure here ends the launch
  // and does not fall back to the bundled copy.
  if (same_path(*program, *exe_path)) {
    auto v = verify_external_sidecar(*program);
    if (!v) return v.error();
    if (!v->has_value()) return internal_error("外置 sidecar 在启动前完整性校验失败，已拒绝执行");
    held = std::move(**v);
  } else if (auto b = find_bundled_sidecar(); b && same_path(*b, *program)) {
    auto v = verify_bundled_sidecar(*program);
    if (!v) return v.error();
    if (!v->has_value()) return internal_error("内置 sidecar 在启动前完整性校验失败，已拒绝执行");
    held = std::move(**v);
  } else {
    // The files changed since the choice; an unverified program is never run.
    return internal_error("未找到已安装或已打包的官方分析引擎");
  }

  log_target(kLogTransport)->info("[KOVRA] sidecar cmd: {} {}", program->string(), "[]");
  // The descriptor in held is what gets executed; the path serves only as argv[0] and in error
  // texts. The token travels in the environment, so it is not on the command line.
  auto spawned = spawn_engine(*held, program->string(), sidecar_environment(token));
  if (!spawned) return spawned.error();
  // Returning early destroys the spawned record, whose EngineChild kills and reaps the process, so
  // no engine is left running without an owner.
  if (!spawned->stdin_w) return internal_error("sidecar stdin 缺失");
  if (!spawned->stdout_r) return internal_error("sidecar stdout 缺失");
  if (spawned->stderr_r) std::thread(stderr_logger, std::move(spawned->stderr_r)).detach();
  return LaunchResult{EngineOutput(std::move(spawned->stdout_r)),
                      EngineWriter(std::move(spawned->stdin_w)), std::move(*spawned->child)};
}

Result<LaunchResult> launch_sidecar(const std::string& token) {
  warn_override("launch");
  if (auto installed = component_exe_path(); installed && metadata_readable(*installed))
    return spawn_sidecar_process(token);
  auto bundled = find_bundled_sidecar();
  if (!bundled) return spawn_sidecar_process(token);
  auto verified = verify_bundled_sidecar(*bundled);
  // Only an error stops the launch here. An empty result goes on to spawn_sidecar_process, which
  // verifies the bundled copy again and refuses it.
  if (!verified) return verified.error();
  // No desktop-shell launcher exists here: a verified shipped copy is spawned directly too.
  return spawn_sidecar_process(token);
}

// Reports presence and size only; no digest or trust record is consulted. A component file that
// exists is reported as external even if a launch would reject it and turn to the bundled copy.
Result<ComponentStatus> sidecar_component_status() {
  auto exe = component_exe_path();
  if (!exe) return exe.error();
  ComponentStatus s;
  if (metadata_readable(*exe)) {
    s.source = "external";
    s.path = exe->string();
  } else if (auto b = find_bundled_sidecar()) {
    s.source = "bundled";
    s.path = b->string();
  } else {
    // The path given for a missing component is where the installed one is expected.
    return ComponentStatus{false, "missing", exe->string(), 0,
                           "分析器组件未安装，联网后将自动下载"};
  }
  struct stat st {};
  // A folder counts as length 0, as it does on the platform this rule was made for.
  s.size_bytes = ::stat(s.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                     ? static_cast<std::uint64_t>(st.st_size)
                     : 0;
  // An empty file therefore reads as not installed, although source and path still tell where it
  // was found.
  s.installed = s.size_bytes > 0;
  return s;
}

}  // namespace kovra::sidecar
