// The insight records: marks, sector tags, saved searches, presets and signed profile shares.
// They survive a restart, go with their account or project, keep their bounds, and a share
// changed in the database is reported as tampered.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "common/profile_seal.hpp"
#include "common/time_text.hpp"
#include "common/workspace_key.hpp"
#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;
namespace fs = std::filesystem;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan1 = 1704067200;  // 2024-01-01T00:00:00Z

// Helpers shared by the tests below: they build accounts with known trades, make and save shares,
// reopen the workspace, and reach into the database behind the RPC methods. The tests read the
// outcome back through list calls and row counts, so a refusal is checked by what is stored as
// well as by its code.
class InsightRecords : public testing::EngineFixture {
 protected:
  // The hash names the report and prefixes its trade ids, so two accounts of one test need
  // different hashes. Trades start a day apart, last 600 seconds and alternate in profit:
  // account("a", 4) yields a0 to a3 with 100, -40, 100, -40. Later checks on n_trades rest on the
  // count passed here.
  std::string account(const std::string& hash, int trades = 3) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (int i = 0; i < trades; ++i) {
      const auto at = kJan1 + i * kDay;
      r.trades.push_back(trade(hash + std::to_string(i), "EURUSD", "buy", at, at + 600,
                               i % 2 == 0 ? 100.0 : -40.0));
    }
    auto s = store(r, hash);
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. On
    // failure the caller gets an empty id and the test goes on, already marked as failed.
    EXPECT_TRUE(s.has_value());
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
  // The scope of one account. Callers add to it or overwrite its fields, as the project case does
  // with a null account and a project id.
  json sel(const std::string& account) {
    return {{"account_id", account}, {"project_id", nullptr}, {"filter", nullptr}};
  }
  // The ASSERT leaves only this helper, which keeps error() from being read on a success; a loop
  // calling it carries on with its next case. The params are printed because the tables send many
  // cases through the same line.
  void expect_code(const std::string& method, const json& params, const char* code) {
    auto r = call(method, params);
    ASSERT_FALSE(r.has_value()) << method << " " << params.dump();
    EXPECT_EQ(r.error().code, code) << method << " " << params.dump();
  }
  // Opens the workspace again as a new engine would.
  void restart() {
    // The order matters: the runner goes first, then the old store, and only then is the same
    // directory opened again, so the fixture never holds two stores on it.
    ctx_.tasks->runner.reset();
    store_.reset();
    auto s = store::Store::open(dir_);
    ASSERT_TRUE(s.has_value());
    store_ = std::move(s).value();
    // store_ owns the store and ctx_ only points to it, so the pointer must be renewed or calls
    // would go to the store destroyed above.
    ctx_.store = store_.get();
  }
  // Runs SQL directly on the store, past the checks of the RPC methods. This is how the tests
  // change rows that a method would refuse to write.
  void exec(const std::string& sql) {
    auto conn = store_->connect();
    ASSERT_TRUE(conn.has_value());
    ASSERT_TRUE(conn->db().exec(sql).has_value()) << sql;
  }
  // The save request of a share of `profile` (as generated), naming `account`.
  static json share_request(const json& profile, const std::string& account,
                            const std::string& title) {
    // Only the signature and the payload come from the profile; the title and scope are the
    // caller's word. A test can therefore pair a genuine profile with another account, or
    // overwrite project_id or show_trade_details afterwards, to get a request its seal does not
    // match.
    return {{"title", title},
            {"signature", profile["verification"]["signature"]},
            {"qr_payload", profile["qr_payload"]},
            {"show_trade_details", false},
            {"account_id", account},
            {"project_id", nullptr},
            {"html_path", ""},
            {"expires_at", nullptr}};
  }
  // The value of details has to be repeated as show_trade_details in the save request.
  // share_request writes false, so a profile made with true needs that field set by hand before it
  // is accepted.
  json profile_of(const std::string& account, bool details = false) {
    json p = sel(account);
    p["initial_balance"] = 10000.0;
    p["show_trade_details"] = details;
    return ok("public_profile.generate", p);
  }
  // Saves a share of the account's generated profile.
  json share(const std::string& account, const std::string& title,
             const json& expires_at = nullptr) {
    // The expiry is set on the request after the profile is generated, so it is no part of what
    // public_profile.generate is given.
    json request = share_request(profile_of(account), account, title);
    request["expires_at"] = expires_at;
    return ok("public_profile.save_share", request);
  }
};

TEST_F(InsightRecords, MarksAndTagsAreOnePerAccountAndGoWithIt) {
  const std::string a = account("a"), b = account("b");
  ok("oos.upsert", {{"account_id", a}, {"oos_start_date", "2024-03-01"}, {"note", ""}});
  // The second upsert for this account replaces the first, and its date is a real one because 2024
  // is a leap year; 2024-02-30 is refused further down.
  ok("oos.upsert", {{"account_id", a}, {"oos_start_date", "2024-02-29"}, {"note", "n"}});
  ok("oos.upsert", {{"account_id", b}, {"oos_start_date", "2023-12-31"}, {"note", ""}});
  ok("sectors.upsert",
     {{"account_id", a}, {"sector", " Trend "}, {"color", "#3b82f6"}, {"description", ""}});
  // An upsert replaces the whole tag. The colour left out here comes back as the default #64748b,
  // not as the #3b82f6 sent before, while the empty colour sent for b is kept as empty. The blanks
  // around " Trend " are kept too.
  ok("sectors.upsert", {{"account_id", a}, {"sector", "Grid"}});
  ok("sectors.upsert", {{"account_id", b}, {"sector", " Trend "}, {"color", ""}});

  restart();
  const json marks = ok("oos.list_marks")["marks"];
  // Three upserts over two accounts leave two marks, one for each account.
  ASSERT_EQ(marks.size(), 2u);
  for (const json& m : marks) {
    EXPECT_EQ(m["oos_start_date"], m["account_id"] == a ? "2024-02-29" : "2023-12-31");
  }
  const json tags = ok("sectors.list")["sectors"];
  ASSERT_EQ(tags.size(), 2u);
  for (const json& t : tags) {
    EXPECT_EQ(t["sector"], t["account_id"] == a ? "Grid" : " Trend ");
    EXPECT_EQ(t["color"], t["account_id"] == a ? "#64748b" : "");
  }

  // Refused, with nothing stored: dates that are no calendar dates, blank or over-long texts,
  // unknown accounts.
  const std::vector<std::tuple<const char*, json, const char*>> bad = {
      {"oos.upsert", {{"account_id", a}, {"oos_start_date", "2024-13-01"}}, "RPC.INVALID_PARAMS"},
      {"oos.upsert", {{"account_id", a}, {"oos_start_date", "2024-02-30"}}, "RPC.INVALID_PARAMS"},
      {"oos.upsert",
       {{"account_id", a}, {"oos_start_date", "2024-02-01T00"}},
       "RPC.INVALID_PARAMS"},
      {"oos.upsert", {{"account_id", a}}, "RPC.INVALID_PARAMS"},
      {"oos.upsert",
       {{"account_id", a}, {"oos_start_date", "2024-01-01"}, {"note", std::string(2001, 'x')}},
       "RPC.INVALID_PARAMS"},
      {"oos.upsert", {{"account_id", "nope"}, {"oos_start_date", "2024-01-01"}}, "NOT_FOUND"},
      {"sectors.upsert", {{"account_id", a}, {"sector", " \t "}}, "RPC.INVALID_PARAMS"},
      {"sectors.upsert",
       {{"account_id", a}, {"sector", std::string(129, 's')}},
       "RPC.INVALID_PARAMS"},
      {"sectors.upsert", {{"account_id", a}, {"sector", "x"}, {"color", 5}}, "RPC.INVALID_PARAMS"},
      {"sectors.upsert", {{"account_id", "nope"}, {"sector", "x"}}, "NOT_FOUND"},
      {"sectors.delete", {{"account_id", ""}}, "RPC.INVALID_PARAMS"},
  };
  for (const auto& [method, params, code] : bad) expect_code(method, params, code);
  // marks was read before the refused calls, so an equal date shows that none of them overwrote
  // the first mark.
  EXPECT_EQ(ok("oos.list_marks")["marks"][0]["oos_start_date"], marks[0]["oos_start_date"]);

  // Deleting a mark that is not there is no error: the call succeeds and says false.
  EXPECT_EQ(ok("oos.delete", {{"account_id", b}})["deleted"], true);
  EXPECT_EQ(ok("oos.delete", {{"account_id", b}})["deleted"], false);
  // The mark of b is already gone, so removing a leaves no marks. The tag of b was never deleted,
  // so one tag remains.
  ok("accounts.delete", {{"id", a}, {"hard", true}});
  EXPECT_EQ(count("oos_marks"), 0);
  EXPECT_EQ(count("sector_tags"), 1);
}

TEST_F(InsightRecords, SavedSearchesAndPresetsKeepWhatWasSent) {
  const std::string a = account("a");
  const json project = ok("projects.create", {{"name", "P"}, {"account_ids", {a}}});
  // A nested value, so that the comparison after the restart covers objects, arrays and a boolean
  // and not just flat fields.
  const json result = {{"available", true}, {"top_portfolios", {{{"members", {a}}}}}};
  const json saved = ok("portfolio_master.save", {{"name", " best "},
                                                  {"project_id", project["id"]},
                                                  {"k", 3},
                                                  {"constraints", {{"weight_method", "equal"}}},
                                                  {"result", result}});
  ok("portfolio_master.save", {{"name", "loose"}, {"project_id", nullptr}, {"k", nullptr}});
  // The last rule has no params on purpose: it is accepted and listed with an empty object in
  // their place.
  const json rules = {
      {{"id", "monthly_loss_limit"}, {"params", {{"pct", 8}}}},
      {{"id", "pause_below_ma"}, {"params", {{"window", 20}, {"risk_multiplier", 0.5}}}},
      {{"id", "custom"}}};
  const json preset = ok("equity_control.save_preset", {{"name", "mine"}, {"rules", rules}});
  // An empty rule list is a valid preset, whereas leaving rules out altogether is refused in the
  // table below.
  ok("equity_control.save_preset", {{"name", "none"}, {"rules", json::array()}});

  restart();
  const json saves = ok("portfolio_master.list")["saves"];
  ASSERT_EQ(saves.size(), 2u);
  const json got = ok("portfolio_master.get", {{"id", saved["id"]}});
  EXPECT_EQ(got["name"], " best ");
  EXPECT_EQ(got["k"], 3);
  EXPECT_EQ(got["constraints"], json({{"weight_method", "equal"}}));
  EXPECT_EQ(got["result"], result);
  const json presets = ok("equity_control.list_presets")["presets"];
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0]["id"], preset["id"]);
  EXPECT_EQ(presets[0]["rules"][1]["params"]["risk_multiplier"], 0.5);
  EXPECT_EQ(presets[0]["rules"][2]["params"], json::object());
  EXPECT_EQ(presets[1]["rules"], json::array());

  const json many_rules = json::array({json{{"id", "x"}}});
  json too_many = json::array();
  // 21 rules are over the bound. Each has an id and no params, a form the first preset was
  // accepted with, so the length of the list is what is tried here.
  for (int i = 0; i < 21; ++i) too_many.push_back(many_rules[0]);
  // Each row is meant to break one rule: a blank name, a negative k, constraints that are an
  // array, a result of 5 MiB, a rule with an empty id, a param given as the text "3" instead of a
  // number, or a rule that is no object. An unknown project or record gives NOT_FOUND instead of
  // RPC.INVALID_PARAMS.
  const std::vector<std::tuple<const char*, json, const char*>> bad = {
      {"portfolio_master.save", {{"name", "  "}}, "RPC.INVALID_PARAMS"},
      {"portfolio_master.save", {{"name", "n"}, {"k", -1}}, "RPC.INVALID_PARAMS"},
      {"portfolio_master.save", {{"name", "n"}, {"constraints", {1, 2}}}, "RPC.INVALID_PARAMS"},
      {"portfolio_master.save", {{"name", "n"}, {"project_id", "nope"}}, "NOT_FOUND"},
      {"portfolio_master.save",
       {{"name", "n"}, {"result", std::string(5 * 1024 * 1024, 'r')}},
       "RPC.INVALID_PARAMS"},
      {"portfolio_master.get", {{"id", "nope"}}, "NOT_FOUND"},
      {"portfolio_master.delete", {{"id", "nope"}}, "NOT_FOUND"},
      {"equity_control.save_preset", {{"name", "p"}}, "RPC.INVALID_PARAMS"},
      {"equity_control.save_preset", {{"name", "p"}, {"rules", too_many}}, "RPC.INVALID_PARAMS"},
      {"equity_control.save_preset",
       {{"name", "p"}, {"rules", {{{"id", ""}}}}},
       "RPC.INVALID_PARAMS"},
      {"equity_control.save_preset",
       {{"name", "p"}, {"rules", {{{"id", "x"}, {"params", {{"n", "3"}}}}}}},
       "RPC.INVALID_PARAMS"},
      {"equity_control.save_preset", {{"name", "p"}, {"rules", {1}}}, "RPC.INVALID_PARAMS"},
      // A name already kept, also with blanks at its ends, is refused.
      {"equity_control.save_preset", {{"name", "mine"}, {"rules", rules}}, "RPC.INVALID_PARAMS"},
      {"equity_control.save_preset",
       {{"name", " none  "}, {"rules", json::array()}},
       "RPC.INVALID_PARAMS"},
      {"equity_control.delete_preset", {{"id", "nope"}}, "NOT_FOUND"},
  };
  for (const auto& [method, params, code] : bad) expect_code(method, params, code);
  // Both counts are still those from before the table, so no refused request left a row behind.
  EXPECT_EQ(count("portfolio_saves"), 2);
  EXPECT_EQ(count("equity_presets"), 2);

  ok("equity_control.delete_preset", {{"id", preset["id"]}});
  EXPECT_EQ(count("equity_presets"), 1);
  // A name is free again once its preset is gone, and a name of other letters is another name.
  ok("equity_control.save_preset", {{"name", "mine"}, {"rules", rules}});
  ok("equity_control.save_preset", {{"name", "Mine"}, {"rules", rules}});
  // Two presets less the deleted one, plus "mine" and "Mine", makes three; "none" is the one that
  // stayed all along.
  EXPECT_EQ(count("equity_presets"), 3);
  // A saved search goes with its project; one without a project stays.
  ok("projects.delete", {{"id", project["id"]}});
  EXPECT_EQ(count("portfolio_saves"), 1);
}

TEST_F(InsightRecords, SharesAreSignedAndATamperedOneIsReported) {
  const std::string a = account("a", 6), b = account("b", 4);
  const json first = share(a, "mine");
  EXPECT_EQ(first["verified"], true);
  share(b, "");

  // The key is a file only its owner may read, made once and used again after a restart.
  const fs::path key = dir_ / kWorkspaceKeyFile;
  ASSERT_TRUE(fs::is_regular_file(key));
  // The mask keeps just the read, write and execute bits of owner, group and others, which must
  // come to 0600 exactly.
  EXPECT_EQ(fs::status(key).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  restart();
  json shares = ok("public_profile.list_shares")["shares"];
  ASSERT_EQ(shares.size(), 2u);
  for (const json& s : shares) {
    EXPECT_EQ(s["verified"], true) << s.dump();
    EXPECT_EQ(s["tampered"], false);
    // The trade count is read from the listed share after the restart, and differs between the
    // accounts so that swapped summaries would show.
    EXPECT_EQ(s["summary"]["n_trades"], s["account_id"] == a ? 6 : 4);
  }

  // One byte of the stored signature, of the profile, or of the title changed: tampered.
  const std::string id = first["id"];
  // substr counts from 1: the first edit joins characters 1 to 9, a replacement for the 10th, and
  // the rest from the 11th. An A becomes B and anything else becomes A, so the text always changes
  // and keeps its length. The title edit leaves signature and payload intact, so it can be noticed
  // only if the stored record as a whole is signed as well.
  const std::vector<std::string> edits = {
      "UPDATE profile_shares SET signature = substr(signature, 1, 9) || CASE substr(signature, 10, "
      "1) WHEN 'A' THEN 'B' ELSE 'A' END || substr(signature, 11) WHERE id = '" +
          id + "'",
      "UPDATE profile_shares SET qr_payload = substr(qr_payload, 1, 30) || CASE substr(qr_payload, "
      "31, 1) WHEN 'A' THEN 'B' ELSE 'A' END || substr(qr_payload, 32) WHERE id = '" +
          id + "'",
      "UPDATE profile_shares SET title = 'theirs' WHERE id = '" + id + "'",
  };
  for (const std::string& edit : edits) {
    SCOPED_TRACE(edit);
    // The savepoint is opened, used and undone in separate exec calls with a list call in between.
    // This works only while they all reach the same database connection, since a savepoint belongs
    // to the connection that opened it.
    exec("SAVEPOINT edit");
    exec(edit);
    // Only the edited share may change state. The other one must stay verified, so one bad row
    // does not spoil the list, and the edited one loses its summary so that figures which fail the
    // check are not shown.
    for (const json& s : ok("public_profile.list_shares")["shares"]) {
      EXPECT_EQ(s["tampered"], s["id"] == id) << s.dump();
      EXPECT_EQ(s["verified"], s["id"] != id);
      EXPECT_EQ(s.contains("summary"), s["id"] != id);
    }
    // ROLLBACK TO undoes the edit but leaves the savepoint open; RELEASE then closes it. Without
    // both, the next edit would start from a changed row or inside a leftover savepoint.
    exec("ROLLBACK TO edit");
    exec("RELEASE edit");
  }

  // A profile whose figures or signature were changed before saving is not kept.
  json p = sel(a);
  const json profile = ok("public_profile.generate", p);
  std::string forged = profile["verification"]["signature"];
  // Swaps one character for a different one and keeps the length, so the signature is wrong in
  // value and not in form.
  forged[3] = forged[3] == 'A' ? 'B' : 'A';
  const std::string payload = profile["qr_payload"];
  // The second attempt sends no payload at all, which must not let the signature pass unchecked.
  // The last has a genuine signature and payload and fails on its account.
  for (const json& attempt :
       {json{{"title", "t"}, {"signature", forged}, {"qr_payload", payload}},
        json{{"title", "t"}, {"signature", forged}, {"qr_payload", ""}},
        json{{"title", "t"},
             {"signature", profile["verification"]["signature"]},
             {"qr_payload", payload.substr(0, 40) + "x" + payload.substr(41)}},
        json{{"title", "t"},
             {"signature", profile["verification"]["signature"]},
             {"qr_payload", payload},
             {"account_id", "nope"}}}) {
    EXPECT_FALSE(call("public_profile.save_share", attempt).has_value()) << attempt.dump();
  }
  EXPECT_EQ(count("profile_shares"), 2);

  // A key file readable by others is narrowed back to 0600 on its next use.
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);
  ok("public_profile.list_shares");
  EXPECT_EQ(fs::status(key).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  expect_code("public_profile.delete_share", {{"id", "nope"}}, "NOT_FOUND");
  ok("accounts.delete", {{"id", b}, {"hard", true}});
  // The share of b went with its account; the share of a is still there for the delete call that
  // follows.
  EXPECT_EQ(count("profile_shares"), 1);
  ok("public_profile.delete_share", {{"id", id}});
  EXPECT_EQ(count("profile_shares"), 0);
}

TEST_F(InsightRecords, ASealHoldsItsShareToItsAccountProjectAndDetails) {
  const std::string a = account("a", 6), b = account("b", 3);
  // The project holds both accounts, so its own profile counts 6 + 3 = 9 trades, a number neither
  // account has alone.
  const std::string project = ok("projects.create", {{"name", "P"}, {"account_ids", {a, b}}})["id"];
  const json of_a = profile_of(a);
  json forged = share_request(of_a, a, "forged");
  std::string signature = forged["signature"];
  signature[3] = signature[3] == 'A' ? 'B' : 'A';
  forged["signature"] = signature;
  // The message for a plainly wrong signature serves as the yardstick. The mismatched requests
  // below must get the same text, so the answer does not tell which part of the scope was wrong.
  const std::string refused_like_a_forgery =
      call("public_profile.save_share", forged).error().message;
  // The figures of A named as B's, as a project's, with or without trade details they do not
  // hold: refused as a forged share is.
  std::vector<json> attempts;
  attempts.push_back(share_request(of_a, b, "as b"));
  // An empty account id stands for no account: here it is refused because the profile was sealed
  // for a, while the project share further down is accepted with it.
  attempts.push_back(share_request(of_a, "", "no account"));
  attempts.push_back(share_request(of_a, a, "with a project"));
  attempts.back()["project_id"] = project;
  // The profile was generated without trade details and the request claims them; nothing else
  // differs from the share that is accepted later.
  attempts.push_back(share_request(of_a, a, "with details"));
  attempts.back()["show_trade_details"] = true;
  json of_project = sel("");
  // A project scope needs the project set and the account null, so both fields from sel are
  // overwritten.
  of_project["project_id"] = project;
  of_project["account_id"] = nullptr;
  const json project_profile = ok("public_profile.generate", of_project);
  attempts.push_back(share_request(project_profile, a, "project as a"));
  for (const json& attempt : attempts) {
    const auto r = call("public_profile.save_share", attempt);
    ASSERT_FALSE(r.has_value()) << attempt["title"];
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS");
    EXPECT_EQ(r.error().message, refused_like_a_forgery) << attempt["title"];
  }
  // Checked before any valid save, so a single stored attempt would show.
  EXPECT_EQ(count("profile_shares"), 0);

  // Each as it was generated is kept and verified.
  ok("public_profile.save_share", share_request(of_a, a, "a"));
  // share_request writes a null project, so the project has to be named again for the request to
  // match what the profile was generated for.
  json whole = share_request(project_profile, "", "project");
  whole["project_id"] = project;
  ok("public_profile.save_share", whole);
  json detailed = share_request(profile_of(b, true), b, "b detailed");
  detailed["show_trade_details"] = true;
  ok("public_profile.save_share", detailed);
  for (const json& s : ok("public_profile.list_shares")["shares"]) {
    EXPECT_EQ(s["verified"], true) << s.dump();
    // The three shares have different trade counts, 6, 9 and 3, so each title is tied to the
    // figures of its own scope.
    EXPECT_EQ(s["summary"]["n_trades"], s["title"] == "a" ? 6 : s["title"] == "project" ? 9 : 3);
  }
}

TEST_F(InsightRecords, AnExpiredShareListsAsExpired) {
  const std::string a = account("a");
  // Read once and used for the whole table. The instants computed from it lie at least a minute
  // away from now, which leaves room for the saves and the listing to take some time.
  const std::int64_t now = now_unix_seconds();
  // format_utc gives 19 characters up to the seconds, and substr drops what follows so that an
  // offset can be added. With now at 12:00Z, 12:30+01:00 means 11:30Z and has expired, while
  // 11:30-01:00 means 12:30Z and has not. Reading the clock digits without the offset would get
  // both wrong.
  const std::vector<std::pair<json, bool>> cases = {
      {nullptr, false},
      {"2001-01-01", true},
      {"2001-01-01T00:00:00Z", true},
      {format_utc(now - 60), true},
      {format_utc(now + 3600), false},
      // The instant with its offset: an hour ahead of UTC, this one passed half an hour ago.
      {format_utc(now + 1800).substr(0, 19) + "+01:00", true},
      {format_utc(now - 1800).substr(0, 19) + "-01:00", false},
      // A day alone lasts to its end.
      {format_utc(now).substr(0, 10), false},
      {"2999-12-31", false},
  };
  for (const auto& [expiry, expired] : cases) {
    // The expiry text doubles as the title, with "none" for null, so that the listing below can be
    // matched to its case. New cases therefore need distinct expiry texts.
    const json saved = share(a, expiry.is_null() ? "none" : expiry.get<std::string>(), expiry);
    EXPECT_EQ(saved["expired"], expired) << expiry;
    // Expiry and verification are separate: a share past its date still has a good signature.
    EXPECT_EQ(saved["verified"], true) << expiry;
  }
  // The same cases again from the list call, which must agree with what each save reported.
  for (const json& s : ok("public_profile.list_shares")["shares"]) {
    bool want = false;
    for (const auto& [expiry, expired] : cases)
      if ((expiry.is_null() ? "none" : expiry.get<std::string>()) == s["title"]) want = expired;
    EXPECT_EQ(s["expired"], want) << s.dump();
    EXPECT_EQ(s["expires_at"].is_null(), s["title"] == "none");
  }
}

TEST_F(InsightRecords, AFifoInPlaceOfTheKeyFileFailsAtOnce) {
  // No share has been made yet in this test, so the key file does not exist and its name is free;
  // mkfifo would fail otherwise. The mode is the one a real key file has, so the kind of file is
  // all that is wrong with it.
  ASSERT_EQ(::mkfifo((dir_ / kWorkspaceKeyFile).c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits until somebody opens it for writing. The call runs
  // on its own thread so that such a wait shows as a timeout instead of hanging the whole test
  // run.
  auto listed = std::async(std::launch::async, [&] { return call("public_profile.list_shares"); });
  if (listed.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // The future from std::async waits for its thread when it is destroyed, so FAIL alone would
    // hang here. Opening the FIFO for writing lets the waiting reader go on.
    std::ofstream(dir_ / kWorkspaceKeyFile) << "x";  // frees the reader so the test can end
    FAIL() << "reading the key waits on a FIFO";
  }
  const auto r = listed.get();
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().code, "STORAGE.ERROR");
}

TEST_F(InsightRecords, SharesStoredBeforeSealsNamedTheirAccountListAsUnverified) {
  const std::string a = account("a", 4);
  const json saved = share(a, "old");
  // The share as an earlier version stored it: its profile sealed without a scope, the record
  // signed over the same fields.
  const auto key = WorkspaceKey::load_or_create(dir_);
  ASSERT_TRUE(key.has_value());
  // The sealed content names no account, project or details setting, so the signature can hold
  // while nothing ties the figures to the account in the row.
  const ProfileSeal old = seal_profile(*key, json{{"v", 1},
                                                  {"timestamp", "2025-01-01T00:00:00Z"},
                                                  {"summary", {{"n_trades", 4}}},
                                                  {"kpi_card", json::object()},
                                                  {"series_digest", "x"}});
  // The record signature covers the dump of these fields, so each value has to agree with the row.
  // The id and created_at are taken from the saved share, and the signature and payload from the
  // new seal; a value that differed would make the share list as tampered.
  const json record = {{"id", saved["id"]},           {"title", "old"},
                       {"signature", old.signature},  {"qr_payload", old.qr_payload},
                       {"show_trade_details", false}, {"account_id", a},
                       {"project_id", nullptr},       {"html_path", ""},
                       {"expires_at", nullptr},       {"created_at", saved["created_at"]}};
  // No WHERE is needed because the table holds one share. The three columns change in one
  // statement, so the record signature fits the new signature and payload.
  exec("UPDATE profile_shares SET signature = '" + old.signature + "', qr_payload = '" +
       old.qr_payload + "', record_signature = '" + key->sign(record.dump()) + "'");
  const json listed = ok("public_profile.list_shares")["shares"];
  ASSERT_EQ(listed.size(), 1u);
  // verified has three states: true, false, and null for a share whose scope cannot be checked.
  // Null comes with tampered false, so it is not reported as changed, but its summary is withheld
  // all the same.
  EXPECT_TRUE(listed[0]["verified"].is_null()) << "not checked";
  EXPECT_EQ(listed[0]["tampered"], false);
  EXPECT_FALSE(listed[0].contains("summary"));
  EXPECT_EQ(listed[0]["account_id"], a);
  // Such a profile is not taken as a new share either.
  json again = share_request(
      json{{"verification", {{"signature", old.signature}}}, {"qr_payload", old.qr_payload}}, a,
      "again");
  EXPECT_FALSE(call("public_profile.save_share", again).has_value());
}

}  // namespace
}  // namespace kovra::engine
