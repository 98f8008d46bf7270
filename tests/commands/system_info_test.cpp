// The application information record and the diagnostics archive: members and their order, the
// engine's version, the archive's entries, dates and compression, and what it must never carry.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <regex>
#include <set>

#include "command_fixture.hpp"
#include "commands/system.hpp"

namespace kovra {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// One entry as the archive's central directory describes it.
struct Entry {
  std::string name;
  // Compression method as the directory records it, compared with libzip's ZIP_CM_DEFLATE.
  std::uint16_t method = 0;
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::string bytes;
};

// Reads two bytes, low byte first: 0x34 0x12 gives 0x1234. The casts to unsigned char keep a byte
// of 0x80 or more from being extended with its sign and spoiling the high half. at + 1 must lie
// within b.
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}
// The low half comes first here too.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

// The central directory read straight from the bytes, the contents through libzip.
std::vector<Entry> read_archive(const fs::path& path) {
  const std::string b = testing::read_file(path);
  std::vector<Entry> out;
  // Searched from the back, because the end record closes the archive and the same four bytes
  // could occur earlier in the data. Without it the result is empty.
  const std::size_t eocd = b.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos) return out;
  // The end record holds the start of the central directory at offset 16 and the number of entries
  // at offset 10.
  std::size_t at = u32(b, eocd + 16);
  const std::uint16_t count = u16(b, eocd + 10);
  int err = 0;
  // If libzip cannot open the archive, z stays null, the loop does not run and the caller sees no
  // entries.
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  for (std::uint16_t i = 0; i < count && z != nullptr; ++i) {
    Entry e;
    e.method = u16(b, at + 10);
    e.dos_time = u16(b, at + 12);
    e.dos_date = u16(b, at + 14);
    const std::uint16_t name_len = u16(b, at + 28);
    e.name = b.substr(at + 46, name_len);
    // A directory record is 46 fixed bytes followed by name, extra field and comment. For
    // app_info.json, with 13 characters and neither of the other two, the next record starts 59
    // bytes on.
    at += 46 + name_len + u16(b, at + 30) + u16(b, at + 32);
    zip_file_t* f = zip_fopen(z, e.name.c_str(), 0);
    char buf[4096];
    // Ends at 0, the end of the entry, and also at a negative result, an error. An entry that
    // cannot be read is still listed, with the bytes gathered so far.
    for (zip_int64_t n; f != nullptr && (n = zip_fread(f, buf, sizeof buf)) > 0;)
      e.bytes.append(buf, static_cast<std::size_t>(n));
    if (f != nullptr) zip_fclose(f);
    out.push_back(std::move(e));
  }
  if (z != nullptr) zip_close(z);
  return out;
}

std::vector<std::string> names(const std::vector<Entry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

// Fixture that leaves the engine stopped; a test that needs one calls start() itself.
class SystemInfo : public testing::CommandFixture {
 protected:
  // Returns the record parsed again, which loses the order of its members. Tests of the order
  // compare the dumped text instead. The check is an EXPECT because a fatal assertion cannot be
  // used in a function that returns a value.
  json app_info() {
    const auto out = run("kovra_app_info", json::object());
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
    return json::parse(out.value.dump());
  }
  // Runs the export and returns the path it answers with.
  fs::path export_archive() {
    const auto out = run("kovra_export_diagnostics", json::object());
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
    return out.value.to_json().get<std::string>();
  }
};

TEST_F(SystemInfo, RecordOfAnEngineNotStarted) {
  const auto out = run("kovra_app_info", json::object());
  ASSERT_EQ(out.kind, CommandOutcome::Kind::Success);
  const std::string ws = workspace().string();
  // Compared as text to pin the order of the members, which is not alphabetical. json(ws).dump()
  // adds the quotes and any escapes the path needs.
  EXPECT_EQ(
      out.value.dump(),
      std::string(R"({"version":"1.0.131","sidecar_status":"NotStarted","sidecar_version":null,)") +
          "\"workspace_dir\":" + json(ws).dump() +
          ",\"db_path\":" + json((workspace() / "meta.sqlite").string()).dump() +
          R"(,"platform":"linux","arch":"x86_64"})");
}

TEST_F(SystemInfo, EngineVersionOnlyAsText) {
  // Only a text member named version counts, even an empty one. The number 7, an object without
  // the member and a bare string all give null.
  const std::vector<std::pair<std::string, json>> cases = {
      {R"({"version":"2.4.0"})", "2.4.0"}, {R"({"version":""})", ""}, {R"({"version":7})", nullptr},
      {R"({"name":"engine"})", nullptr},   {R"("2.4.0")", nullptr},
  };
  ASSERT_TRUE(start());
  for (const auto& [answer, version] : cases) {
    SCOPED_TRACE(answer);
    // Rewritten while the engine keeps running, so each record must ask the engine anew; a
    // remembered version would fail from the second case on.
    testing::write_file(workspace() / "fake-engine-version", answer);
    const json info = app_info();
    // An unusable version answer does not change the status.
    EXPECT_EQ(info["sidecar_status"], "Ready");
    EXPECT_EQ(info["sidecar_version"], version);
  }
}

TEST_F(SystemInfo, StatusNames) {
  using sidecar::SidecarStatus;
  const std::pair<SidecarStatus, const char*> cases[] = {
      {SidecarStatus::NotStarted, "NotStarted"}, {SidecarStatus::Starting, "Starting"},
      {SidecarStatus::Ready, "Ready"},           {SidecarStatus::Crashed, "Crashed"},
      {SidecarStatus::Stopped, "Stopped"},
  };
  for (const auto& [s, name] : cases) {
    EXPECT_EQ(commands::sidecar_status_name(s), name);
    if (s == SidecarStatus::Ready) continue;  // a ready state without an engine would be asked
    // Sets the state directly, without an engine process behind it.
    sidecar::set_sidecar_state(*manager, s);
    EXPECT_EQ(app_info()["sidecar_status"], name);
    EXPECT_TRUE(app_info()["sidecar_version"].is_null());
  }
}

TEST_F(SystemInfo, TimeTexts) {
  using namespace std::chrono;
  const sys_seconds base = sys_days(year(2025) / 3 / 1) + hours(13) + minutes(45) + seconds(2);
  // The fraction takes the shortest of 0, 3, 6 or 9 digits that loses nothing: 500 ms gives .500,
  // 120 µs gives .000120 and 7 ns gives .000000007.
  const std::pair<system_clock::time_point, const char*> cases[] = {
      {base, "2025-03-01T13:45:02+00:00"},
      {base + milliseconds(500), "2025-03-01T13:45:02.500+00:00"},
      {base + microseconds(1), "2025-03-01T13:45:02.000001+00:00"},
      {base + microseconds(120), "2025-03-01T13:45:02.000120+00:00"},
      {base + nanoseconds(7), "2025-03-01T13:45:02.000000007+00:00"},
  };
  // A local time fourteen hours ahead of UTC: neither text may follow it.
  setenv("TZ", "Pacific/Kiritimati", 1);
  // Makes the C library take up the changed TZ; it is called again after the variable is removed,
  // so later tests do not run in this zone.
  tzset();
  for (const auto& [t, text] : cases) EXPECT_EQ(commands::rfc3339_utc(t), text);
  // The stamp drops the fraction and does not round: 2.999 seconds still gives 02.
  EXPECT_EQ(commands::diagnostics_stamp(base + milliseconds(999)), "20250301_134502");
  unsetenv("TZ");
  tzset();
}

TEST_F(SystemInfo, ArchiveEntriesDatesAndContents) {
  // The clock is read on both sides of the export, since the second may change in between; the
  // name may carry either stamp.
  const auto before = std::chrono::system_clock::now();
  const fs::path path = export_archive();
  const auto after = std::chrono::system_clock::now();

  EXPECT_EQ(path.parent_path(), workspace() / "diagnostics");
  const std::string name = path.filename().string();
  const std::string a = "kovra_diagnostics_" + commands::diagnostics_stamp(before) + ".zip";
  const std::string b = "kovra_diagnostics_" + commands::diagnostics_stamp(after) + ".zip";
  EXPECT_TRUE(name == a || name == b) << name;
  for (const auto& e : fs::directory_iterator(path.parent_path()))
    EXPECT_EQ(e.path(), path) << "no temporary file stays behind";

  // A second opinion from the unzip program, which has to be installed: -t checks every entry
  // against its checksum.
  EXPECT_EQ(std::system(("unzip -tq '" + path.string() + "' > /dev/null").c_str()), 0);
  const auto entries = read_archive(path);
  ASSERT_EQ(names(entries),
            (std::vector<std::string>{"app_info.json", "environment.json", "readme.txt"}));
  for (const auto& e : entries) {
    EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name;
    // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day below, so
    // this is 33. A fixed date keeps the entries from carrying the time of the export.
    EXPECT_EQ(e.dos_date, (0 << 9) | (1 << 5) | 1) << e.name << ": 1980-01-01";
    EXPECT_EQ(e.dos_time, 0) << e.name << ": 00:00:00";
  }
  // The entry is the same record the information command builds, indented by two.
  EXPECT_EQ(entries[0].bytes, commands::build_app_info(*state_).dump(2));
  // These 26 characters show that version comes first; sorted keys would put arch there.
  EXPECT_EQ(entries[0].bytes.substr(0, 26), "{\n  \"version\": \"1.0.131\",\n");

  const json env = json::parse(entries[1].bytes);
  // Parsing sorts the keys, so the text can match its own dump only if it was written sorted.
  EXPECT_EQ(entries[1].bytes, env.dump(2)) << "keys sorted, two-blank indent";
  EXPECT_EQ(env["workspace_dir"], workspace().string());
  EXPECT_EQ(env["db_path"], (workspace() / "meta.sqlite").string());
  EXPECT_EQ(env["os"], "linux");
  EXPECT_EQ(env["family"], "unix");
  EXPECT_EQ(env["arch"], "x86_64");
  // The moment itself is unknown, so the form is checked, with the fraction lengths that
  // rfc3339_utc can give.
  EXPECT_TRUE(std::regex_match(
      env["generated_at"].get<std::string>(),
      std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")));
  EXPECT_EQ(entries[2].bytes,
            "Kovra diagnostics bundle. Contains app info, environment info, and workspace brand "
            "config when present.\n");
  EXPECT_EQ(entries[2].bytes.size(), 104u);
}

TEST_F(SystemInfo, BrandFileIsCopiedUnchangedAndEarlierArchivesStay) {
  fs::create_directories(workspace() / "diagnostics");
  // An archive from an earlier export, which a new one must neither replace nor clear away.
  const fs::path earlier = workspace() / "diagnostics" / "kovra_diagnostics_20000101_000000.zip";
  testing::write_file(earlier, "earlier");
  // Broken JSON with non-ASCII text: it can arrive unchanged only if the export copies the bytes
  // without parsing them.
  const std::string brand = "{ not json, \"站点\": 1";
  testing::write_file(workspace() / "brand.json", brand);
  const auto entries = read_archive(export_archive());
  ASSERT_EQ(names(entries), (std::vector<std::string>{"app_info.json", "environment.json",
                                                      "brand.json", "readme.txt"}));
  EXPECT_EQ(entries[2].bytes, brand);
  EXPECT_EQ(testing::read_file(earlier), "earlier");
}

TEST_F(SystemInfo, ExportsOfOneSecondEachKeepTheirOwnArchive) {
  fs::create_directories(workspace() / "diagnostics");
  const auto now = std::chrono::system_clock::now();
  const std::string stamp = commands::diagnostics_stamp(now);
  // Takes the name the first export would choose if it falls within the same second.
  const fs::path earlier = workspace() / "diagnostics" / ("kovra_diagnostics_" + stamp + ".zip");
  testing::write_file(earlier, "earlier");
  std::set<fs::path> made;
  // The set merges equal paths, so a size of 3 proves that no export reused another's name.
  for (int i = 0; i < 3; ++i) made.insert(export_archive());
  EXPECT_EQ(made.size(), 3u);
  EXPECT_EQ(made.count(earlier), 0u);
  EXPECT_EQ(testing::read_file(earlier), "earlier");
  for (const auto& path : made) {
    EXPECT_TRUE(path.filename().string().starts_with("kovra_diagnostics_")) << path;
    EXPECT_EQ(path.extension(), ".zip");
    EXPECT_EQ(names(read_archive(path)).size(), 3u) << path;
  }
  // Within the second of the earlier file the next names count on from it.
  if (commands::diagnostics_stamp(std::chrono::system_clock::now()) == stamp)
    EXPECT_EQ(made.count(workspace() / "diagnostics" / ("kovra_diagnostics_" + stamp + "_2.zip")),
              1u);
}

TEST_F(SystemInfo, ArchiveCarriesNoSecret) {
  const std::vector<std::string> secrets = {"ACCESS-TOKEN-5f1e", "REFRESH-TOKEN-9a2b",
                                            "sk-API-KEY-77c3", "PASSWORD-hunter2"};
  // The secrets are placed where a careless export could pick them up: two files in the workspace
  // and one environment variable.
  testing::write_file(workspace() / "wp_pro_auth.json",
                      json{{"access_token", secrets[0]}, {"refresh_token", secrets[1]}}.dump());
  testing::write_file(workspace() / "glm_api_key.json", json{{"api_key", secrets[2]}}.dump());
  setenv("KOVRA_TEST_PASSWORD", secrets[3].c_str(), 1);
  // A brand file that is only a link to the session file is not followed.
  fs::create_symlink(workspace() / "wp_pro_auth.json", workspace() / "brand.json");
  // Run while the password variable is still set, so a dump of the environment would be noticed.
  const fs::path path = export_archive();
  unsetenv("KOVRA_TEST_PASSWORD");

  const auto entries = read_archive(path);
  // The linked brand.json is left out entirely, not added as an empty entry.
  EXPECT_EQ(names(entries),
            (std::vector<std::string>{"app_info.json", "environment.json", "readme.txt"}));
  // The unpacked contents are searched, because compression would hide a secret in the raw bytes.
  for (const auto& e : entries)
    for (const auto& s : secrets) EXPECT_EQ(e.bytes.find(s), std::string::npos) << e.name;
  // The raw bytes cover what lies outside the contents, such as names and comments.
  const std::string raw = testing::read_file(path);
  for (const auto& s : secrets) EXPECT_EQ(raw.find(s), std::string::npos);
  // Not even such field names may appear. The entries include the workspace path, so that path
  // must not contain any of these words either.
  for (const char* word : {"token", "password", "api_key", "secret"})
    for (const auto& e : entries) EXPECT_EQ(e.bytes.find(word), std::string::npos) << e.name;
}

TEST_F(SystemInfo, FailedExportLeavesNothingHalfWritten) {
  // A regular file under the folder's name makes it impossible to create the folder.
  testing::write_file(workspace() / "diagnostics", "a file where the folder belongs");
  auto out = run("kovra_export_diagnostics", json::object());
  ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(out.value.to_json()["code"], "IO.UNKNOWN");

  fs::remove(workspace() / "diagnostics");
  fs::create_directories(workspace() / "brand.json");  // a folder: not a brand file
  fs::create_directories(workspace() / "diagnostics");
  // Without write permission the folder can be listed, but no file can be created in it.
  fs::permissions(workspace() / "diagnostics", fs::perms::owner_read | fs::perms::owner_exec);
  out = run("kovra_export_diagnostics", json::object());
  // Restored before any assertion, since a failing ASSERT would leave the test with the folder
  // still locked.
  fs::permissions(workspace() / "diagnostics", fs::perms::owner_all);
  // Root is not bound by permission bits, so the export may succeed there and the failure is
  // checked only for other users.
  if (::geteuid() != 0) {
    ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure) << out.value.dump();
    // Not even a temporary file may remain after the failure.
    EXPECT_TRUE(fs::is_empty(workspace() / "diagnostics"));
  }
  // With the permissions back, the same export succeeds, so the failure left nothing in its way.
  // The three entries show that the folder named brand.json is skipped.
  out = run("kovra_export_diagnostics", json::object());
  ASSERT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
  EXPECT_EQ(names(read_archive(out.value.to_json().get<std::string>())).size(), 3u);
}

}  // namespace
}  // namespace kovra
