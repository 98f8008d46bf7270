// The trust record of the installed engine: what was verified about the file, stored so a later
// start can trust it without the network.
#include "component_update/trust_record.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <kovra/files.hpp>
#include <set>
#include <vector>

#include "backend_support/file_util.hpp"
#include "backend_support/log.hpp"
#include "backend_support/text_util.hpp"
#include "component_update/component_paths.hpp"
#include "crypto/sha256.hpp"
#include "kovra/json_depth.hpp"

namespace kovra::sidecar {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Keeps the facts under which an engine file was accepted and checks them again later. Writing
// runs from build_trust_record through serialise_trust_record to an atomic write; reading runs
// from read_record_file to parse_trust_record, with a missing file reported as an empty optional.
// trust_record_matches turns the record back into a manifest, validates it, and compares the
// file's size, time and SHA-256. check_downgrade uses a record that still matches as the version
// floor for a new manifest. Callers must tell false or empty, meaning no match or no record, from
// an error.
std::uint64_t unix_seconds(const timespec& t) {
  return t.tv_sec < 0 ? 0 : static_cast<std::uint64_t>(t.tv_sec);
}

// When an optional key is absent, out keeps its earlier value and error stays untouched. A null is
// a type error here, unlike in read_opt_string.
bool read_string(const json& o, const char* key, bool required, std::string& out,
                 std::string& error) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (required) error = std::string("missing field `") + key + "`";
    return !required;
  }
  if (!it->is_string()) {
    error = std::string("invalid type for `") + key + "`, expected a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Null has to be accepted like an absent key because serialise_trust_record writes null for an
// empty optional.
bool read_opt_string(const json& o, const char* key, std::optional<std::string>& out,
                     std::string& error) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("invalid type for `") + key + "`, expected a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Negative and fractional numbers fail the unsigned test. The limit is applied before the caller
// narrows the value, so a schemaVersion of 256 is refused instead of wrapping to 0.
bool read_u64(const json& o, const char* key, std::uint64_t max, std::uint64_t& out,
              std::string& error) {
  auto it = o.find(key);
  if (it == o.end()) {
    error = std::string("missing field `") + key + "`";
    return false;
  }
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() > max) {
    error = std::string("invalid value for `") + key + "`";
    return false;
  }
  out = it->get<std::uint64_t>();
  return true;
}

}  // namespace

std::optional<SidecarTrustRecord> parse_trust_record(const std::string& text, std::string& error) {
  // A key given twice makes the record unreadable, so duplicates are looked for while parsing.
  bool duplicate = false;
  // Holds one set of seen keys per open object. Keys are compared at depth 1, the record's own
  // fields, so repeats inside a nested object do not count.
  std::vector<std::set<std::string>> keys;
  auto cb = [&](int depth, json::parse_event_t ev, json& parsed) {
    if (ev == json::parse_event_t::object_start) keys.emplace_back();
    if (ev == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
    if (ev == json::parse_event_t::key && depth == 1 && !keys.empty()) {
      if (!keys.back().insert(parsed.get<std::string>()).second) duplicate = true;
    }
    // Returning true keeps the parsed value; the callback only watches.
    return true;
  };
  auto parsed = compute::parse_bounded_json(text, cb);
  if (!parsed || parsed->is_discarded()) {
    error = "invalid JSON in trust record";
    return std::nullopt;
  }
  const json o = std::move(*parsed);
  if (duplicate) {
    error = "duplicate field in trust record";
    return std::nullopt;
  }
  if (!o.is_object()) {
    error = "trust record is not an object";
    return std::nullopt;
  }
  SidecarTrustRecord r;
  std::uint64_t schema = 0;
  if (!read_u64(o, "schemaVersion", 255, schema, error)) return std::nullopt;
  r.schema_version = static_cast<std::uint8_t>(schema);
  // The chain stops at the first read that fails, so error holds the message for that field.
  if (!read_string(o, "path", true, r.path, error) ||
      !read_u64(o, "sizeBytes", UINT64_MAX, r.size_bytes, error) ||
      !read_u64(o, "modifiedUnix", UINT64_MAX, r.modified_unix, error) ||
      !read_string(o, "sha256", true, r.sha256, error) ||
      !read_string(o, "version", true, r.version, error) ||
      !read_string(o, "appId", false, r.app_id, error) ||
      !read_string(o, "platform", false, r.platform, error) ||
      !read_string(o, "url", false, r.url, error) ||
      !read_opt_string(o, "keyId", r.key_id, error) ||
      !read_opt_string(o, "signedAt", r.signed_at, error) ||
      !read_opt_string(o, "signature", r.signature, error) ||
      !read_u64(o, "trustedAtUnix", UINT64_MAX, r.trusted_at_unix, error) ||
      !read_string(o, "appVersion", true, r.app_version, error))
    return std::nullopt;
  return r;
}

std::string serialise_trust_record(const SidecarTrustRecord& r) {
  nlohmann::ordered_json o;
  auto opt = [](const std::optional<std::string>& v) {
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
  };
  o["schemaVersion"] = r.schema_version;
  o["path"] = r.path;
  o["sizeBytes"] = r.size_bytes;
  o["modifiedUnix"] = r.modified_unix;
  o["sha256"] = r.sha256;
  o["version"] = r.version;
  o["appId"] = r.app_id;
  o["platform"] = r.platform;
  o["url"] = r.url;
  o["keyId"] = opt(r.key_id);
  o["signedAt"] = opt(r.signed_at);
  o["signature"] = opt(r.signature);
  o["trustedAtUnix"] = r.trusted_at_unix;
  o["appVersion"] = r.app_version;
  return o.dump(2);
}

// An accepted file is regular and holds 1 to 65,536 bytes; an empty one is an error, not an absent
// record.
Result<std::optional<SidecarTrustRecord>> read_record_file(const fs::path& path,
                                                           const std::string& size_message) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::optional<SidecarTrustRecord>();
    return io_error(std::error_code(errno, std::generic_category()));
  }
  if (!S_ISREG(st.st_mode) || st.st_size <= 0 ||
      static_cast<std::uint64_t>(st.st_size) > kMaxTrustRecordBytes)
    return internal_error(size_message);
  std::string text;
  auto rd = read_small_file(path, kMaxTrustRecordBytes, text);
  if (rd) {
    // The file can disappear between stat and the read, which then counts as no record, just as
    // above.
    if (*rd == std::errc::no_such_file_or_directory) return std::optional<SidecarTrustRecord>();
    return io_error(*rd);
  }
  std::string err;
  auto r = parse_trust_record(text, err);
  if (!r) return json_error(err);
  return std::optional<SidecarTrustRecord>(std::move(*r));
}

Result<std::optional<SidecarTrustRecord>> read_trust_record() {
  auto p = trust_record_path();
  if (!p) return p.error();
  return read_record_file(*p, "sidecar 信任记录大小异常");
}

Result<std::optional<SidecarTrustRecord>> read_pending_trust_record() {
  auto p = pending_trust_record_path();
  if (!p) return p.error();
  return read_record_file(*p, "待安装 sidecar 信任记录大小异常");
}

// The digest is copied from the manifest and the file is not hashed here, so the caller must have
// verified exe first. Size and time come from the file on disk, since those are what later checks
// compare.
Result<SidecarTrustRecord> build_trust_record(const fs::path& exe, const SidecarManifest& m) {
  auto st = file_size_and_mtime(exe);
  if (!st) return st.error();
  SidecarTrustRecord r;
  r.schema_version = 2;
  r.path = exe.string();
  r.size_bytes = st->size;
  r.modified_unix = st->modified_unix;
  // Kept in the case it was signed in: lower-casing an upper-case digest would make the
  // record's own signature check fail at every later start.
  r.sha256 = std::string(trim_ws(m.sha256));
  r.version = std::string(trim_ws(m.version));
  r.app_id = m.app_id.value_or(std::string(kComponentAppId));
  r.platform = m.platform.value_or(std::string(kComponentPlatform));
  r.url = m.url;
  r.key_id = m.key_id;
  r.signed_at = m.signed_at;
  r.signature = m.signature;
  r.trusted_at_unix = now_unix_seconds();
  r.app_version = std::string(kAppVersion);
  return r;
}

Result<void> write_record_file(const fs::path& path, const SidecarTrustRecord& r) {
  std::error_code ec;
  // A directory that already exists is not an error for this call.
  fs::create_directories(path.parent_path(), ec);
  if (ec) return io_error(ec);
  // The write returns an optional error code, so a set value means failure.
  if (auto w = write_file_atomically(path, serialise_trust_record(r)); w) return io_error(*w);
  return {};
}

// The file time, the time of trust and the app version have no place in the manifest and are left
// out. app_id and platform are set even when the record holds empty strings.
SidecarManifest manifest_from_trust_record(const SidecarTrustRecord& r) {
  SidecarManifest m;
  m.app_id = r.app_id;
  m.platform = r.platform;
  m.version = r.version;
  m.url = r.url;
  m.sha256 = r.sha256;
  m.size_bytes = r.size_bytes;
  m.key_id = r.key_id;
  m.signed_at = r.signed_at;
  m.signature = r.signature;
  return m;
}

// Runs the cheap comparisons first and hashes the file last. A record for another path, schema or
// size gives false, while a manifest that fails validation or a file that cannot be examined gives
// an error.
Result<bool> trust_record_matches(const fs::path& path, const SidecarTrustRecord& r,
                                  bool enforce_minimum) {
  if (r.schema_version != 2) return false;
  if (!same_path(fs::path(r.path), path)) return false;
  if (!crypto::is_sha256_hex(r.sha256)) return false;
  if (auto v = validate_component_manifest(manifest_from_trust_record(r), enforce_minimum); !v)
    return v.error();
  auto st = file_size_and_mtime(path);
  if (!st) return st.error();
  // Times are compared in whole seconds; a difference of one second is enough to refuse the file
  // without hashing it.
  if (st->size != r.size_bytes || st->modified_unix != r.modified_unix) return false;
  return file_sha256_matches(path, r.sha256);
}

// Rewinds first so the whole file is hashed wherever the descriptor stood, and leaves the offset
// at the end. The descriptor stays open and belongs to the caller.
Result<std::string> file_sha256_hex(int fd) {
  if (::lseek(fd, 0, SEEK_SET) < 0)
    return io_error(std::error_code(errno, std::generic_category()));
  crypto::Sha256 h;
  std::vector<std::byte> buf(65536);
  while (true) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      // A read interrupted by a signal has delivered nothing and is simply tried again.
      if (errno == EINTR) continue;
      return io_error(std::error_code(errno, std::generic_category()));
    }
    if (n == 0) break;
    h.update(std::span(buf.data(), static_cast<std::size_t>(n)));
  }
  return crypto::to_hex(h.finish());
}

Result<bool> file_sha256_matches(const fs::path& path, std::string_view expected) {
  const std::string want = ascii_lower(trim_ws(expected));
  // A malformed digest can match no file, so the answer is false without opening anything.
  if (!crypto::is_sha256_hex(want)) return false;
  UniqueFd fd;
  struct stat st {};
  if (auto ec = open_regular_file(path, fd, st)) {
    // A link or anything but a regular file is not the file the record trusts.
    if (*ec == std::errc::too_many_symbolic_link_levels || files::names_no_regular_file(*ec))
      return false;
    return io_error(*ec);
  }
  auto got = file_sha256_hex(fd.get());
  if (!got) return got.error();
  return crypto::equals_ignore_ascii_case(*got, want);
}

// stat follows symbolic links, so for a link these are the target's figures. Fractions of a second
// are dropped, and times before 1970 become 0.
Result<SizeAndTime> file_size_and_mtime(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return io_error(std::error_code(errno, std::generic_category()));
  return SizeAndTime{static_cast<std::uint64_t>(st.st_size), unix_seconds(st.st_mtim)};
}

// A clock set before 1970 gives 0 instead of wrapping to a huge unsigned number.
std::uint64_t now_unix_seconds() {
  auto s = std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count();
  return s < 0 ? 0 : static_cast<std::uint64_t>(s);
}

// Compares against history only while the recorded file still matches its record. A missing,
// unreadable or stale record does not block the manifest; the unreadable and invalid cases leave a
// startup warning.
Result<void> check_downgrade(const SidecarManifest& m) {
  auto rec = read_trust_record();
  if (!rec) {
    startup_warn("[KOVRA startup] sidecar downgrade history ignored; trust record unreadable: " +
                 debug_text(rec.error()));
    return {};
  }
  if (!rec->has_value()) return {};
  const auto& r = **rec;
  // Passes false for enforce_minimum because the record serves here as version history, not as
  // permission to run the file.
  auto matches = trust_record_matches(fs::path(r.path), r, false);
  if (!matches) {
    startup_warn("[KOVRA startup] sidecar downgrade history ignored; trust record invalid: " +
                 debug_text(matches.error()));
    return {};
  }
  if (!*matches) return {};
  auto want = check_minimum_version(m.version);
  if (!want) return want.error();
  auto have = parse_component_version(r.version, kVersionLabel);
  if (!have) return have.error();
  // An equal version passes, so the trusted version can be installed again.
  if (*want < *have)
    return internal_error("拒绝 sidecar 降级: 已信任 " + r.version + "，清单 " + m.version);
  return {};
}

}  // namespace kovra::sidecar
