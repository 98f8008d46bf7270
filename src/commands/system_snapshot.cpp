// The dashboard snapshot: the last dashboard the page showed, kept in one small JSON file of the
// workspace so the next start can show it before the engine is ready.
#include <fcntl.h>

#include <chrono>
#include <mutex>

#include "app/app_state.hpp"
#include "app/arg_decode.hpp"
#include "app/startup_log.hpp"
#include "backend_support/file_util.hpp"
#include "commands/command_bodies.hpp"
#include "commands/system.hpp"
#include "kovra/json_depth.hpp"
#include "kovra/text.hpp"
#include "platform/file_replace.hpp"

namespace kovra::commands {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// Stores, returns and deletes one JSON record in the workspace. The write command builds the
// record from its payload, serialises it and moves it into place through a temporary file. The
// read command loads the text, checks encoding, nesting and fields, then the schema version, and
// hands back the record. The clear command reuses the same load and parse steps to compare scopes
// before it deletes. Write failures go back to the caller as errors, while the read command logs
// its failures and answers with an empty value. Writes and clears share a mutex that reads do not
// take.
constexpr FieldSpec kSnapshotFields[] = {
    {"schema_version", ArgType::UInt32, true},
    {"stored_at", ArgType::UInt64, true},
    {"scope_key", ArgType::Text, true},
    {"scope_kind", ArgType::Text, true},
    {"scope_id", ArgType::Text, true},
    {"scope_label", ArgType::Text, false},
    {"data", ArgType::Json, true},
};
// Used for reading only: the write command sets its keys by hand, so a key added to the field
// table has to be added there as well.
constexpr RecordSpec kSnapshotRecord{"LastDashboardSnapshot", kSnapshotFields};

// Writes and clears of the one file go one at a time: they share its temporary file, and two
// writers filling it at once would leave a mixture of both in place.
std::mutex& snapshot_file_mu() {
  // Built on the first call, which the language makes thread-safe.
  static std::mutex mu;
  return mu;
}

// Returns an owned copy, because the clear command passes a temporary string and a view into it
// would dangle.
std::string trimmed(std::string_view text) {
  return std::string(compute::trim_unicode_whitespace(text));
}

std::uint64_t now_unix_millis() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // A clock set before 1970 gives a negative count, which would turn into a huge number when made
  // unsigned.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// The file's text, bounded, and well-formed UTF-8; else the reason as an I/O error's text.
std::optional<std::string> read_snapshot_text(const fs::path& path, std::string& text) {
  // A value in the result means failure, here and in this function's own return, so callers treat
  // a filled optional as the error case.
  if (auto ec = sidecar::read_small_file(path, kSnapshotLimitBytes, text)) return ec->message();
  if (!compute::is_valid_utf8(text)) return std::string("stream did not contain valid UTF-8");
  return std::nullopt;
}

struct ParseFailure {
  std::string text;
};

// The record in the file's key order, or the reader's error text.
Expected<ordered_json, ParseFailure> parse_snapshot(const std::string& text) {
  auto parsed = compute::parse_bounded_json(text, nullptr, kMaxBodyDepth);
  // Excessive depth gets a message that names the limit; other parser errors keep their own text.
  if (!parsed && parsed.error().too_deep)
    return ParseFailure{"the snapshot nests deeper than " + std::to_string(kMaxBodyDepth) +
                        " levels"};
  if (!parsed) return ParseFailure{parsed.error().message};
  auto decoded = decode_value(*parsed, ArgType::Record, &kSnapshotRecord);
  if (auto* err = std::get_if<std::string>(&decoded)) return ParseFailure{*err};
  json& rec = std::get<json>(decoded);
  ordered_json out;
  // Plain json sorts its keys by name, so the record is rebuilt in table order. A key the file
  // lacks becomes null: without scope_label the result still has that key, and later lookups by
  // table key find an entry.
  for (const auto& f : kSnapshotFields) {
    auto it = rec.find(std::string(f.key));
    out[std::string(f.key)] = it == rec.end() ? ordered_json() : ordered_json(std::move(*it));
  }
  return out;
}

// Uses the steady clock, so a change of system time cannot distort the figure. Fractions are cut:
// 12.9 ms gives "12ms".
std::string millis_since(std::chrono::steady_clock::time_point start) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  return std::to_string(ms) + "ms";
}

// Replaces the snapshot file with `text` through the temporary file beside it.
Result<void> replace_snapshot_file(const fs::path& path, std::string_view text) {
  fs::path tmp = path;
  // Turns last-dashboard.json into last-dashboard.json.tmp in the same directory.
  tmp.replace_extension(".json.tmp");
  // No link is followed: the file is created or truncated in place.
  sidecar::UniqueFd fd(
      ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd) return AppError::io_error(sidecar::last_error());
  // A failed write returns before the move, so the previous snapshot stays as it was.
  if (auto ec = sidecar::write_all(fd.get(), text)) return AppError::io_error(*ec);
  fd.reset();
  return platform::move_into_place(tmp, path);
}

}  // namespace

fs::path dashboard_snapshot_path(const fs::path& workspace) {
  return workspace / "cache" / "last-dashboard.json";
}

Result<CommandValue> kovra_write_last_dashboard_snapshot(const CommandContext& ctx) {
  const json& payload = ctx.args.json(0);
  const std::string scope_key = payload.value("scope_key", std::string());
  const std::string scope_id = payload.value("scope_id", std::string());
  // A blank key or id counts as nothing to store and reports success without touching the disk.
  // Trimming serves this test only; the text is stored as received.
  if (trimmed(scope_key).empty() || trimmed(scope_id).empty()) return CommandValue();

  const fs::path path = dashboard_snapshot_path(ctx.state->workspace_dir());
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return AppError::io_error(ec);

  ordered_json rec;
  // The read command accepts only this number, so the two must change together.
  rec["schema_version"] = 1u;
  rec["stored_at"] =
      payload.contains("stored_at") ? payload["stored_at"].get<std::uint64_t>() : now_unix_millis();
  rec["scope_key"] = scope_key;
  rec["scope_kind"] = payload.value("scope_kind", std::string());
  rec["scope_id"] = scope_id;
  // An absent label is written as null rather than left out.
  rec["scope_label"] =
      payload.contains("scope_label") ? ordered_json(payload["scope_label"]) : ordered_json();
  rec["data"] = payload.contains("data") ? ordered_json(payload["data"]) : ordered_json();
  std::string text;
  // dump throws when a string holds invalid UTF-8; the exception becomes an ordinary error here.
  try {
    text = rec.dump();
  } catch (const ordered_json::exception& e) {
    return AppError::json(e.what());
  }
  // The reader applies the same limit, so an oversized file would be written only to be refused at
  // the next start.
  if (text.size() > kSnapshotLimitBytes) {
    return AppError::io_error(
        std::make_error_code(std::errc::file_too_large),
        "仪表盘快照过大，超过 " + std::to_string(kSnapshotLimitBytes) + " 字节");
  }
  // Taken after the text is built, so serialising a large record does not hold up a clear.
  std::lock_guard lock(snapshot_file_mu());
  if (auto r = replace_snapshot_file(path, text); !r) return std::move(r).take_error();
  return CommandValue();
}

Result<CommandValue> kovra_read_last_dashboard_snapshot(const CommandContext& ctx) {
  const fs::path path = dashboard_snapshot_path(ctx.state->workspace_dir());
  const auto start = std::chrono::steady_clock::now();
  const std::string prefix = "[KOVRA startup] dashboard file-snapshot ";
  std::error_code ec;
  // Only the error code is of interest. Whatever lookup error it holds is logged as missing, while
  // a file that is found but cannot be read is logged as read_error.
  static_cast<void>(fs::status(path, ec));
  if (ec) {
    startup_info(prefix + "miss reason=missing " + millis_since(start));
    return CommandValue();
  }
  std::string text;
  if (auto err = read_snapshot_text(path, text)) {
    startup_warn(prefix + "miss reason=read_error error=" + *err + " " + millis_since(start));
    return CommandValue();
  }
  auto rec = parse_snapshot(text);
  if (!rec) {
    startup_warn(prefix + "miss reason=json_error error=" + rec.error().text + " " +
                 millis_since(start));
    return CommandValue();
  }
  // A record of version 2, for instance, is a miss, and its file is left on disk.
  if ((*rec)["schema_version"].get<std::uint64_t>() != 1) {
    startup_warn(prefix + "miss reason=schema " + millis_since(start));
    return CommandValue();
  }
  // The key is text from the file, so it is escaped before it enters the log line. The line is
  // built before the record is moved out below.
  startup_info(prefix + "hit scope=" + escape_controls((*rec)["scope_key"].get<std::string>()) +
               " stored_at=" + std::to_string((*rec)["stored_at"].get<std::uint64_t>()) + " " +
               millis_since(start));
  return CommandValue(std::move(*rec));
}

Result<CommandValue> kovra_clear_last_dashboard_snapshot(const CommandContext& ctx) {
  const fs::path path = dashboard_snapshot_path(ctx.state->workspace_dir());
  std::error_code ec;
  static_cast<void>(fs::status(path, ec));
  if (ec) return CommandValue();
  // A missing or blank scope means clear whatever is stored.
  const std::string scope = trimmed(ctx.args.opt_text(0).value_or(std::string()));
  // Held across both the comparison and the removal, so a write cannot put another scope's
  // snapshot in place between them.
  std::lock_guard lock(snapshot_file_mu());
  if (!scope.empty()) {
    std::string text;
    // With a scope given, a file that cannot be read or parsed is kept, since it cannot be shown
    // to belong to that scope.
    if (read_snapshot_text(path, text)) return CommandValue();
    auto rec = parse_snapshot(text);
    if (!rec || (*rec)["scope_key"].get<std::string>() != scope) return CommandValue();
  }
  // The error code is ignored: the command reports success even if the removal fails.
  fs::remove(path, ec);
  return CommandValue();
}

}  // namespace kovra::commands
