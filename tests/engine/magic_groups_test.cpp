// The per-EA (magic number) analyses and the alias records: hand-made accounts with known
// figures, a real statement that carries magic numbers, and refused parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "engine_fixture.hpp"

namespace kovra::engine {
namespace {

using testing::json;

// Checks the analyses that split an account's trades by magic number, and the alias records kept
// beside them. Most tests store a small table of rows through account, build the request with sel,
// and compare the answer with figures worked out from the rows. One test imports a real statement
// instead and checks that the groups add up to the account's totals. Trades without a magic number
// are reported as group 0 throughout.
const std::filesystem::path kFixtures = KOVRA_REAL_FIXTURES;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kJan15 = 1705276800;  // 2024-01-15T00:00:00Z, a Monday

class MagicGroups : public testing::EngineFixture {
 public:
  // One trade in short form. An empty magic means that the trade carries no number, which is not
  // the same input as 0 although both are reported under 0.
  struct Row {
    std::optional<std::int64_t> magic;
    const char* symbol;
    std::int64_t open;  // seconds after kJan15
    double profit;
  };

 protected:
  // Turns each row into a buy that closes 600 seconds after it opens, and stores them as one
  // report. The ticket is the row's position, starting at 1. A test that needs a second account
  // passes a hash other than the default.
  std::string account(const std::vector<Row>& rows, const std::string& hash = "magic") {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto at = kJan15 + rows[i].open;
      auto t = trade(std::to_string(i + 1), rows[i].symbol, "buy", at, at + 600, rows[i].profit);
      t.magic = rows[i].magic;
      r.trades.push_back(t);
    }
    auto s = store(r, hash);
    EXPECT_TRUE(s.has_value()) << (s ? "" : s.error().message);
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
  // Builds the selection that the analyses share, with project and filter null. Keys in extra are
  // added last, so they can also replace one of these, as the filter test does.
  static json sel(const std::string& account, json extra = json::object()) {
    json p = {{"account_id", account}, {"project_id", nullptr}, {"filter", nullptr}};
    for (const auto& [k, v] : extra.items()) p[k] = v;
    return p;
  }
};

// Magic 7 on EURUSD and GBPUSD, magic 9 on XAUUSD, and two trades without a magic number.
const std::vector<MagicGroups::Row> kThree = {
    {7, "EURUSD", 3 * 3600, 100.0},             // Tokyo 12:00: asia
    {7, "EURUSD", kDay + 13 * 3600, -50.0},     // London 13:00, New York 08:00: overlap
    {7, "GBPUSD", 2 * kDay + 10 * 3600, 30.0},  // London 10:00
    {9, "XAUUSD", 3 * 3600, -20.0},
    {9, "XAUUSD", kDay + 3 * 3600, -10.0},
    {std::nullopt, "EURUSD", 2 * kDay + 3 * 3600, 5.0},
    {std::nullopt, "EURUSD", 3 * kDay + 3 * 3600, 5.0},
};

// The groups come by falling net profit, 80, 10 and -30, and not by magic number.
TEST_F(MagicGroups, GroupsCarryTheirFiguresBestFirst) {
  const json g = ok("advanced.magic_groups", sel(account(kThree)))["groups"];
  ASSERT_EQ(g.size(), 3u);
  struct Want {
    std::int64_t magic;
    std::size_t count;
    double net, win_rate, expectancy;
    json profit_factor;
    json symbols;
  };
  // Magic 7 wins 100 and 30 and loses 50, so its net is 80, its expectancy 80 / 3 and its profit
  // factor 130 / 50 = 2.6. Group 0 has no loss to divide by, so its factor is null, while magic 9
  // has no win and gets a plain 0.
  const std::vector<Want> want = {
      {7, 3, 80.0, 200.0 / 3.0, 80.0 / 3.0, 130.0 / 50.0, {"EURUSD", "GBPUSD"}},
      {0, 2, 10.0, 100.0, 5.0, nullptr, {"EURUSD"}},
      {9, 2, -30.0, 0.0, -15.0, 0.0, {"XAUUSD"}},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g[i]["magic"], want[i].magic);
    EXPECT_EQ(g[i]["trade_count"], want[i].count);
    EXPECT_NEAR(g[i]["net_profit"].get<double>(), want[i].net, 1e-9);
    EXPECT_NEAR(g[i]["win_rate"].get<double>(), want[i].win_rate, 1e-9);
    EXPECT_NEAR(g[i]["expectancy"].get<double>(), want[i].expectancy, 1e-9);
    if (want[i].profit_factor.is_null()) {
      EXPECT_TRUE(g[i]["profit_factor"].is_null());
    } else {
      EXPECT_NEAR(g[i]["profit_factor"].get<double>(), want[i].profit_factor.get<double>(), 1e-9);
    }
    EXPECT_EQ(g[i]["symbols"], want[i].symbols);
  }
  // The first trade is dated by its opening and the last by its close: the 10:00 trade of the 17th
  // ends ten minutes later.
  EXPECT_EQ(g[0]["first_trade"], "2024-01-15T03:00:00Z");
  EXPECT_EQ(g[0]["last_trade"], "2024-01-17T10:10:00Z");
}

TEST_F(MagicGroups, MatricesHoldOneCellPerPairWithTrades) {
  const std::string a = account(kThree);
  const json sym = ok("advanced.magic_symbol_matrix", sel(a));
  EXPECT_EQ(sym["magics"], json({0, 7, 9}));
  EXPECT_EQ(sym["symbols"], json({"EURUSD", "GBPUSD", "XAUUSD"}));
  std::map<std::pair<std::int64_t, std::string>, double> cells;
  // Three magics and three symbols allow nine pairs, but trades exist for four. Comparing whole
  // maps also fails on an extra cell filled with zero. Trades of one pair are summed, such as 100
  // - 50 = 50 for magic 7 on EURUSD.
  for (const json& c : sym["matrix"]) cells[{c["magic"], c["symbol"]}] = c["net_profit"];
  const std::map<std::pair<std::int64_t, std::string>, double> want_sym = {
      {{0, "EURUSD"}, 10.0}, {{7, "EURUSD"}, 50.0}, {{7, "GBPUSD"}, 30.0}, {{9, "XAUUSD"}, -30.0}};
  EXPECT_EQ(cells, want_sym);

  const json ses = ok("advanced.magic_session_matrix", sel(a));
  // Here the sessions listed are just those in which trades fall; advanced.sessions_plus lists
  // five.
  EXPECT_EQ(ses["sessions"], json({"asia", "london", "overlap_lon_ny"}));
  cells.clear();
  for (const json& c : ses["matrix"]) cells[{c["magic"], c["session"]}] = c["net_profit"];
  const std::map<std::pair<std::int64_t, std::string>, double> want_ses = {
      {{0, "asia"}, 10.0},
      {{7, "asia"}, 100.0},
      {{7, "london"}, 30.0},
      {{7, "overlap_lon_ny"}, -50.0},
      {{9, "asia"}, -30.0}};
  EXPECT_EQ(cells, want_ses);
}

TEST_F(MagicGroups, CompareFollowsEachBalanceInTheOrderAsked) {
  // Asks for 9 before 7 to show that the request sets the order, and for 42, which has no trades.
  const json c = ok("advanced.magic_compare",
                    sel(account(kThree), {{"magics", {9, 7, 42}}, {"initial_balance", 1000.0}}));
  ASSERT_EQ(c["series"].size(), 3u);
  EXPECT_EQ(c["series"][0]["magic"], 9);
  const json& p7 = c["series"][1]["points"];
  ASSERT_EQ(p7.size(), 3u);
  // Each point is the balance after a close, stamped with the closing time: 1000 + 100 = 1100,
  // then 1050, then 1080.
  EXPECT_EQ(p7[0], json({{"equity", 1100.0}, {"time", "2024-01-15T03:10:00Z"}}));
  EXPECT_EQ(p7[2]["equity"], 1080.0);
  // A magic without trades keeps its place in both lists, so the positions still match the
  // request.
  EXPECT_TRUE(c["series"][2]["points"].empty());
  EXPECT_EQ(c["kpis"][2]["trade_count"], 0);
  // The fall from the peak of 1100 to 1050 is measured against that peak, giving about 4.55
  // percent.
  EXPECT_NEAR(c["kpis"][1]["max_drawdown_pct"].get<double>(), 50.0 / 1100.0 * 100.0, 1e-9);
  // Magic 9 loses 30 of its starting 1000.
  EXPECT_NEAR(c["kpis"][0]["return_pct"].get<double>(), -3.0, 1e-9);
}

TEST_F(MagicGroups, DetailOfOneMagicAndOfOneWithoutTrades) {
  const std::string a = account(kThree);
  const json d = ok("advanced.magic_detail", sel(a, {{"magic", 7}}));
  EXPECT_EQ(d["available"], true);
  EXPECT_EQ(d["trade_count"], 3);
  EXPECT_EQ(d["equity_curve"].size(), 3u);
  EXPECT_EQ(d["by_symbol"].size(), 2u);
  EXPECT_EQ(d["by_session"].size(), 3u);
  // A magic without trades is a normal answer marked as not available, with a reason, and not an
  // error.
  const json none = ok("advanced.magic_detail", sel(a, {{"magic", 8}}));
  EXPECT_EQ(none["available"], false);
  EXPECT_TRUE(none["reason"].is_string());
}

TEST_F(MagicGroups, CorrelationOfDailyReturns) {
  // Magic 1 and 2 earn the same each day (a correlation of exactly 1); magic 3 wins when they
  // lose. Magic 4 trades on one day only.
  std::vector<Row> rows;
  const double day_results[] = {40.0, -25.0, 10.0, 35.0, -60.0};
  // The three trades of a day open at different hours, so the magics can only match up by day and
  // not by time.
  for (int d = 0; d < 5; ++d) {
    rows.push_back({1, "EURUSD", d * kDay + 3600, day_results[d]});
    rows.push_back({2, "GBPUSD", d * kDay + 7200, day_results[d]});
    rows.push_back({3, "USDJPY", d * kDay + 9000, -day_results[d]});
  }
  const std::string a = account(rows);
  // A null list, like a missing one, takes in the magics that hold trades.
  const json c = ok("advanced.magic_correlation", sel(a, {{"magics", nullptr}}));
  EXPECT_FALSE(c.contains("message"));
  EXPECT_EQ(c["magics"], json({1, 2, 3}));
  EXPECT_EQ(c["days"], 5);
  // The matrix is the full 3 by 3 square: both orders of each pair, and each magic against itself.
  ASSERT_EQ(c["matrix"].size(), 9u);
  std::map<std::pair<std::int64_t, std::int64_t>, double> rho;
  for (const json& m : c["matrix"]) rho[{m["magic_a"], m["magic_b"]}] = m["rho"];
  // Indexing the map gives 0 for a missing pair, which fails each of the checks below.
  const auto at = [&](std::int64_t a, std::int64_t b) { return rho[std::make_pair(a, b)]; };
  EXPECT_NEAR(at(1, 2), 1.0, 1e-12);
  EXPECT_NEAR(at(2, 1), 1.0, 1e-12);
  EXPECT_NEAR(at(1, 1), 1.0, 1e-12);
  EXPECT_LT(at(1, 3), -0.99);

  // Only the listed magic numbers that hold trades; one alone cannot correlate.
  const json one = ok("advanced.magic_correlation", sel(a, {{"magics", {1, 77}}}));
  // 77 holds no trades and drops out, which leaves a single magic: the matrix is empty and a
  // message says why.
  EXPECT_EQ(one["magics"], json({1}));
  EXPECT_TRUE(one["matrix"].empty());
  EXPECT_TRUE(one["message"].is_string());

  // A day's result gathers every trade of the group closing that UTC day, however the other
  // groups' trades fall between them; trades without a magic number are group 0.
  std::vector<Row> mixed;
  // Magic 1 earns the day's result in two halves, with trades of magic 2 and group 0 closing
  // between them. Only if both halves are added up does its day equal that of magic 2.
  for (int d = 0; d < 5; ++d) {
    mixed.push_back({1, "EURUSD", d * kDay + 3600, day_results[d] / 2});
    mixed.push_back({2, "GBPUSD", d * kDay + 4000, day_results[d]});
    mixed.push_back({std::nullopt, "USDJPY", d * kDay + 5000, -day_results[d]});
    mixed.push_back({1, "EURUSD", d * kDay + 6000, day_results[d] / 2});
  }
  const json m =
      ok("advanced.magic_correlation", sel(account(mixed, "mixed"), {{"magics", nullptr}}));
  EXPECT_EQ(m["magics"], json({0, 1, 2}));
  EXPECT_EQ(m["days"], 5);
  ASSERT_EQ(m["matrix"].size(), 9u);
  // Cells run row by row over the magics 0, 1, 2, so index 5 is row 1, column 2, and index 1 is
  // row 0, column 1.
  EXPECT_NEAR(m["matrix"][5]["rho"].get<double>(), 1.0, 1e-12);  // 1 against 2
  EXPECT_NEAR(m["matrix"][1]["rho"].get<double>(), -1.0, 1e-3);  // 0 against 1

  const std::string two_days =
      account({{1, "EURUSD", 3600, 5.0}, {2, "EURUSD", kDay + 3600, 5.0}}, "two-days");
  // Two days are too few to correlate. The answer is still a success that names the magics and
  // explains itself in a message.
  const json short_span = ok("advanced.magic_correlation", sel(two_days));
  EXPECT_TRUE(short_span["message"].is_string());
  EXPECT_EQ(short_span["magics"], json({1, 2}));
}

TEST_F(MagicGroups, MagicListsAreCheckedAndBounded) {
  const std::string a = account(kThree);
  // One hundred and one entries, to go over the limit on the length of a list.
  json many = json::array();
  for (int i = 0; i < 101; ++i) many.push_back(i);
  // Compare needs a list of magics, whereas correlation accepts none. Also refused are a fraction
  // inside the list, a text in place of a list, and a detail request whose magic is missing or is
  // the text "7".
  const std::vector<std::pair<const char*, json>> bad = {
      {"advanced.magic_compare", sel(a)},
      {"advanced.magic_compare", sel(a, {{"magics", many}})},
      {"advanced.magic_compare", sel(a, {{"magics", {1, 2.5}}})},
      {"advanced.magic_correlation", sel(a, {{"magics", "1,2"}})},
      {"advanced.magic_correlation", sel(a, {{"magics", many}})},
      {"advanced.magic_detail", sel(a)},
      {"advanced.magic_detail", sel(a, {{"magic", "7"}})},
  };
  for (const auto& [method, params] : bad) {
    auto r = call(method, params);
    ASSERT_FALSE(r.has_value()) << method << params.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << method << params.dump();
  }
}

TEST_F(MagicGroups, AnAccountWithoutTradesHasNoGroups) {
  const std::string a = account({{1, "EURUSD", 0, 1.0}});
  // The account does hold a trade, but the filter names a symbol that it lacks. An empty selection
  // gives an empty list and not an error.
  const json g = ok("advanced.magic_groups", sel(a, {{"filter", {{"symbols", {"NOSUCH"}}}}}));
  EXPECT_TRUE(g["groups"].empty()) << g.dump();
}

TEST_F(MagicGroups, SessionsOfTheMarketOrNamedByTheUser) {
  const std::string a = account(kThree);
  const json market = ok("advanced.sessions_plus", sel(a));
  EXPECT_EQ(market["metric"], "win_rate");
  EXPECT_EQ(market["session_source"], "market");
  // Trades fall in just three of the five market sessions, so sessions without trades are listed
  // too.
  ASSERT_EQ(market["sessions"].size(), 5u);
  EXPECT_EQ(market["sessions"][0]["key"], "asia");
  EXPECT_EQ(market["sessions"][0]["trade_count"], 5);  // 100, -20, -10, 5, 5
  // Three wins in five trades.
  EXPECT_NEAR(market["sessions"][0]["value"].get<double>(), 60.0, 1e-9);
  EXPECT_EQ(market["best_session"], "london");  // one win of one
  // The one trade in the overlap is a loss, so its win rate is 0.
  EXPECT_EQ(market["worst_session"], "overlap_lon_ny");

  // Two named sessions in UTC, one past midnight; the 16th is left out as a holiday.
  const json custom = ok("advanced.sessions_plus",
                         sel(a, {{"metric", "net_profit"},
                                 {"custom_sessions",
                                  {{{"name", "night"}, {"start", "22:00"}, {"end", "04:00"}},
                                   {{"name", "day"}, {"start", "09:00"}, {"end", "24:00"}}}},
                                 {"holidays", {"2024-01-16"}}}));
  EXPECT_EQ(custom["session_source"], "custom");
  // The losses of 50 and 10 fall on the 16th and are left out before the sessions are summed.
  EXPECT_EQ(custom["holiday_trades_excluded"], 2);
  // Nothing remains between 04:00 and 09:00, the gap that neither named session covers.
  EXPECT_EQ(custom["unassigned_trades"], 0);
  EXPECT_EQ(custom["sessions"][0]["key"], "night");
  // The night runs from 22:00 over midnight to 04:00, so it takes the four remaining 03:00 trades,
  // which sum to 90. The day session keeps the 30 earned at 10:00.
  EXPECT_NEAR(custom["sessions"][0]["value"].get<double>(), 100.0 - 20.0 + 5.0 + 5.0, 1e-9);
  // 24:00 is accepted as an end and returned as written, not turned into 00:00.
  EXPECT_EQ(custom["sessions"][1]["end"], "24:00");
  EXPECT_NEAR(custom["sessions"][1]["value"].get<double>(), 30.0, 1e-9);
  EXPECT_EQ(custom["best_session"], "night");

  // In order: an unknown metric, a date in another format, a date that is not text, a session with
  // equal start and end, an hour without its leading zero, a session without a name, two sessions
  // of the same name, and a text in place of the list.
  const std::vector<json> bad = {
      {{"metric", "sharpe"}},
      {{"holidays", {"16/01/2024"}}},
      {{"holidays", json::array({"2024-01-16", 3})}},
      {{"custom_sessions", {{{"name", "x"}, {"start", "09:00"}, {"end", "09:00"}}}}},
      {{"custom_sessions", {{{"name", "x"}, {"start", "9:00"}, {"end", "10:00"}}}}},
      {{"custom_sessions", {{{"start", "08:00"}, {"end", "10:00"}}}}},
      {{"custom_sessions",
        {{{"name", "x"}, {"start", "08:00"}, {"end", "10:00"}},
         {{"name", "x"}, {"start", "11:00"}, {"end", "12:00"}}}}},
      {{"custom_sessions", "asia"}},
  };
  for (const json& extra : bad) {
    auto r = call("advanced.sessions_plus", sel(a, extra));
    ASSERT_FALSE(r.has_value()) << extra.dump();
    EXPECT_EQ(r.error().code, "RPC.INVALID_PARAMS") << extra.dump();
  }
}

// The per-magic figures of a real statement add up to the account's own.
TEST_F(MagicGroups, RealStatementSplitsIntoItsMagicNumbers) {
  const std::string path = (kFixtures / "mt4_html/startrader-gbk-magic-comment-rows.htm").string();
  const json imported = ok("imports.run", {{"file_path", path}});
  const json p = sel(imported["account_id"]);
  const json basic = ok("metrics.basic", p);
  const json groups = ok("advanced.magic_groups", p)["groups"];
  // Without groups the loop over by_magic would check nothing and still pass.
  ASSERT_FALSE(groups.empty());
  std::int64_t trades = 0;
  double net = 0.0;
  std::map<std::int64_t, double> by_magic;
  for (const json& g : groups) {
    trades += g["trade_count"].get<std::int64_t>();
    net += g["net_profit"].get<double>();
    by_magic[g["magic"]] = g["net_profit"];
  }
  // Each trade must land in exactly one group for the count to match that of the whole account.
  // The money sums get a small tolerance for rounding, since they are added up in a different
  // order.
  EXPECT_EQ(trades, basic["trade_count"].get<std::int64_t>());
  EXPECT_NEAR(net, basic["net_profit"].get<double>(), 1e-6);
  for (const char* method : {"advanced.magic_symbol_matrix", "advanced.magic_session_matrix"}) {
    std::map<std::int64_t, double> cells;
    const json matrix = ok(method, p)["matrix"];
    // Adds up a magic's cells over its symbols or sessions, which must give back the net profit of
    // its group. A magic missing from the matrix would read as 0.
    for (const json& c : matrix) cells[c["magic"]] += c["net_profit"].get<double>();
    for (const auto& [magic, v] : by_magic) EXPECT_NEAR(cells[magic], v, 1e-6) << method << magic;
  }
  // The risk and excursion methods answer what the risk pack holds for the same selection.
  const json pack = ok("packs.risk", p);
  // Compared as whole JSON values without a tolerance, so both methods must return exactly the
  // same numbers as the pack.
  EXPECT_EQ(ok("advanced.risk_metrics", p), pack["advanced"]);
  EXPECT_EQ(ok("advanced.mfe_mae", p), pack["mfe_mae"]);
}

TEST_F(MagicGroups, AliasesAreKeptPerAccountAndMagic) {
  const std::string a = account(kThree);
  const std::string b = account({{7, "EURUSD", 0, 1.0}}, "other");
  // An empty alias is allowed and stored as it is.
  const json first =
      ok("magic_aliases.upsert",
         {{"account_id", a}, {"magic", 7}, {"alias", ""}, {"color", "#94a3b8"}, {"notes", ""}});
  EXPECT_EQ(first["alias"], "");
  // The same account and magic again, so this replaces the first record instead of adding one. The
  // alias is trimmed on the way in.
  ok("magic_aliases.upsert", {{"account_id", a},
                              {"magic", 7},
                              {"alias", " Trend EA "},
                              {"color", "#3b82f6"},
                              {"notes", "v2"}});
  ok("magic_aliases.upsert", {{"account_id", a}, {"magic", -5}, {"alias", "网格"}});
  // The same magic under another account is a separate record and must not show up in the list for
  // a.
  ok("magic_aliases.upsert", {{"account_id", b}, {"magic", 7}, {"alias", "other"}});
  const json items = ok("magic_aliases.list", {{"account_id", a}})["items"];
  ASSERT_EQ(items.size(), 2u);
  // Sorted by magic number, so -5 comes before 7 although it was added later.
  EXPECT_EQ(items[0]["magic"], -5);
  // This record was saved without a colour and receives the default.
  EXPECT_EQ(items[0]["color"], "#94a3b8");
  EXPECT_EQ(items[1]["alias"], "Trend EA");
  EXPECT_EQ(items[1]["color"], "#3b82f6");
  EXPECT_EQ(items[1]["notes"], "v2");

  EXPECT_EQ(ok("magic_aliases.delete", {{"account_id", a}, {"magic", 7}})["deleted"], true);
  // Deleting an alias that is already gone reports false and not an error.
  EXPECT_EQ(ok("magic_aliases.delete", {{"account_id", a}, {"magic", 7}})["deleted"], false);
  EXPECT_EQ(ok("magic_aliases.list", {{"account_id", a}})["items"].size(), 1u);

  // Refused: unknown account, missing keys, over-long texts; nothing is stored.
  const std::vector<std::pair<json, const char*>> bad = {
      {{{"account_id", "nope"}, {"magic", 1}}, "NOT_FOUND"},
      {{{"account_id", a}}, "RPC.INVALID_PARAMS"},
      {{{"account_id", ""}, {"magic", 1}}, "RPC.INVALID_PARAMS"},
      {{{"account_id", a}, {"magic", 1}, {"alias", std::string(200, 'x')}}, "RPC.INVALID_PARAMS"},
      {{{"account_id", a}, {"magic", 1}, {"color", 3}}, "RPC.INVALID_PARAMS"},
  };
  // An unknown account is NOT_FOUND, while an empty account id counts as a malformed request.
  for (const auto& [params, code] : bad) {
    auto r = call("magic_aliases.upsert", params);
    ASSERT_FALSE(r.has_value()) << params.dump();
    EXPECT_EQ(r.error().code, code) << params.dump();
  }
  // What remains is -5 of account a and 7 of account b, so none of the refused calls left a
  // record.
  EXPECT_EQ(count("magic_aliases"), 2);
  auto unknown = call("magic_aliases.list", {{"account_id", "nope"}});
  ASSERT_FALSE(unknown.has_value());

  // Deleting an account removes its aliases.
  ok("accounts.delete", {{"id", b}, {"hard", true}});
  // Only the -5 record of account a is left.
  EXPECT_EQ(count("magic_aliases"), 1);
}

}  // namespace
}  // namespace kovra::engine
