// "portfolio_master.search": parameters, limits, early results and result, NumPy-made reference
// figures, and independence from the number of threads.
#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "call.hpp"
#include "kovra/portfolio_master_request.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;

// Most tests send JSON under this name through call_ok and call_error; two also fill a Request and
// call portfolio_master::search directly, the typed road. Messages are compared as whole strings,
// so a reworded message in the library breaks the tables below.
constexpr const char* kMethod = "portfolio_master.search";

// Day returns of n accounts over `days` days: each its own cycle and drift.
Json matrix(std::size_t n, std::size_t days) {
  Json rows = Json::array();
  for (std::size_t a = 0; a < n; ++a) {
    Json row = Json::array();
    for (std::size_t t = 0; t < days; ++t) {
      // The drift goes by a % 4: -0.0005, 0, 0.0005, 0.001. The account number also sets the speed
      // and phase of the sine, so rows differ in shape as well as level; account 0 on day 0 gives
      // -0.0005 + 0.01 * sin(0) = -0.0005.
      const double x =
          0.0005 * (static_cast<double>(a % 4) - 1.0) +
          0.01 * std::sin(0.3 * static_cast<double>(t * (a + 1)) + static_cast<double>(a));
      // Rounding to six decimals drops the last bits of sin, which can differ between math
      // libraries and would otherwise reach the search.
      row.push_back(std::round(x * 1e6) / 1e6);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The names A0, A1, ... are distinct, which the search demands: InputErrors shows that a repeated
// id is refused.
Json ids(std::size_t n) {
  Json out = Json::array();
  for (std::size_t i = 0; i < n; ++i) out.push_back("A" + std::to_string(i));
  return out;
}

// A valid request to be patched. profit_net keeps two entries whatever n and days are, since its
// length is not tied to the accounts or the matrix; it only has to be there and not empty.
Json base(std::size_t n, std::size_t days = 30) {
  return {{"profit_net", {1.0, -2.0}},
          {"account_ids", ids(n)},
          {"daily_returns_matrix", matrix(n, days)}};
}

// p is taken by value, so the caller's object stays as it was. update replaces whole top-level
// keys: a patch with "constraints" sets the full object and merges nothing into it.
Json with(Json p, const Json& patch) {
  p.update(patch);
  return p;
}

// The complete record of a search that stops early. It is compared as a whole, so a key added to
// or dropped from the library's early result fails the test. k is null here because no portfolio
// size has been settled, and the message appears a second time as the sole warning.
Json unavailable(const char* message, std::size_t count) {
  return {{"available", false},
          {"message", message},
          {"n_accounts_total", count},
          {"k", nullptr},
          {"method", "portfolio_search"},
          {"account_stats", Json::array()},
          {"single_account_stats", Json::array()},
          {"top_portfolios", Json::array()},
          {"pareto_frontier", Json::array()},
          {"pareto_frontier_total", 0},
          {"pareto_frontier_sampled", false},
          {"correlation_matrix", Json::array()},
          {"warnings", {message}}};
}

TEST(PortfolioSearch, EarlyResults) {
  struct Case {
    Json params;
    const char* message;
    // Expected n_accounts_total. It is 0 when profit_net is empty, even with three ids given, and
    // otherwise the number of ids.
    std::size_t count;
  };
  // The rows follow the order of the checks: profits, then at least two accounts, then the matrix.
  // Within the matrix come its presence, one row per account, equal row lengths, and enough days.
  // These are successful calls with available false, not errors.
  const std::vector<Case> cases = {
      {with(base(3), {{"profit_net", Json::array()}}), "need profit_net", 0},
      {{{"account_ids", ids(3)}}, "need profit_net", 0},
      {{{"profit_net", {1}}}, "need at least 2 accounts", 0},
      {with(base(3), {{"account_ids", {"only"}}}), "need at least 2 accounts", 1},
      {with(base(2), {{"daily_returns_matrix", nullptr}}), "missing daily_returns_matrix", 2},
      {with(base(2), {{"daily_returns_matrix", "rows"}}), "missing daily_returns_matrix", 2},
      {with(base(2), {{"daily_returns_matrix", {{0.1, 0.2}}}}),
       "daily_returns_matrix size mismatch", 2},
      {with(base(2), {{"daily_returns_matrix", {{0.1, 0.2, 0.3}, {0.1, 0.2, 0.3, 0.4}}}}),
       "daily_returns_matrix row length mismatch", 2},
      {with(base(2), {{"daily_returns_matrix", {Json::array(), Json::array()}}}),
       "need valid daily returns", 2},
  };
  for (const Case& c : cases) {
    // A copy, because the non-const [] used on account_ids below does not work on the const case.
    Json p = c.params;
    Json r;
    if (p.contains("profit_net")) {
      r = call_ok(kMethod, p);
    } else {
      // Without the primary key the dispatcher declines; the typed road still answers.
      const std::vector<std::string> list = p["account_ids"];
      // profit_net is left unset, which the typed road answers with the same "need profit_net"
      // record as an empty list. The list of ids is a named local, so it lives until the search
      // returns.
      portfolio_master::Request req;
      req.account_ids = list;
      r = portfolio_master::search(req).value();
    }
    EXPECT_EQ(r, unavailable(c.message, c.count)) << c.message;
  }
  // The other half of the case above: a request with ids but no profit_net gets no answer at all
  // from the dispatcher.
  EXPECT_FALSE(dispatch_method(kMethod, {{"account_ids", ids(2)}}));
}

TEST(PortfolioSearch, InputErrors) {
  // 129 is one more than the 128 accounts, matrix rows and account_stats entries the search takes,
  // so the same count serves three cases.
  Json long_ids = ids(129), dup_stats = Json::array();
  for (int i = 0; i < 129; ++i) dup_stats.push_back(Json::object());
  std::string name160, name161;
  // The letter é is one character but two bytes in UTF-8. A limit counted in bytes would refuse
  // name160, while a limit in characters refuses only name161.
  for (int i = 0; i < 160; ++i) name160 += "é";
  name161 = name160 + "x";
  Json rows129 = Json::array();
  for (int i = 0; i < 129; ++i) rows129.push_back({0.0});
  struct Case {
    Json params;
    const char* message;
  };
  // Several rows hold two faults and pin which one is reported. For ids {"", 5} the length at
  // index 0 wins over the type at index 1, so ids are read one by one. Cells of row 0 are checked
  // before the type of row 1. Three ids with a repeat, or 129 rows for two accounts, give an error
  // and not the early size mismatch result. A null balance gets the range message, not the one for
  // a wrong type.
  const std::vector<Case> cases = {
      {with(base(2), {{"profit_net", "x"}}), "profit_net 必须是数组"},
      {with(base(2), {{"profit_net", {1, "a"}}}), "profit_net[1] 必须是有限数字"},
      {with(base(2), {{"profit_net", {1, nullptr}}}), "profit_net[1] 必须是有限数字"},
      {with(base(2), {{"profit_net", Json(std::vector<double>(1000001, 1.0))}}),
       "profit_net 最多允许 1000000 项"},
      {with(base(2), {{"account_ids", "x"}}), "account_ids 必须是数组"},
      {with(base(2), {{"account_ids", long_ids}}), "组合搜索最多允许 128 个账户"},
      {with(base(2), {{"account_ids", {"a", 5}}}), "account_ids[1] 必须是字符串"},
      {with(base(2), {{"account_ids", {"a", ""}}}), "account_ids[1] 长度必须在 1..160"},
      {with(base(2), {{"account_ids", {"", 5}}}), "account_ids[0] 长度必须在 1..160"},
      {with(base(2), {{"account_ids", {"a", name161}}}), "account_ids[1] 长度必须在 1..160"},
      {with(base(2), {{"account_ids", {"a", "b", "a"}}}), "account_ids 不允许重复"},
      {with(base(2), {{"daily_returns_matrix", rows129}}), "daily_returns_matrix 最多允许 128 行"},
      {with(base(2), {{"daily_returns_matrix", {{0.1}, "x"}}}),
       "daily_returns_matrix[1] 必须是数组"},
      {with(base(2), {{"daily_returns_matrix", {{0.1, 0.2, 2000000}, "x"}}}),
       "daily_returns_matrix[0][2] 绝对值过大"},
      {with(base(2), {{"daily_returns_matrix", {{0.1, 0.2, 0.3}, {0.1, 0.2, -2000000}}}}),
       "daily_returns_matrix[1][2] 绝对值过大"},
      {with(base(2), {{"daily_returns_matrix", {Json(std::vector<double>(100001, 0.0))}}}),
       "daily_returns_matrix 每行最多允许 100000 项"},
      {with(base(2), {{"account_balances", "x"}}), "account_balances 必须是数组"},
      {with(base(2), {{"account_balances", {1}}}), "account_balances 长度必须与 account_ids 一致"},
      {with(base(2), {{"account_balances", {1, "a"}}}), "account_balances[1] 必须是数字"},
      {with(base(2), {{"account_balances", {100, 0}}}),
       "account_balances[1] 必须在 0..1000000000000000"},
      {with(base(2), {{"account_balances", {nullptr, 1}}}),
       "account_balances[0] 必须在 0..1000000000000000"},
      {with(base(2), {{"account_balances", {1, 2e15}}}),
       "account_balances[1] 必须在 0..1000000000000000"},
      {with(base(2), {{"account_stats", "x"}}), "account_stats 必须是数组"},
      {with(base(2), {{"account_stats", nullptr}}), "account_stats 必须是数组"},
      {with(base(2), {{"account_stats", dup_stats}}), "account_stats 最多允许 128 项"},
      {with(base(2), {{"constraints", 5}}), "constraints 必须是对象"},
      {with(base(2), {{"constraints", {1, 2}}}), "constraints 必须是对象"},
  };
  for (const Case& c : cases) EXPECT_EQ(call_error(kMethod, c.params), c.message) << c.message;
  // 160 scalar values (320 bytes) are fine.
  EXPECT_EQ(call_ok(kMethod, with(base(2), {{"account_ids", {"a", name160}}}))["available"], true);
}

TEST(PortfolioSearch, CellsTotalIsBoundedOnTheTypedRoad) {
  // Each row is at the limit of 100000 cells and 51 rows are fewer than 128, so neither of those
  // limits applies. Together they hold 5100000 cells, above the 5000000 allowed.
  const std::vector<double> row(100000, 0.0);
  // All 51 spans view the one row, so the test allocates 100000 doubles and not 5.1 million. The
  // row must outlive them.
  std::vector<std::span<const double>> rows(51, row);
  std::vector<std::string> names;
  for (int i = 0; i < 51; ++i) names.push_back("A" + std::to_string(i));
  const std::vector<double> profits{1.0};
  portfolio_master::Request r;
  r.profit_net = profits;
  r.account_ids = names;
  r.daily_returns_matrix = rows;
  const auto out = portfolio_master::search(r);
  // ASSERT, not EXPECT: error() may be read only when out holds no value.
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().message, "daily_returns_matrix 最多允许 5000000 个单元格");
}

TEST(PortfolioSearch, CountAndWorkLimits) {
  struct Case {
    Json params;
    const char* message;
  };
  // One day keeps the other products small, so with k = 64 the number of combinations, about
  // 2.4e37, is what gets refused.
  Json wide = base(128, 1);
  // The figures behind the refusals: 128 × 128 × 4000 = 65536000 for the correlations; 10000 × 30
  // × 20 × 20 = 120000000 for the search, where the default of 2000 combinations makes 24000000
  // and passes; 10000 × 18 × 30 × 29 × 30 × 30, about 1.4e11, for risk_parity against its limit of
  // 1e10.
  const std::vector<Case> cases = {
      {with(wide, {{"k", 64}}), "组合数量超出安全范围，请缩小账户数或 K"},
      {base(128, 4000), "账户数 × 账户数 × 交易日数量过大；请缩小账户或日期范围"},
      {with(base(40, 30), {{"k", 20}, {"constraints", {{"max_combinations", 10000}}}}),
       "组合数 × 交易日 × 组合维度工作量过大；请缩小范围或减少搜索数量"},
      {with(base(60, 10),
            {{"k", 30},
             {"constraints", {{"max_combinations", 10000}, {"weight_method", "risk_parity"}}}}),
       "risk_parity 权重搜索工作量过大：组合数 × 18 × K × (K − 1) × K × K 不能超过 "
       "10000000000；请减少搜索数量、缩小 K 或改用其他权重方法"},
  };
  for (const Case& c : cases) EXPECT_EQ(call_error(kMethod, c.params), c.message) << c.message;
  // Within the limits: 40 × 40 × 30 and 2000 × 30 × 400 (default max_combinations).
  EXPECT_EQ(call_ok(kMethod, with(base(40, 30), {{"k", 20}}))["searched_combinations"], 2000);
}

TEST(PortfolioSearch, SilentlyCorrectedSettings) {
  struct Case {
    const char* name;
    Json patch;
    // The checks read a const Json, where [] on a missing key is undefined and does not yield
    // null. A check may therefore name only keys that the result carries.
    std::function<void(const Json&)> check;
  };
  // All cases run on four accounts, where the default k is 3. An integer k out of range is clamped
  // (7 to 4, -3 to 2), but a float, or an integer as large as 2^64 - 1, is dropped for the
  // default: 2.0 gives 3, not 2. An initial_balance out of range gives 10000 and is not clamped.
  // With k = 2 there are six portfolios, so a top_n of 2.5 still lists all six.
  const std::vector<Case> cases = {
      {"initial_balance null",
       {{"initial_balance", nullptr}},
       [](const Json& r) { EXPECT_EQ(r["initial_balance"], 10000.0); }},
      {"initial_balance 0",
       {{"initial_balance", 0}},
       [](const Json& r) { EXPECT_EQ(r["initial_balance"], 10000.0); }},
      {"initial_balance -5",
       {{"initial_balance", -5}},
       [](const Json& r) { EXPECT_EQ(r["initial_balance"], 10000.0); }},
      {"initial_balance 2e15",
       {{"initial_balance", 2e15}},
       [](const Json& r) { EXPECT_EQ(r["initial_balance"], 10000.0); }},
      {"initial_balance text",
       {{"initial_balance", "5000"}},
       [](const Json& r) {
         EXPECT_EQ(r["initial_balance"], 5000.0);
         // Three of four accounts at 1250 each.
         EXPECT_EQ(r["top_portfolios"][0]["stats"]["initial_balance"], 3750.0);
       }},
      {"k above n",
       {{"k", 7}},
       [](const Json& r) {
         // k falls to the number of accounts, which leaves the single portfolio of all four.
         EXPECT_EQ(r["k"], 4);
         EXPECT_EQ(r["total_combinations"], 1);
       }},
      {"negative k", {{"k", -3}}, [](const Json& r) { EXPECT_EQ(r["k"], 2); }},
      {"float k", {{"k", 2.0}}, [](const Json& r) { EXPECT_EQ(r["k"], 3); }},
      {"huge k", {{"k", 18446744073709551615ULL}}, [](const Json& r) { EXPECT_EQ(r["k"], 3); }},
      {"capital E",
       {{"constraints", {{"weight_method", "Equal"}}}},
       [](const Json& r) {
         // Method names are case-sensitive. An unknown name falls back to equal and says so in the
         // warnings.
         EXPECT_EQ(r["weight_method"], "equal");
         EXPECT_EQ(r["warnings"], Json({"未知权重方法 Equal，已回退为 equal"}));
       }},
      {"numeric method",
       {{"constraints", {{"weight_method", 5}}}},
       [](const Json& r) {
         // A method that is not text also falls back to equal, but without a warning, unlike an
         // unknown name.
         EXPECT_EQ(r["weight_method"], "equal");
         EXPECT_EQ(r["warnings"], Json::array());
       }},
      {"max_combinations 0 samples one",
       {{"k", 2}, {"constraints", {{"max_combinations", 0}}}},
       [](const Json& r) {
         // A limit of 0 is raised to 1. As six portfolios exceed 1, the search takes the sampling
         // path and warns with the corrected limit, not the given one.
         EXPECT_EQ(r["searched_combinations"], 1);
         EXPECT_EQ(r["method"], "sampled_weighted_search");
         EXPECT_EQ(r["warnings"], Json({"组合数量 6 超过 1，已用随机抽样搜索替代简单截断"}));
       }},
      {"top_n float is default",
       {{"k", 2}, {"constraints", {{"top_n", 2.5}}}},
       [](const Json& r) { EXPECT_EQ(r["top_portfolios"].size(), 6U); }},
      {"top_n clamped",
       {{"k", 2}, {"constraints", {{"top_n", -4}}}},
       [](const Json& r) { EXPECT_EQ(r["top_portfolios"].size(), 1U); }},
      {"limits not numbers",
       {{"constraints", {{"min_sharpe", "x"}, {"max_dd_pct", nullptr}}}},
       [](const Json& r) { EXPECT_EQ(r["available"], true); }},
      {"stats copied twice",
       {{"account_stats", {{{"account_id", "A0"}, {"sharpe", 1.5}}, 7}}},
       [](const Json& r) {
         // Entries pass through unread: even the 7, which is no object, comes back in both lists.
         EXPECT_EQ(r["account_stats"], Json::parse(R"([{"account_id":"A0","sharpe":1.5},7])"));
         EXPECT_EQ(r["single_account_stats"], r["account_stats"]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(call_ok(kMethod, with(base(4), c.patch)));
  }
}

TEST(PortfolioSearch, UnusableCellsReadAsZero) {
  Json clean = base(3, 5), dirty = clean;
  // The clean matrix holds real zeros in just the three cells that the dirty one spoils below.
  clean["daily_returns_matrix"][1][2] = 0.0;
  clean["daily_returns_matrix"][2][0] = 0.0;
  clean["daily_returns_matrix"][0][4] = 0.0;
  dirty["daily_returns_matrix"][1][2] = "abc";
  dirty["daily_returns_matrix"][2][0] = nullptr;
  // A boolean is not read as a number: true counts as 0, not 1.
  dirty["daily_returns_matrix"][0][4] = true;
  // Comparing the dumped text is stricter than ==, under which the integer 0 equals 0.0.
  EXPECT_EQ(call_ok(kMethod, dirty).dump(), call_ok(kMethod, clean).dump());
}

TEST(PortfolioSearch, ResultShapeAndCorrelationMatrix) {
  Json p = base(3, 40);
  p["daily_returns_matrix"][2] = Json(std::vector<double>(40, 0.001));  // no variance
  const Json r = call_ok(kMethod, p);
  EXPECT_EQ(r["available"], true);
  EXPECT_EQ(r["message"], "ok");
  EXPECT_EQ(r["method"], "exhaustive_weighted_search");
  // The default k of 3 on three accounts leaves C(3, 3) = 1 portfolio, so it is also the whole
  // Pareto frontier.
  EXPECT_EQ(r["searched_combinations"], 1);
  // The exact count is text, so it can hold numbers too large for a JSON reader that stores them
  // as doubles.
  EXPECT_EQ(r["total_combinations_exact"], "1");
  EXPECT_EQ(r["pareto_frontier_total"], 1);
  EXPECT_EQ(r["pareto_frontier_sampled"], false);
  const Json& m = r["correlation_matrix"];
  ASSERT_EQ(m.size(), 3U);
  EXPECT_EQ(m[1]["account_id"], "A1");
  EXPECT_EQ(m[1]["values"][1], Json({{"account_id", "A1"}, {"rho", 1.0}}));
  // An account without variance has no defined correlation, so its rho is 0 even with itself,
  // where the others have 1.
  EXPECT_EQ(m[2]["values"][2]["rho"], 0.0);
  // Exact equality of the mirrored cells, with no tolerance for a pair computed differently in
  // each direction.
  EXPECT_EQ(m[0]["values"][1]["rho"], m[1]["values"][0]["rho"]);
  const Json& top = r["top_portfolios"][0];
  EXPECT_EQ(top["members"], Json({"A0", "A1", "A2"}));
  EXPECT_EQ(top["sharpe_basis"], "traded_day_returns_annualized_252");
  EXPECT_EQ(top["stats"]["k"], 3);
  EXPECT_EQ(top["stats"]["daily_observations"], 40);
  EXPECT_EQ(top["stats"]["sizing_basis"], "reweighted_capital_compounded");
  EXPECT_EQ(r["pareto_frontier"][0]["members"], top["members"]);
}

TEST(PortfolioSearch, SampledSearchOfTwentyAccounts) {
  const Json r = call_ok(kMethod, with(base(20, 250), {{"k", 10}}));
  EXPECT_EQ(r["method"], "sampled_weighted_search");
  EXPECT_EQ(r["searched_combinations"], 2000);
  // C(20, 10) = 184756 is over the default limit of 2000, so the search samples 2000 portfolios
  // and still reports the full count.
  EXPECT_EQ(r["total_combinations"], 184756);
  EXPECT_EQ(r["total_combinations_exact"], "184756");
  EXPECT_EQ(r["warnings"][0], "组合数量 184756 超过 2000，已用随机抽样搜索替代简单截断");
  // The default top_n is 20.
  EXPECT_EQ(r["top_portfolios"].size(), 20U);
}

TEST(PortfolioSearch, NoCandidateLeft) {
  // A Sharpe ratio of 100 is out of reach for these returns, so the filter removes each candidate
  // after the search has run. That is why k and the correlation matrix are filled in here, unlike
  // in the early results, where k is null and the matrix empty.
  const Json r = call_ok(kMethod, with(base(4), {{"constraints", {{"min_sharpe", 100}}}}));
  EXPECT_EQ(r["available"], false);
  EXPECT_EQ(r["message"], "no portfolios matched constraints");
  EXPECT_EQ(r["top_portfolios"], Json::array());
  EXPECT_EQ(r["pareto_frontier"], Json::array());
  EXPECT_EQ(r["pareto_frontier_total"], 0);
  EXPECT_EQ(r["correlation_matrix"].size(), 4U);
  EXPECT_EQ(r["warnings"].back(), "没有组合满足当前约束");
  EXPECT_EQ(r["k"], 3);
}

TEST(PortfolioSearch, MatchesTheNumpyReference) {
  const Json ref = testing::read_json_file(std::string(KOVRA_COMPUTE_FIXTURES) +
                                           "/portfolio_master/portfolio_reference.json");
  for (const Json& c : ref["searches"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const Json r = call_ok(kMethod, c["params"]);
    EXPECT_EQ(r["method"],
              c["sampled"].get<bool>() ? "sampled_weighted_search" : "exhaustive_weighted_search");
    // ranks holds one entry per portfolio that the reference evaluated, so its length is the
    // expected search count.
    EXPECT_EQ(r["searched_combinations"], c["ranks"].size());
    const Json& top = r["top_portfolios"];
    // The loop below indexes both lists by i, so a difference in length has to stop the test here.
    ASSERT_EQ(top.size(), c["top"].size());
    for (std::size_t i = 0; i < top.size(); ++i) {
      const Json& want = c["top"][i];
      for (const char* key :
           {"members", "weights", "score", "net_profit", "final_equity", "max_dd_pct", "sharpe",
            "calmar", "avg_correlation", "equity_curve_sample"}) {
        // Doubles are compared without tolerance. Changing the order of a sum in the library can
        // alter the last bit and fail this, even if the result is as good. Position counts too:
        // portfolio i must be the reference's portfolio i.
        EXPECT_EQ(top[i][key], want[key]) << "#" << i << " " << key;
      }
      // The reference keeps return_pct beside the other figures, while the result has it under
      // stats.
      EXPECT_EQ(top[i]["stats"]["return_pct"], want["return_pct"]) << "#" << i;
    }
  }
}

TEST(PortfolioSearch, SameResultOnOneThreadAsOnAll) {
  const Json ref = testing::read_json_file(std::string(KOVRA_COMPUTE_FIXTURES) +
                                           "/portfolio_master/portfolio_reference.json");
  // Two sampled searches come first, one of them with risk_parity weights, then the searches of
  // the reference file. Sampling must draw the same portfolios however the work is split.
  std::vector<Json> cases = {
      with(base(20, 250), {{"k", 10}}),
      with(base(14, 80),
           {{"k", 5},
            {"constraints",
             {{"weight_method", "risk_parity"}, {"max_combinations", 500}, {"top_n", 100}}}})};
  for (const Json& c : ref["searches"]) cases.push_back(c["params"]);
  for (const Json& p : cases) {
    const std::string all = call_ok(kMethod, p).dump();
    std::string one;
    {
      // The limit of one thread lasts as long as this object, hence the inner block: the next
      // case's first run gets the whole pool again.
      tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
      one = call_ok(kMethod, p).dump();
    }
    EXPECT_EQ(one, all);
  }
}

}  // namespace
}  // namespace kovra::compute
