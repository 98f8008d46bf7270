// Runs of the EA library as read-only accounts: registered from a view pack or a dataset, read
// by the analyses like any account, refused every write, and gone with their row.
#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::EngineFixture;
using testing::json;

// Registers runs of the EA library and follows their accounts through reading, refused writes,
// replacement and removal. The helper makes six trades, of which the first and fourth lose 40 and
// the other four win 100, so the net is 400 - 80 = 320, the figure the run states and the analysis
// must reach. One route hands the trades over in a view pack, the other in a dataset. Each test
// starts with an empty workspace, so the row counts are totals.
json library_trades() {
  json trades = json::array();
  // The day is written as "0" plus i + 1, which gives valid dates for at most nine trades.
  for (int i = 0; i < 6; ++i) {
    // The open time has no zone or seconds while the close time is full ISO with a Z, so both
    // spellings must be readable.
    trades.push_back({{"ticket", 100 + i},
                      {"symbol", "EURUSD"},
                      {"side", i % 2 ? "sell" : "buy"},
                      {"lots", 0.1},
                      {"open_time", "2024-01-0" + std::to_string(i + 1) + " 08:00"},
                      {"close_time", "2024-01-0" + std::to_string(i + 1) + "T10:30:15Z"},
                      {"open_price", 1.1},
                      {"close_price", 1.2},
                      {"profit", i % 3 == 0 ? -40.0 : 100.0}});
  }
  return trades;
}

// The id links the calls: the later ones name the run only by "run-1". Balance and leverage come
// back as the analysis basis.
const json kRun = {{"id", "run-1"},          {"eaId", "ea-1"},
                   {"eaName", "Alpha"},      {"title", "2024"},
                   {"symbol", "EURUSD"},     {"timeframe", "H1"},
                   {"initialBalance", 5000}, {"currency", "USD"},
                   {"leverage", 200},        {"dateFrom", "2024-01-01"},
                   {"dateTo", "2024-01-06"}, {"metrics", {{"netProfit", 320}}}};

class EaLibraryMethods : public EngineFixture {
 protected:
  // Sends the same run id unless another run is passed, so a second call registers the run again
  // rather than adding one.
  json register_run(const json& run = kRun) {
    return ok(
        "ea_library.register_remote_run",
        {{"run", run},
         {"viewpack",
          {{"filesDigest", std::string(64, 'a')}, {"files", {{"trades", library_trades()}}}}}});
  }
};

TEST_F(EaLibraryMethods, ARegisteredRunIsAReadOnlyAccountTheAnalysesRead) {
  const json opened = register_run();
  const std::string account = opened["account_id"];
  EXPECT_EQ(opened["remote"], true);
  EXPECT_EQ(opened["storage_mode"], "remote_viewpack");
  EXPECT_EQ(opened["trade_count"], 6);
  EXPECT_EQ(opened["analysis_basis"]["initialBalance"], 5000.0);
  EXPECT_EQ(opened["analysis_basis"]["leverage"], 200);

  // Listed only with the library's accounts; analysed like any account.
  EXPECT_EQ(ok("accounts.list").size(), 0u);
  const json all = ok("accounts.list", {{"include_library", true}});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]["source_type"], "ea_library");
  const json basic = ok("metrics.basic", {{"account_id", account}, {"initial_balance", 5000}});
  // Searching the text keeps the check independent of where the figure sits in the answer, and
  // matches both 320 and 320.0.
  const std::string figures = basic.dump();
  EXPECT_NE(figures.find("\"net_profit\":320"), std::string::npos) << figures;

  // Every write to it is refused, and nothing changes.
  auto conn = store_->connect();
  // Any row will do, as this run owns all the trades in the store.
  auto stmt = conn->db().prepare("SELECT id FROM trades LIMIT 1");
  ASSERT_TRUE(stmt->step().value());
  const std::int64_t trade_id = stmt->int64(0);
  const std::string import_id = opened["import_id"];
  // One write for each kind of target: a trade, an import, a note on the account and the account
  // itself.
  const std::vector<std::pair<std::string, json>> writes = {
      {"trades.update_tag", {{"trade_id", trade_id}, {"tag", "mine"}}},
      {"imports.undo", {{"import_id", import_id}}},
      {"notes.create", {{"title", "n"}, {"content_md", "x"}, {"account_id", account}}},
      {"accounts.update", {{"id", account}, {"patch", {{"name", "renamed"}}}}},
  };
  for (const auto& [method, params] : writes) {
    SCOPED_TRACE(method);
    auto r = call(method, params);
    ASSERT_FALSE(r.has_value());
    // The code is checked too, so that a call failing for some other reason does not pass as a
    // refusal.
    EXPECT_EQ(r.error().code, "EA_LIBRARY.READ_ONLY");
  }
  // Undoing the import would have removed the trades, and the note would have added a row; neither
  // count may move.
  EXPECT_EQ(count("trades"), 6);
  EXPECT_EQ(count("notes"), 0);

  // Opening it again names the same account and stamps the opening.
  const json again = ok("ea_library.open_cached_run", {{"run_id", "run-1"}});
  EXPECT_EQ(again["account_id"], account);
  EXPECT_EQ(again["analysis_basis"]["initialBalance"], 5000.0);
}

TEST_F(EaLibraryMethods, RegisteringAgainReplacesTheCopyAndRevocationRemovesIt) {
  const std::string first = register_run()["account_id"];
  const std::string second = register_run()["account_id"];
  // The id changes while the count stays 1: the old account is replaced, not updated, so an id
  // kept from the first registration no longer names anything.
  EXPECT_NE(first, second);
  EXPECT_EQ(count("accounts"), 1);
  EXPECT_EQ(count("ea_library_cached_runs"), 1);

  // Gives the run a stored ticket first, so the removal below has to cope with more than the
  // account and its trades.
  ok("ea_library.add_viewpack_ticket", {{"run_id", "run-1"}, {"ticket", {{"k", 1}}}});
  const json gone = ok("ea_library.invalidate_run", {{"run_id", "run-1"}, {"reason", "revoked"}});
  EXPECT_EQ(gone["invalidated"], true);
  EXPECT_EQ(gone["account_id"], second);
  EXPECT_EQ(count("accounts"), 0);
  EXPECT_EQ(count("trades"), 0);
  EXPECT_EQ(count("ea_library_cached_runs"), 0);
  // Repeating the removal is no error; it answers false because nothing is left to remove. Opening
  // the run, by contrast, fails.
  EXPECT_EQ(ok("ea_library.invalidate_run",
               {{"run_id", "run-1"}, {"reason", "tombstoned"}})["invalidated"],
            false);
  EXPECT_EQ(ok("ea_library.delete_cached_run", {{"run_id", "run-1"}})["deleted"], false);
  EXPECT_FALSE(call("ea_library.open_cached_run", {{"run_id", "run-1"}}).has_value());
}

TEST_F(EaLibraryMethods, ADatasetIsCachedAndBadTradesStoreNothing) {
  const json cached = ok("ea_library.cache_run",
                         {{"run", kRun},
                          {"dataset", {{"trades", library_trades()}, {"ea", {{"name", "Alpha"}}}}},
                          {"dataset_sha256", std::string(64, 'b')}});
  EXPECT_EQ(cached["storage_mode"], "dataset");
  EXPECT_EQ(cached["remote"], false);
  // Also empties the workspace, so that the zero counts at the end speak only for the refused
  // runs.
  EXPECT_EQ(ok("ea_library.delete_cached_run", {{"run_id", "run-1"}})["deleted"], true);

  json bad = library_trades();
  // Only the fourth of six trades is bad. The whole run must be refused, with none of the good
  // rows kept.
  bad[3]["side"] = "long";
  // Three kinds of unusable trades: a list with one bad row, an empty list and a value that is no
  // list.
  for (const json& trades : {bad, json::array(), json("x")}) {
    auto r = call("ea_library.register_remote_run",
                  {{"run", kRun}, {"viewpack", {{"files", {{"trades", trades}}}}}});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS");
  }
  EXPECT_EQ(count("accounts"), 0);
  EXPECT_EQ(count("ea_library_cached_runs"), 0);
}

}  // namespace
}  // namespace kovra::engine
