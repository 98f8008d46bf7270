// What the installation is, for support: the application information record, and the
// diagnostics archive that carries it with the environment record and the brand settings.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <kovra/files.hpp>

#include "app/app_state.hpp"
#include "backend_support/file_util.hpp"
#include "backend_support/uuid.hpp"
#include "commands/command_bodies.hpp"
#include "commands/system.hpp"
#include "component_update/component_paths.hpp"
#include "engine_link/engine_call.hpp"
#include "platform/file_replace.hpp"
#include "platform/zip_writer.hpp"

namespace kovra::commands {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// The brand settings are a few names and two small images; a larger file is not ours to copy.
constexpr std::uint64_t kBrandFileLimit = std::uint64_t{4} << 20;

constexpr std::string_view kReadme =
    "Kovra diagnostics bundle. Contains app info, environment info, and workspace brand config "
    "when present.\n";

// The build's own platform, processor and operating-system family.
#if defined(__linux__)
constexpr std::string_view kPlatform = "linux";
#else
constexpr std::string_view kPlatform = "unknown";
#endif
#if defined(__x86_64__)
constexpr std::string_view kArch = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view kArch = "aarch64";
#else
constexpr std::string_view kArch = "unknown";
#endif
#if defined(__unix__)
constexpr std::string_view kFamily = "unix";
#else
constexpr std::string_view kFamily = "unknown";
#endif

// A state without an engine handle reads as NotStarted, which spares callers the null test.
sidecar::SidecarStatus engine_status(const AppState& state) {
  return state.sidecar ? sidecar::read_sidecar_state(*state.sidecar)
                       : sidecar::SidecarStatus::NotStarted;
}

// The engine's version text; asked only of a ready engine, any failure leaves it unknown.
std::optional<std::string> sidecar_version(const AppState& state) {
  // Keeps the record from calling an engine that is still starting, stopped or crashed.
  if (engine_status(state) != sidecar::SidecarStatus::Ready) return std::nullopt;
  auto r = sidecar::call_engine(state, "system.version", nullptr);
  if (!r || !r->is_object()) return std::nullopt;
  auto it = r->find("version");
  if (it == r->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::string database_path(const AppState& state) {
  // The data directory wins when one is set; otherwise the database is placed in the workspace.
  // The path is only put together, not checked for existence.
  const fs::path dir = state.data_dir() ? state.data_dir()->path : state.workspace_dir();
  return (dir / "meta.sqlite").string();
}

Result<std::string> pretty(const ordered_json& v) {
  // dump throws on text that is not valid UTF-8, which a Linux path may contain; the exception
  // becomes an ordinary error here.
  try {
    return v.dump(2);
  } catch (const ordered_json::exception& e) {
    return AppError::json(e.what());
  }
}

// The brand settings file's bytes when it exists directly in the workspace as a regular file. A
// link is not followed: the archive goes to support, and must not carry what a link points at.
Result<std::optional<std::string>> read_brand_file(const fs::path& path) {
  std::string bytes;
  if (auto ec = sidecar::read_small_file(path, kBrandFileLimit, bytes)) {
    // A missing file, a link or something other than a regular file means "no brand entry" and the
    // export continues. Other read errors end the export.
    if (*ec == std::errc::no_such_file_or_directory ||
        *ec == std::errc::too_many_symbolic_link_levels || files::names_no_regular_file(*ec))
      return std::optional<std::string>();
    return AppError::io_error(*ec);
  }
  return std::optional<std::string>(std::move(bytes));
}

Result<void> add_entry(platform::ZipWriter& zip, std::string_view name, std::string bytes,
                       std::string_view failure) {
  // `failure` is the start of the message; the zip writer's own text is appended to it.
  if (auto r = zip.add(name, std::move(bytes)); !r)
    return AppError::internal(std::string(failure) + r.error().text);
  return {};
}

// The archive's entries, written into `tmp`.
Result<void> write_archive(const fs::path& tmp, const ordered_json& info,
                           const fs::path& workspace) {
  // Entries are added one after another, and the first failure ends the function with the file
  // left as it is; the caller removes it.
  auto zip = platform::ZipWriter::create(tmp);
  if (!zip) return AppError::io_error(std::make_error_code(std::errc::io_error), zip.error().text);

  KOVRA_TRY(std::string info_text, pretty(info));
  KOVRA_TRY_VOID(add_entry(*zip, "app_info.json", std::move(info_text), "创建诊断文件失败: "));

  KOVRA_TRY(std::string env_text,
            pretty(environment_record(info, std::chrono::system_clock::now())));
  KOVRA_TRY_VOID(add_entry(*zip, "environment.json", std::move(env_text), "写入诊断信息失败: "));

  KOVRA_TRY(auto brand, read_brand_file(workspace / "brand.json"));
  // An empty optional skips the entry, so the archive holds three entries instead of four.
  if (brand) KOVRA_TRY_VOID(add_entry(*zip, "brand.json", std::move(*brand), "写入品牌配置失败: "));

  KOVRA_TRY_VOID(add_entry(*zip, "readme.txt", std::string(kReadme), "写入诊断说明失败: "));

  // A zip archive keeps its directory at the end, so this must follow the last entry; without it
  // the file is not a complete archive.
  if (auto r = zip->finish(); !r) return AppError::internal("完成诊断 zip 失败: " + r.error().text);
  return {};
}

}  // namespace

// The members keep the order in which they are assigned here, so moving a line changes the
// record's layout.
ordered_json build_app_info(const AppState& state) {
  ordered_json info;
  info["version"] = std::string(sidecar::kAppVersion);
  info["sidecar_status"] = std::string(sidecar_status_name(engine_status(state)));
  // Reads the engine's state again after the line above. The record can therefore show "Ready"
  // with a null version, for instance when the call fails.
  const auto version = sidecar_version(state);
  // An unknown version is written as null, so the key is present either way.
  info["sidecar_version"] = version ? ordered_json(*version) : ordered_json();
  info["workspace_dir"] = state.workspace_dir().string();
  info["db_path"] = database_path(state);
  info["platform"] = std::string(kPlatform);
  info["arch"] = std::string(kArch);
  return info;
}

std::string_view sidecar_status_name(sidecar::SidecarStatus s) {
  // There is no default case, so a compiler can warn when a new state lacks a name; a value
  // outside the enumeration gets the text after the switch.
  switch (s) {
    case sidecar::SidecarStatus::NotStarted:
      return "NotStarted";
    case sidecar::SidecarStatus::Starting:
      return "Starting";
    case sidecar::SidecarStatus::Ready:
      return "Ready";
    case sidecar::SidecarStatus::Crashed:
      return "Crashed";
    case sidecar::SidecarStatus::Stopped:
      return "Stopped";
  }
  return "NotStarted";
}

std::string rfc3339_utc(std::chrono::system_clock::time_point when) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
  // Rounds down rather than towards zero, so the remainder is not negative for times before 1970:
  // -0.5 s gives -1 s and 500,000,000 ns.
  auto secs = std::chrono::floor<std::chrono::seconds>(ns);
  // Lies between 0 and 999,999,999, which fits 32 bits.
  auto frac = static_cast<std::uint32_t>((ns - secs).count());
  const std::time_t t = static_cast<std::time_t>(secs.count());
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char head[32];
  std::strftime(head, sizeof head, "%Y-%m-%dT%H:%M:%S", &tm);
  std::string out = head;
  // Picks the shortest of three widths that loses nothing: 500,000,000 ns gives ".500",
  // 123,456,000 gives ".123456" and 123,456,789 gives ".123456789". A whole second gets no
  // fraction.
  if (frac != 0) {
    char digits[16];
    if (frac % 1000000 == 0)
      std::snprintf(digits, sizeof digits, ".%03u", frac / 1000000);
    else if (frac % 1000 == 0)
      std::snprintf(digits, sizeof digits, ".%06u", frac / 1000);
    else
      std::snprintf(digits, sizeof digits, ".%09u", frac);
    out += digits;
  }
  return out + "+00:00";
}

// Exact to the second, so two exports within one second share a stamp; the stamp alone does not
// make a name unique.
std::string diagnostics_stamp(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y%m%d_%H%M%S", &tm);
  return out;
}

// Takes both paths from the information record, so the two archive entries agree. A path missing
// there becomes an empty text.
json environment_record(const ordered_json& info, std::chrono::system_clock::time_point when) {
  return json{{"arch", std::string(kArch)},
              {"db_path", info.value("db_path", std::string())},
              {"family", std::string(kFamily)},
              {"generated_at", rfc3339_utc(when)},
              {"os", std::string(kPlatform)},
              {"workspace_dir", info.value("workspace_dir", std::string())}};
}

Result<CommandValue> kovra_app_info(const CommandContext& ctx) {
  return CommandValue(build_app_info(*ctx.state));
}

// Collects the record, writes the archive to a temporary file in the diagnostics directory, then
// moves it to its final name and answers with that path. Both failure branches remove the
// temporary file.
Result<CommandValue> kovra_export_diagnostics(const CommandContext& ctx) {
  const ordered_json info = build_app_info(*ctx.state);
  const fs::path dir = ctx.state->workspace_dir() / "diagnostics";
  std::error_code ec;
  // An existing directory is not an error, so later exports pass here as well.
  fs::create_directories(dir, ec);
  if (ec) return AppError::io_error(ec);
  const std::string stem =
      "kovra_diagnostics_" + diagnostics_stamp(std::chrono::system_clock::now());
  // Written under a name of its own and moved into place whole under a name no file has: a
  // failed export leaves no half-written archive, and one export never replaces another's file.
  const fs::path tmp = dir / (stem + "." + sidecar::random_uuid_v4() + ".tmp");
  // The temporary file lies in the destination directory, so the move that follows stays within
  // one file system.
  auto written = write_archive(tmp, info, ctx.state->workspace_dir());
  if (!written) {
    // The result of the removal is ignored, so the caller gets the error that stopped the export.
    fs::remove(tmp, ec);
    return std::move(written).take_error();
  }
  auto placed = platform::move_into_new_place(tmp, dir, stem, ".zip");
  if (!placed) {
    fs::remove(tmp, ec);
    return std::move(placed).take_error();
  }
  // The path comes from the move, not from the stem, since the final name may differ when the stem
  // is already taken.
  return CommandValue(placed->string());
}

}  // namespace kovra::commands
