// The dashboard snapshot file through the three commands: the stored record, the misses of the
// read and their start-up log lines, the clear rules, the size bound and concurrent writers.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "command_fixture.hpp"
#include "commands/system.hpp"

namespace kovra {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Drives the write, read and clear commands against one snapshot file. Tests either go through
// write() or plant raw bytes with store(), then look at the reply, at the file and at the log line
// the read leaves behind.
class DashboardSnapshot : public testing::CommandFixture {
 protected:
  fs::path file() const { return commands::dashboard_snapshot_path(workspace()); }

  // Hands back the outcome unchecked, because some tests expect the write to be refused.
  CommandOutcome write(const json& payload) {
    return run("kovra_write_last_dashboard_snapshot", {{"payload", payload}});
  }
  // Parsing into nlohmann::json sorts the object keys, so this suits checks of single fields;
  // read_text() keeps the order the command replied with.
  json read() {
    auto out = run("kovra_read_last_dashboard_snapshot", json::object());
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
    return json::parse(out.value.dump());
  }
  std::string read_text() {
    auto out = run("kovra_read_last_dashboard_snapshot", json::object());
    return out.value.dump();
  }
  // Expects success with a null reply whether or not the file goes away, so callers must look at
  // the file to learn what the clear did.
  void clear(const json& args) {
    auto out = run("kovra_clear_last_dashboard_snapshot", args);
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
    EXPECT_EQ(out.value.dump(), "null");
  }
  // Bypasses the write command, which lets a test plant broken or foreign content. The parent
  // folder is created first because no earlier write may have made it.
  void store(const std::string& text) {
    fs::create_directories(file().parent_path());
    testing::write_file(file(), text);
  }
  // The last start-up line of the snapshot read.
  std::string last_line() {
    // Walks through the captured lines and keeps the last match, so the result belongs to the
    // latest read; it is empty if no read has logged yet.
    std::string last;
    for (const auto& l : testing::LogCapture::instance().lines())
      if (l.find("dashboard file-snapshot ") != std::string::npos) last = l;
    return last;
  }
  // The id is the text after the first colon, so "account:7" gives "7". Without a colon, npos + 1
  // wraps to 0 and the whole key becomes the id.
  static json payload(const std::string& scope_key) {
    return {{"scope_key", scope_key},
            {"scope_kind", "account"},
            {"scope_id", scope_key.substr(scope_key.find(':') + 1)},
            {"scope_label", "主账户"},
            {"data", {{"metrics", {{"net_profit", 12.5}}}, {"recentTrades", json::array()}}},
            {"stored_at", 1700000000123ull}};
  }
};

TEST_F(DashboardSnapshot, WriteThenReadGivesTheRecordInItsKeyOrder) {
  const auto out = write(payload("account:7"));
  ASSERT_EQ(out.kind, CommandOutcome::Kind::Success) << out.value.dump();
  EXPECT_EQ(out.value.dump(), "null");
  // Compared as text and not as parsed JSON, since a parsed comparison would miss a change in key
  // order or spacing.
  const std::string expected =
      R"({"schema_version":1,"stored_at":1700000000123,"scope_key":"account:7",)"
      R"("scope_kind":"account","scope_id":"7","scope_label":"主账户",)"
      R"("data":{"metrics":{"net_profit":12.5},"recentTrades":[]}})";
  EXPECT_EQ(testing::read_file(file()), expected) << "compact, keys in the record's order";
  // The temporary name beside the snapshot must be gone once a write has succeeded.
  EXPECT_FALSE(fs::exists(fs::path(file()).replace_extension(".json.tmp")));
  EXPECT_EQ(read_text(), expected);
  const std::string line = last_line();
  EXPECT_NE(line.find(" INFO "), std::string::npos) << line;
  EXPECT_NE(line.find("[KOVRA startup] dashboard file-snapshot hit scope=account:7 "
                      "stored_at=1700000000123 "),
            std::string::npos)
      << line;
  // The line ends with the elapsed time in whole milliseconds; its value varies from run to run,
  // so only its form is checked.
  EXPECT_TRUE(std::regex_search(line, std::regex(R"( \d+ms\s*$)"))) << line;
}

TEST_F(DashboardSnapshot, StoredAtLabelAndUntrimmedFields) {
  json p = payload(" account:9 ");
  p.erase("stored_at");
  p.erase("scope_label");
  // Taken before the write, so a stamp filled in by the command cannot be smaller. The upper bound
  // allows a minute for a slow machine.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  ASSERT_EQ(write(p).kind, CommandOutcome::Kind::Success);
  const json rec = read();
  EXPECT_GE(rec["stored_at"].get<std::int64_t>(), before);
  EXPECT_LE(rec["stored_at"].get<std::int64_t>(), before + 60000);
  EXPECT_TRUE(rec["scope_label"].is_null());
  EXPECT_EQ(rec["scope_key"], " account:9 ") << "stored as sent";

  // Zero is a value that was sent, not a missing one, so it must be kept and not replaced by the
  // current time.
  p["stored_at"] = 0;
  ASSERT_EQ(write(p).kind, CommandOutcome::Kind::Success);
  EXPECT_EQ(read()["stored_at"], 0);
}

TEST_F(DashboardSnapshot, BlankScopeWritesNothing) {
  // A valid record is planted first, so a write that should have been skipped would show up as
  // changed bytes.
  store(
      R"({"schema_version":1,"stored_at":5,"scope_key":"account:1","scope_kind":"account","scope_id":"1","data":{}})");
  const std::string before = testing::read_file(file());
  // Either field being blank is enough to skip the write, and the ideographic space U+3000 counts
  // as blank too. The command still reports success, so a caller cannot tell from the reply that
  // nothing was stored.
  for (const auto& [key, id] : std::vector<std::pair<std::string, std::string>>{
           {"  ", "1"}, {"account:1", " \t"}, {"", ""}, {"\u3000", "1"}}) {
    json p = payload("account:1");
    p["scope_key"] = key;
    p["scope_id"] = id;
    const auto out = write(p);
    EXPECT_EQ(out.kind, CommandOutcome::Kind::Success) << key;
    EXPECT_EQ(out.value.dump(), "null");
    EXPECT_EQ(testing::read_file(file()), before) << "[" << key << "] [" << id << "]";
  }
}

TEST_F(DashboardSnapshot, PayloadThatDoesNotFitIsRefusedBeforeTheBody) {
  // In order: no scope_key, no data, a negative stored_at, and a payload that is not an object.
  for (const json& p : {json{{"scope_kind", "account"}, {"scope_id", "1"}, {"data", 1}},
                        json{{"scope_key", "a:1"}, {"scope_kind", "a"}, {"scope_id", "1"}},
                        json{{"scope_key", "a:1"},
                             {"scope_kind", "a"},
                             {"scope_id", "1"},
                             {"data", 1},
                             {"stored_at", -1}},
                        json("text")}) {
    EXPECT_EQ(write(p).kind, CommandOutcome::Kind::ArgumentFailure) << p.dump();
  }
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(DashboardSnapshot, OversizedSnapshotIsRefusedAndTheOldOneStays) {
  ASSERT_EQ(write(payload("account:1")).kind, CommandOutcome::Kind::Success);
  const std::string before = testing::read_file(file());
  json p = payload("account:2");
  // The string alone is as long as the limit, so its quotes and the other fields push the record
  // over it.
  p["data"] = std::string(commands::kSnapshotLimitBytes, 'x');
  const auto out = write(p);
  ASSERT_EQ(out.kind, CommandOutcome::Kind::CommandFailure);
  EXPECT_EQ(out.value.to_json()["code"], "IO.UNKNOWN");
  // The refusal must come before the stored file is touched, so the account:1 record survives byte
  // for byte.
  EXPECT_EQ(testing::read_file(file()), before);
}

TEST_F(DashboardSnapshot, EveryBrokenFileIsAMissWithItsLine) {
  // A complete record with no label, used as the base for the truncated and trailing-text cases so
  // that the damage is their one fault.
  const std::string valid =
      R"({"schema_version":1,"stored_at":5,"scope_key":"account:1","scope_kind":"account","scope_id":"1","data":{}})";
  struct Case {
    const char* name;
    std::string text;  // empty: no file; "<dir>": a folder in its place
    const char* line;
    const char* level;
  };
  // A missing file is normal and logs at INFO; the other misses log at WARN. The last case is one
  // byte over the limit and consists of blanks, yet it reports a read error and not a JSON error,
  // so the size is checked before parsing.
  const std::vector<Case> cases = {
      {"no file", "", "miss reason=missing ", " INFO "},
      {"a folder", "<dir>", "miss reason=read_error error=Is a directory ", " WARN "},
      {"empty object", "{}", "miss reason=json_error error=missing field `schema_version` ",
       " WARN "},
      {"truncated", valid.substr(0, 40), "miss reason=json_error error=", " WARN "},
      {"trailing text", valid + " x", "miss reason=json_error error=", " WARN "},
      {"stored_at not a number",
       R"({"schema_version":1,"stored_at":"5","scope_key":"a","scope_kind":"a","scope_id":"1","data":{}})",
       "miss reason=json_error error=invalid type", " WARN "},
      {"no data",
       R"({"schema_version":1,"stored_at":5,"scope_key":"a","scope_kind":"a","scope_id":"1"})",
       "miss reason=json_error error=missing field `data`", " WARN "},
      {"not UTF-8", "{\"schema_version\":1,\"x\":\"\xff\"}",
       "miss reason=read_error error=", " WARN "},
      {"too deep", std::string(200, '[') + std::string(200, ']'),
       "miss reason=json_error error=the snapshot nests deeper", " WARN "},
      {"schema 2",
       R"({"schema_version":2,"stored_at":5,"scope_key":"a","scope_kind":"a","scope_id":"1","data":{}})",
       "miss reason=schema ", " WARN "},
      {"too large", std::string(commands::kSnapshotLimitBytes + 1, ' '),
       "miss reason=read_error error=File too large ", " WARN "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all, because the previous case may have left a folder where the next one needs a
    // file; it also accepts a path that does not exist.
    fs::remove_all(file());
    if (c.text == "<dir>")
      fs::create_directories(file());
    else if (!c.text.empty())
      store(c.text);
    EXPECT_EQ(read_text(), "null");
    const std::string line = last_line();
    EXPECT_NE(line.find(std::string("[KOVRA startup] dashboard file-snapshot ") + c.line),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(c.level), std::string::npos) << line;
    // The first two cases have no file content to compare.
    if (!c.text.empty() && c.text != "<dir>") {
      EXPECT_EQ(testing::read_file(file()), c.text) << "a miss leaves the file as it was";
    }
  }
}

TEST_F(DashboardSnapshot, ExtraKeysAndAbsentLabelStillHit) {
  // The unknown key is dropped, the absent label comes back as null and the fields return in the
  // record's own order, so the reply is rebuilt and not a copy of the file's text.
  store(
      R"( {"x":1,"data":[1],"scope_id":"1","scope_kind":"account","scope_key":"account:1","stored_at":5,"schema_version":1} )");
  EXPECT_EQ(
      read_text(),
      R"({"schema_version":1,"stored_at":5,"scope_key":"account:1","scope_kind":"account","scope_id":"1","scope_label":null,"data":[1]})");
}

TEST_F(DashboardSnapshot, ScopeKeyCannotForgeStartupLines) {
  // A raw newline in the key would start a second log line that looks genuine. The log shows it as
  // a backslash and "n", while the stored key keeps the real newline.
  ASSERT_EQ(write(payload("account:1\n2026-01-01 INFO forged")).kind,
            CommandOutcome::Kind::Success);
  EXPECT_EQ(read()["scope_key"], "account:1\n2026-01-01 INFO forged") << "stored as sent";
  EXPECT_NE(last_line().find("hit scope=account:1\\n2026-01-01 INFO forged stored_at="),
            std::string::npos)
      << last_line();
}

TEST_F(DashboardSnapshot, ClearFollowsTheScopeRules) {
  // scope_id stays "7" in each record, so the outcome of a scoped clear depends on scope_key
  // alone.
  const auto stored = [](const std::string& key, int schema) {
    return json{{"schema_version", schema}, {"stored_at", 1},  {"scope_key", key},
                {"scope_kind", "account"},  {"scope_id", "7"}, {"data", json::object()}}
        .dump();
  };
  struct Case {
    std::string file;
    json args;
    bool removed;
  };
  // A given key is trimmed and then compared with case, and a match removes even a record of
  // another schema. A missing, null or blank key removes whatever is there. Content that cannot be
  // parsed has no key to match, so it survives a scoped clear and goes with an unscoped one.
  const std::vector<Case> cases = {
      {stored("account:7", 1), {{"scopeKey", "account:7"}}, true},
      {stored("account:8", 1), {{"scopeKey", "account:7"}}, false},
      {stored("Account:7", 1), {{"scopeKey", "account:7"}}, false},
      {stored("account:7", 1), {{"scopeKey", "  account:7\t"}}, true},
      {stored("account:7", 2), {{"scopeKey", "account:7"}}, true},
      {stored("account:8", 1), json::object(), true},
      {stored("account:8", 1), {{"scopeKey", nullptr}}, true},
      {stored("account:8", 1), {{"scopeKey", "   "}}, true},
      {"not json", {{"scopeKey", "account:7"}}, false},
      {"not json", json::object(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " " + c.args.dump());
    store(c.file);
    clear(c.args);
    EXPECT_EQ(!fs::exists(file()), c.removed);
  }
  // With no file left, both forms of the clear must still succeed; the checks are inside clear().
  fs::remove(file());
  clear({{"scopeKey", "account:7"}});
  clear(json::object());
}

TEST_F(DashboardSnapshot, ConcurrentWritersLeaveOneWholeSnapshot) {
  std::vector<std::thread> writers;
  // Each writer's number fixes its key, its pad length and its pad letter: writer 3 stores
  // account:3 with 203000 times "d". That ties the parts of a record together.
  for (int i = 0; i < 8; ++i) {
    writers.emplace_back([this, i] {
      json p = payload("account:" + std::to_string(i));
      // Large enough that unsynchronised writers would interleave inside the temporary file.
      p["data"] = {{"metrics", {{"pad", std::string(200000 + i * 1000, 'a' + i)}}}};
      for (int k = 0; k < 5; ++k) EXPECT_EQ(write(p).kind, CommandOutcome::Kind::Success);
    });
  }
  // Joined before the read, so the file examined is the final result of all 40 writes.
  for (auto& t : writers) t.join();
  const json rec = read();
  // A damaged file reads as null, so this stops here with the logged reason before the fields are
  // used.
  ASSERT_TRUE(rec.is_object()) << last_line();
  const std::string key = rec["scope_key"];
  // Which writer finishes last is not fixed, so its number is taken from the stored key and the
  // expected pad is rebuilt from it; a mix of two writers would not match.
  const int i = std::stoi(key.substr(key.find(':') + 1));
  EXPECT_EQ(rec["data"]["metrics"]["pad"], std::string(200000 + i * 1000, 'a' + i));
}

}  // namespace
}  // namespace kovra
