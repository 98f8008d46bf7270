// What-if scenarios: the figures, the transforms and filters, the method and its work bounds.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "call.hpp"
#include "kovra/whatif_request.hpp"
#include "whatif/whatif_kpis.hpp"
#include "whatif/whatif_transforms.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;
using testing::call_error;
using testing::call_ok;
namespace wi = whatif;

// Checks the what-if calculation from the inside out: first the figures drawn from a list of
// profits, then single transforms and filters acting on a keep mask, then the whole "whatif.run"
// method. The method tests mostly build JSON parameters from one constant record of five trades
// through with() and send them through run(). explained() turns the same JSON into a typed
// Request, so that explanations can be checked on the same trades. The later tests hold the JSON
// and typed roads to the same output and the same refusals. No test changes shared data, so they
// can run in any order.
Json run(Json params) { return call_ok("whatif.run", params); }

// Two trades, small enough to follow by hand: the balance goes 10000, 10100, 10050, so the peak is
// 10100 and the fall from it is 50. Gross profit 100 over gross loss 50 gives the factor 2, and
// net profit 50 over drawdown 50 gives the recovery 1.
TEST(WhatIfKpis, FiguresOfASmallRecord) {
  const Json k = wi::compute_whatif_kpis(std::vector<double>{100, -50}, 10000);
  EXPECT_EQ(k["win_rate"], 50.0);
  EXPECT_EQ(k["net_profit"], 50.0);
  EXPECT_EQ(k["gross_loss"], 50.0);
  EXPECT_EQ(k["profit_factor"], 2.0);
  // Average loss keeps its sign, while gross_loss above is a positive amount.
  EXPECT_EQ(k["avg_loss"], -50.0);
  EXPECT_EQ(k["max_drawdown_abs"], 50.0);
  // A percentage, not a fraction: a fall of 50 from 10100 is 0.495 percent, which rounds to 0.5 at
  // two decimals.
  EXPECT_EQ(k["max_drawdown_pct"], 0.5);
  EXPECT_EQ(k["recovery_factor"], 1.0);
  EXPECT_EQ(k["final_balance"], 10050.0);
  // The curve begins with the starting balance, so n trades give n + 1 points when no sampling is
  // needed.
  EXPECT_EQ(k["equity_curve"], Json({10000.0, 10100.0, 10050.0}));
  // Pins the number of figures: a figure added to or taken from the record must be matched here.
  EXPECT_EQ(k.size(), 20u);

  // With no loss there is nothing to divide by. The profit factor is then null, while the recovery
  // factor falls back to 0.
  const Json wins = wi::compute_whatif_kpis(std::vector<double>{5, 7}, 10000);
  EXPECT_TRUE(wins["profit_factor"].is_null());
  EXPECT_EQ(wins["recovery_factor"], 0.0);
  const Json losses = wi::compute_whatif_kpis(std::vector<double>{-5, -7}, 10000);
  EXPECT_EQ(losses["profit_factor"], 0.0);
  // The largest win is the maximum over the trades, so a record of losses gives its mildest loss,
  // -5, and not 0.
  EXPECT_EQ(losses["largest_win"], -5.0);
  // One trade has no spread to measure, so the ratio is reported as 0.
  EXPECT_EQ(wi::compute_whatif_kpis(std::vector<double>{5}, 10000)["sharpe"], 0.0);
  EXPECT_EQ(wi::compute_whatif_kpis(std::vector<double>{1, 1, -1}, 10000)["win_rate"], 66.67);
  // -0.125 is exact in binary and so a true tie: it must round away from zero to -0.13, where
  // rounding half to even would give -0.12.
  EXPECT_EQ(wi::compute_whatif_kpis(std::vector<double>{-0.125}, 10000)["net_profit"], -0.13);
}

TEST(WhatIfKpis, CurveSamplingEmptyRecordAndReading) {
  // 1000 trades make 1001 points, and every second one is taken: 0, 2, up to 1000, which is 501
  // points ending on the last trade.
  const Json k1000 = wi::compute_whatif_kpis(std::vector<double>(1000, 1.0), 0);
  EXPECT_EQ(k1000["equity_curve"].size(), 501u);
  EXPECT_EQ(k1000["equity_curve"].back(), 1000.0);
  // 999 trades make 1000 points, and the same step of two stops at 998. The last point is not
  // added, so the curve ends one trade short while final_balance still counts them all.
  const Json k999 = wi::compute_whatif_kpis(std::vector<double>(999, 1.0), 0);
  EXPECT_EQ(k999["equity_curve"].size(), 500u);
  EXPECT_EQ(k999["equity_curve"].back(), 998.0);
  EXPECT_EQ(k999["final_balance"], 999.0);
  // The points' trade counts follow the same sampling.
  EXPECT_EQ(wi::curve_trade_counts(3), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(wi::curve_trade_counts(1000).size(), 501u);
  EXPECT_EQ(wi::curve_trade_counts(999).size(), 500u);
  EXPECT_EQ(wi::curve_trade_counts(999).back(), 998u);
  // Zero trades still give one count here, although the equity curve of an empty record, checked
  // below, has no points.
  EXPECT_EQ(wi::curve_trade_counts(0), (std::vector<std::size_t>{0}));

  const Json empty = wi::compute_whatif_kpis({}, 2500);
  // Compared as text because Json treats 0 and 0.0 as equal: the trade count must stay an integer
  // and the ratio a floating-point number, even with no trades.
  EXPECT_EQ(empty["trade_count"].dump(), "0");
  EXPECT_EQ(empty["sharpe"].dump(), "0.0");
  EXPECT_EQ(empty["initial_balance"], empty["final_balance"]);
  EXPECT_EQ(empty["equity_curve"], Json::array());

  // kpi_value reads a figure as a number and gives 0 where there is none: for an absent key, for a
  // null such as the profit factor without losses, and for a value that is not an object.
  EXPECT_EQ(wi::kpi_value(k999, "trade_count"), 999.0);
  EXPECT_EQ(wi::kpi_value(k999, "missing"), 0.0);
  EXPECT_EQ(wi::kpi_value(wi::compute_whatif_kpis(std::vector<double>{5}, 1), "profit_factor"),
            0.0);
  EXPECT_EQ(wi::kpi_value(Json(3), "trade_count"), 0.0);
}

TEST(WhatIfSides, Normalisation) {
  // Blanks around the text go, including the full-width space U+3000, and case is ignored before
  // the known words map to buy or sell. Only whole words match: "longs" and "做多" come back as they
  // are, and blank text becomes empty.
  const std::pair<const char*, const char*> cases[] = {
      {" Long\t", "buy"}, {"SHORT", "sell"}, {"多单", "buy"},
      {"空", "sell"},     {"多", "buy"},     {"空单", "sell"},
      {"Buy", "buy"},     {"SELL", "sell"},  {"Both", "both"},
      {"ALL", "all"},     {"", ""},          {"   ", ""},
      {"longs", "longs"}, {"做多", "做多"},  {"\u3000long", "buy"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(wi::normalize_trade_side(in), out) << in;
  // A number or null gives no side at all, which differs from the empty text that a blank string
  // gives.
  EXPECT_FALSE(wi::trade_side_from_value(1));
  EXPECT_FALSE(wi::trade_side_from_value(nullptr));
}

// Starts with every trade kept, resolves the type's alias as a first step, and returns only the
// mask. The changed profits are discarded, so scaling has to be checked by calling apply_transform
// directly.
std::vector<std::uint8_t> after(std::vector<double> p, const Json& t) {
  wi::KeepMask keep(p.size(), 1);
  return wi::apply_transform(std::move(p), std::move(keep), t,
                             wi::canonical_transform_type(t.value("type", "")))
      .second;
}

TEST(WhatIfTransforms, TypesAndDrops) {
  using M = std::vector<std::uint8_t>;
  // Blanks are trimmed and aliases lead to one name, but case counts: "Scale_win" is unknown and
  // passes through unchanged.
  EXPECT_EQ(wi::canonical_transform_type("  scale_losses "), "scale_loss");
  EXPECT_EQ(wi::canonical_transform_type("keep_hours"), "filter_hours");
  EXPECT_EQ(wi::canonical_transform_type("Scale_win"), "Scale_win");
  // One row holds the profits, the transform and the expected mask, where 1 means kept and
  // position i belongs to trade i.
  struct Case {
    std::vector<double> p;
    Json t;
    M keep;
  };
  // The count n is taken literally: n = 3 in remove_top_win also drops losses once the wins run
  // out, and n = -1 drops all three trades. In remove_consecutive the trade after n losses in a
  // row goes, whatever its sign: -1, -1, 7, -1 with n = 2 loses the 7. There n = 0 is met at once
  // and drops all, while n = -1 is never met.
  const Case cases[] = {
      {{5, 5, -3}, {{"type", "remove_top_win"}, {"n", 2}}, {0, 0, 1}},
      {{10, -1, -2}, {{"type", "remove_top_win"}, {"n", 3}}, {0, 0, 0}},
      {{10, -1, -2}, {{"type", "remove_top_loss"}, {"n", 1}}, {1, 1, 0}},
      {{10, -1, -2}, {{"type", "remove_top_wins"}, {"n", 0}}, {1, 1, 1}},
      {{10, -1, -2}, {{"type", "remove_top_win"}, {"n", -1}}, {0, 0, 0}},
      {{-1, -1, 7, -1}, {{"type", "remove_consecutive"}, {"n", 2}}, {1, 1, 0, 1}},
      {{-1, 2}, {{"type", "remove_consecutive"}, {"n", 0}}, {0, 0}},
      {{-1, -1, -1, -1}, {{"type", "remove_consecutive"}, {"n", -1}}, {1, 1, 1, 1}},
      {{1, 2, 3, 4, 5, 6},
       {{"type", "take_every_nth_trade"}, {"n", 3}, {"offset", 1}},
       {0, 1, 0, 0, 1, 0}},
      {{1, 2, 3}, {{"type", "take_every_nth_trade"}, {"n", 1}}, {1, 1, 1}},
      {{4, 4, 4, 4}, {{"type", "remove_outliers"}}, {1, 1, 1, 1}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 100},
       {{"type", "remove_outliers"}, {"z", 2}},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {{1, 2}, {{"type", "Scale_win"}, {"factor", 0}}, {1, 1}},
  };
  // Nine ones and a 100 have the mean 10.9, so the 100 lies 89.1 away, about three standard
  // deviations and over the limit of 2. Four equal profits have no deviation and all stay. Taking
  // every third trade from offset 1 keeps positions 1 and 4.
  for (const Case& c : cases) EXPECT_EQ(after(c.p, c.t), c.keep) << c.t.dump();

  // The third trade is already dropped, so its 4 stays 4 while the kept win grows from 2 to 3. A
  // factor sent as the text "1.5" is read as a number.
  wi::KeepMask keep{1, 1, 0};
  const auto [p, k] = wi::apply_transform({2, -2, 4}, keep, {{"factor", "1.5"}}, "scale_win");
  EXPECT_EQ(p, (std::vector<double>{3, -2, 4}));
  // A factor that cannot be read as a number leaves the loss at -2 and does not turn it into 0.
  const auto [q, k2] = wi::apply_transform({2, -2}, {1, 1}, {{"factor", "abc"}}, "scale_loss");
  EXPECT_EQ(q, (std::vector<double>{2, -2}));
}

TEST(WhatIfFilters, KeysValuesAndColumnLengths) {
  // Three trades with an hour column that covers just two of them, and a raw "long" among the
  // sides. Both matter for the cases below.
  wi::WhatIfTrades t;
  t.profits = {1, 2, 3};
  t.close_weekday = {0, 1, 2};
  t.open_hour = {9, 10};
  t.close_month = {1, 1, 3};
  t.side = {"buy", "sell", "long"};
  using M = std::vector<std::uint8_t>;
  // A filter that is present but unusable (empty list, null, text for a month, number for a side)
  // keeps nothing, whereas an empty filters object keeps everything. A trade beyond the end of its
  // column passes, so hours 9 keeps trades 0 and 2. The filter's side is normalised but the
  // trade's is not: "Long" becomes buy and matches trade 0, not the stored "long". With both
  // weekday and weekdays given, the plural decides.
  const std::pair<Json, M> cases[] = {
      {{{"weekdays", Json::array()}}, {0, 0, 0}},
      {{{"hours", nullptr}}, {0, 0, 0}},
      {{{"months", "3"}}, {0, 0, 0}},
      {{{"sides", {"all"}}}, {1, 1, 1}},
      {{{"sides", 5}}, {0, 0, 0}},
      {{{"sides", {5}}}, {0, 0, 0}},
      {{{"sides", "Long"}}, {1, 0, 0}},
      {{{"sides", {"short", 5}}}, {0, 1, 0}},
      {{{"weekday", {0}}, {"weekdays", {1}}}, {0, 1, 0}},
      {{{"hours", {9}}}, {1, 0, 1}},
      {{{"months", 3}}, {0, 0, 1}},
      {{{"keep_months", {1, 3}}}, {1, 1, 1}},
      {Json::object(), {1, 1, 1}},
  };
  for (const auto& [filters, expected] : cases) {
    // apply_filters narrows the mask in place, so each case needs a fresh one.
    wi::KeepMask keep(3, 1);
    wi::apply_filters(keep, t, filters);
    EXPECT_EQ(keep, expected) << filters.dump();
  }
}

// The record behind most method tests: net profit 140 over five trades. The 7 and the blank in "
// Sell" are deliberate, as they test sides that are not text or not trimmed.
const Json kTrades{{"profit_net", {100, -50, 30, -20, 80}},
                   {"open_hour", {9, 10, 9, 11, 10}},
                   {"side", {"BUY", 7, " Sell", "sell", "buy"}}};

// Works on a copy of the record, so one test's transforms never reach another.
Json with(Json transforms) {
  Json p = kTrades;
  p["transforms"] = std::move(transforms);
  return p;
}

// The typed road with the scenarios' explanations, over the columns of JSON parameters as the
// engine hands a selection's trades over (profits, hours and texts only).
Json explained(const Json& params) {
  // The Request refers to these columns through spans, so the vectors have to live until
  // run_explained returns. Do not replace them with temporaries.
  const auto profits = params["profit_net"].get<std::vector<double>>();
  std::vector<std::int64_t> hours;
  if (params.contains("open_hour")) hours = params["open_hour"].get<std::vector<std::int64_t>>();
  std::vector<std::string> sides;
  // A side that is not text becomes an empty string and is not skipped, since skipping it would
  // shift the later sides onto the wrong trades.
  for (const Json& s : params.value("side", Json::array())) {
    sides.push_back(s.is_string() ? s.get<std::string>() : std::string());
  }
  wi::Request req;
  req.profit_net = profits;
  // An absent column stays unset in the Request. An empty span would be a column with no entries,
  // which is a different statement.
  if (params.contains("open_hour")) req.open_hour = std::span<const std::int64_t>(hours);
  if (params.contains("side")) req.side = std::span<const std::string>(sides);
  req.transforms = params.value("transforms", Json::array());
  return wi::run_explained(req).value();
}

TEST(WhatIfMethod, ResultShape) {
  // An empty list and a value that is no list at all give the same answer: a baseline of zero
  // trades and no scenarios, even though a transform was sent.
  for (const Json& profits : {Json::array(), Json("x")}) {
    const Json r = run({{"profit_net", profits}, {"transforms", {{{"type", "scale_win"}}}}});
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(r["scenarios"], Json::array());
    EXPECT_EQ(r["baseline"]["trade_count"], 0);
  }
  EXPECT_EQ(run(kTrades).size(), 2u);
  EXPECT_EQ(run(with(Json::array())).size(), 2u);

  // The 5 is not an object and is skipped without an error, so one scenario remains. The top-level
  // modified, diff and summary repeat that scenario's own parts.
  const Json r = run(with({5, {{"type", "filter_sides"}, {"sides", {"long"}}}}));
  ASSERT_EQ(r["scenarios"].size(), 1u);
  const Json& s = r["scenarios"][0];
  EXPECT_EQ(s["label"], "按方向过滤");
  EXPECT_EQ(s["transform"], Json({{"type", "filter_sides"}, {"sides", {"long"}}}));
  EXPECT_EQ(r["modified"], s["kpi"]);
  EXPECT_EQ(r["diff"], s["diff"]);
  EXPECT_EQ(r["summary"], s["summary"]);
  // Sides are lower-cased only: "BUY" and "buy" pass, " sell" with its blank does not match.
  EXPECT_EQ(s["summary"]["kept_trades"], 2u);
  // "long" becomes buy and keeps 100 and 80. The other three, -50, 30 and -20, add up to the -40
  // removed.
  EXPECT_EQ(s["summary"]["removed_net_profit"], -40.0);
  // The method's record holds these five members and no others, composite or not.
  const Json composite =
      run(with({{{"type", "composite"}, {"rules", {{{"type", "remove_top_loss"}, {"n", 1}}}}}}));
  for (const Json& record : {s, composite["scenarios"][0]}) {
    std::vector<std::string> keys;
    for (const auto& [key, _] : record.items()) keys.push_back(key);
    // Json objects iterate in key order, so the expected names must be listed alphabetically.
    EXPECT_EQ(keys, (std::vector<std::string>{"diff", "kpi", "label", "summary", "transform"}));
  }
}

// Profits 100, -50, 30, -20, 80 at hours 9, 10, 9, 11, 10: the filter drops hour 11, then the
// largest loss goes and the wins are halved.
TEST(WhatIfMethod, RuleEffectsAndAffectedTrades) {
  const Json scenario = {{"type", "composite"},
                         {"label", "组合"},
                         {"filters", {{"hours", {9, 10}}}},
                         {"rules",
                          {{{"type", "remove_top_loss"}, {"n", 1}, {"label", "去掉最大亏损"}},
                           {{"type", "scale_win"}, {"factor", 0.5}}}}};
  const Json s = explained(with({scenario}))["scenarios"][0];
  // The filter runs before the rules and is not a rule effect, so the first rule starts from 4
  // trades, not 5. Halving 100, 30 and 80 takes away 50, 15 and 40, which is the -105 of the
  // second rule. That rule has no label of its own and takes its type's name.
  EXPECT_EQ(s["rule_effects"], Json::parse(R"([
    {"label":"去掉最大亏损","rule_type":"remove_top_loss","before_trades":4,"after_trades":3,
     "removed_trades":1,"changed_trades":0,"removed_net_profit":-50.0,"changed_net_delta":0.0},
    {"label":"缩放盈利","rule_type":"scale_win","before_trades":3,"after_trades":3,
     "removed_trades":0,"changed_trades":3,"removed_net_profit":0.0,"changed_net_delta":-105.0}
  ])"));
  std::vector<std::tuple<std::size_t, std::string, double, Json, std::string, std::string>> got;
  for (const Json& a : s["affected_trades"]) {
    got.emplace_back(a["index"].get<std::size_t>(), a["action"].get<std::string>(),
                     a["profit_net"].get<double>(), a["delta_profit_net"],
                     a["reason"].get<std::string>(), a["reason_code"].get<std::string>());
  }
  using T = decltype(got)::value_type;
  // Trades come by the size of their effect, largest first: the change for a modified trade, the
  // whole profit for a removed one. That gives 50, 50, 40, 20, 15, and the tie at 50 goes to the
  // lower index. A removed trade has a null delta.
  EXPECT_EQ(got, (std::vector<T>{{0, "modified", 100.0, Json(-50.0), "缩放盈利", "rule"},
                                 {1, "removed", -50.0, Json(), "去掉最大亏损", "rule"},
                                 {4, "modified", 80.0, Json(-40.0), "缩放盈利", "rule"},
                                 {3, "removed", -20.0, Json(), "样本过滤", "sample_filter"},
                                 {2, "modified", 30.0, Json(-15.0), "缩放盈利", "rule"}}));
  EXPECT_EQ(s["affected_trades"][0]["after_profit_net"], 50.0);
  // A rule's trade names the rule's type, so the page can word it; others have none.
  EXPECT_EQ(s["affected_trades"][0]["reason_rule_type"], "scale_win");
  EXPECT_EQ(s["affected_trades"][1]["reason_rule_type"], "remove_top_loss");
  EXPECT_FALSE(s["affected_trades"][3].contains("reason_rule_type"));
  // Each curve point names the last kept trade it includes: the curve can be dated.
  EXPECT_EQ(s["curve_trades"], Json::parse("[null,0,2,4]"));
  // A plain transform has no rules of its own; its trades carry the scenario's name.
  const Json plain = explained(with({{{"type", "remove_top_win"}, {"n", 1}}}))["scenarios"][0];
  EXPECT_EQ(plain["rule_effects"], Json::array());
  // Whole records are compared, so this also checks that reason_rule_type is absent when the
  // scenario itself is the reason.
  EXPECT_EQ(plain["affected_trades"],
            Json::parse(R"([{"index":0,"action":"removed","before_profit_net":100.0,
              "profit_net":100.0,"after_profit_net":null,"delta_profit_net":null,
              "reason":"移除最大盈利","reason_code":"scenario"}])"));
}

TEST(WhatIfMethod, AffectedTradesAreBounded) {
  Json params{{"profit_net", Json(std::vector<double>(200, -1.0))}};
  params["transforms"] = {{{"type", "scale_loss"}, {"factor", 2}}};
  // All 200 losses are doubled and so affected, but the list stops at 50.
  EXPECT_EQ(explained(params)["scenarios"][0]["affected_trades"].size(), 50u);
}

TEST(WhatIfMethod, AliasesRulesLabelsAndNoOps) {
  // keep_hours with values is another spelling of filter_hours with hours: same figures, and the
  // label comes from the resolved type. Only the trade at hour 11 goes.
  const Json keep = run(with({{{"type", "keep_hours"}, {"values", {9, 10}}}}))["scenarios"][0];
  const Json filter = run(with({{{"type", "filter_hours"}, {"hours", {9, 10}}}}))["scenarios"][0];
  EXPECT_EQ(keep["kpi"], filter["kpi"]);
  EXPECT_EQ(keep["label"], "按小时过滤");
  EXPECT_EQ(keep["summary"]["kept_trades"], 4u);

  // Only the boolean false switches a rule off. The number 0 and the text "no" leave it on, as the
  // kept counts below show.
  const Json off = {{"type", "remove_top_win"}, {"enabled", false}};
  const Json zero = {{"type", "remove_top_win"}, {"enabled", 0}};
  const Json no = {{"type", "remove_top_win"}, {"enabled", "no"}};
  const Json r = run(with({{{"type", "composite"}, {"rules", {off}}},
                           {{"type", "composite"}, {"rules", {zero, 3}}},
                           {{"type", "composite"}, {"rules", {no}}, {"filters", {{"hours", {9}}}}},
                           {{"type", "scale_win"}, {"label", ""}},
                           {{"type", "skip_session"}},
                           {{"type", "mystery"}, {"label", "我的"}}}));
  const Json& s = r["scenarios"];
  // The disabled rule keeps all 5 trades. The one with enabled 0 drops a single win, since n
  // defaults to 1, and the 3 beside it is skipped. In the third scenario hour 9 leaves 100 and 30,
  // and the rule then takes the 100.
  EXPECT_EQ(s[0]["summary"]["kept_trades"], 5u);
  EXPECT_EQ(s[1]["summary"]["kept_trades"], 4u);
  EXPECT_EQ(s[2]["summary"]["kept_trades"], 1u);
  EXPECT_EQ(s[0]["label"], "组合假设");
  // An empty label counts as none and falls back to the name of the type.
  EXPECT_EQ(s[3]["label"], "缩放盈利");
  EXPECT_EQ(s[4]["label"], "跳过时段");
  // Without a session the quiet hours are skipped, and no trade here opens in them, so the figures
  // equal the baseline and every difference is zero.
  EXPECT_EQ(s[4]["kpi"], r["baseline"]);
  for (const auto& [key, value] : s[4]["diff"].items()) {
    EXPECT_EQ(value.get<double>(), 0.0) << key;
  }
  // An unknown type is still listed as a scenario and keeps the label it was sent with.
  EXPECT_EQ(s[5]["label"], "我的");
}

TEST(WhatIfMethod, SkipSessionDropsTradesOpenedInIt) {
  // The hours 3, 8, 14, 23 and 12 are spread so that the sessions give telling counts: london
  // drops 8, 14 and 12 and keeps two, while asia drops just 3. An unknown session drops nothing.
  const Json trades{{"profit_net", {10, 20, 30, 40, 50}}, {"open_hour", {3, 8, 14, 23, 12}}};
  const struct {
    Json rule;
    unsigned kept;
  } cases[] = {
      {{{"type", "skip_session"}}, 3u},  // low liquidity: 0-5 and 22-23
      {{{"type", "skip_session"}, {"session", "off_hours"}}, 3u},
      {{{"type", "skip_session"}, {"session", "asia"}}, 4u},    // 0-7
      {{{"type", "skip_session"}, {"session", "london"}}, 2u},  // 7-15
      {{{"type", "skip_session"}, {"session", "ny"}}, 4u},      // 13-21
      {{{"type", "skip_session"}, {"session", "mars"}}, 5u},
  };
  for (const auto& c : cases) {
    Json p = trades;
    p["transforms"] = {c.rule};
    EXPECT_EQ(run(p)["scenarios"][0]["summary"]["kept_trades"], c.kept) << c.rule.dump();
  }

  Json p = trades;
  p["transforms"] = {
      {{"type", "composite"}, {"rules", {{{"type", "skip_session"}, {"session", "london"}}}}}};
  // As a rule inside a composite the session must act as it does alone: 20, 30 and 50 are removed,
  // 100 in total.
  const Json s = explained(p)["scenarios"][0];
  EXPECT_EQ(s["rule_effects"][0]["removed_trades"], 3);
  EXPECT_EQ(s["rule_effects"][0]["removed_net_profit"], 100.0);
  EXPECT_EQ(s["summary"]["kept_trades"], 2u);
}

TEST(WhatIfMethod, ColumnsAndRemovedTrades) {
  Json p = with({{{"type", "filter_hours"}, {"hours", {0}}}});
  // Hours 11, 4 and 4 do not match the filter's hour 0, so the two trades that pass are those with
  // 9.0 and "10": neither is taken for the hour it seems to name.
  p["open_hour"] = {9.0, "10", 11, 4, 4};
  EXPECT_EQ(run(p)["summary"]["kept_trades"], 2u);
  // A null column counts as no column, and the filter then lets every trade through.
  p["open_hour"] = nullptr;
  EXPECT_EQ(run(p)["summary"]["kept_trades"], 5u);

  // The record has no weekday column, yet an empty list of weekdays still removes everything: the
  // empty list outweighs the absent column.
  const Json all = run(with({{{"type", "filter_weekdays"}, {"weekdays", Json::array()}}}));
  const Json& sum = all["summary"];
  EXPECT_EQ(sum["kept_trades"], 0u);
  EXPECT_EQ(sum["removed_trades"], 5u);
  EXPECT_EQ(sum["removed_net_profit"], 140.0);
  EXPECT_EQ(sum["retention_pct"], 0.0);
  EXPECT_EQ(sum["modified_trades"], 0);
  EXPECT_EQ(all["diff"]["trade_count_delta"], -5);

  // Only winners left: their profit factor is null and counts as 0.
  const Json pf = run({{"profit_net", {10, -5}}, {"transforms", {{{"type", "remove_top_loss"}}}}});
  EXPECT_TRUE(pf["modified"]["profit_factor"].is_null());
  // Before the removal the factor is 10 / 5 = 2, so the difference is 0 - 2.
  EXPECT_EQ(pf["diff"]["profit_factor_delta"], -2.0);
  EXPECT_EQ(pf["summary"]["retention_pct"], 50.0);
}

TEST(WhatIfMethod, WorkBounds) {
  // One over the limit of 1000, so a wrong comparison at the edge would show.
  const Json many = with(std::vector<Json>(1001, Json{{"type", "scale_win"}}));
  EXPECT_EQ(call_error("whatif.run", many), "transforms 最多允许 1000 项");
  // Empty rules count towards the limit too, since the length of the list is what is bounded.
  const Json rules =
      with({{{"type", "composite"}, {"rules", std::vector<Json>(1001, Json::object())}}});
  EXPECT_EQ(call_error("whatif.run", rules), "transforms[0].rules 最多允许 1000 项");
  // The index in the message is the position in the list as sent: the skipped 5 still takes place
  // 0.
  const Json hours = with({5, {{"type", "filter_hours"}, {"hours", std::vector<int>(10001, 1)}}});
  EXPECT_EQ(call_error("whatif.run", hours), "transforms[1].hours 最多允许 10000 项");
  const Json nested = with(
      {{{"type", "composite"}, {"filters", {{"sides", std::vector<std::string>(10001, "buy")}}}}});
  EXPECT_EQ(call_error("whatif.run", nested), "transforms[0].filters.sides 最多允许 10000 项");
  // Each list is within its own limit, but 1000 scenarios times 60000 trades make 60000000 passes,
  // over the 50000000 allowed.
  const Json work{{"profit_net", std::vector<double>(60000, 1.0)},
                  {"transforms", std::vector<Json>(1000, Json{{"type", "scale_win"}})}};
  EXPECT_EQ(call_error("whatif.run", work),
            "假设场景计算量过大：场景与规则数 × 交易笔数 不能超过 50000000；请减少场景或交易笔数");
  // The trades themselves are bounded as the other simulations bound theirs, on both roads.
  const std::vector<double> too_long(wi::kMaxTrades + 1, 1.0);
  EXPECT_EQ(call_error("whatif.run", {{"profit_net", too_long}}), "profit_net 最多允许 1000000 项");
  // The side column is checked by its own length, although the record has only five trades.
  Json long_column = with({{{"type", "scale_win"}}});
  long_column["side"] = std::vector<std::string>(wi::kMaxTrades + 1, "buy");
  EXPECT_EQ(call_error("whatif.run", long_column), "side 最多允许 1000000 项");
  wi::Request req;
  req.profit_net = too_long;
  // Both typed functions share one signature, so one loop can hold them to the same refusal.
  for (auto* road : {&wi::run, &wi::run_explained}) {
    auto refused = (*road)(req);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, "profit_net 最多允许 1000000 项");
  }
  // No trades: the transforms are not read at all.
  EXPECT_EQ(run({{"profit_net", Json::array()}, {"transforms", many["transforms"]}})["scenarios"],
            Json::array());
}

TEST(WhatIfMethod, TypedRoadGivesTheSameBytes) {
  const std::vector<double> profits{100, -50, 30, -20, 80, -5};
  // The last hour is 2^32 + 9. Cut to 32 bits it would become 9 and pass the filter on one road
  // only, so it must be compared at full width.
  const std::vector<std::int64_t> hours{9, 10, 9, 11, 10, 4294967305};  // low 32 bits: 9
  const std::vector<std::string> sides{"BUY", "", " Sell", "sell", "Long", "buy"};
  const Json transforms = {{{"type", "filter_hours"}, {"hours", {9}}},
                           {{"type", "keep_sides"}, {"values", {"buy"}}},
                           {{"type", "composite"},
                            {"filters", {{"months", {1}}}},
                            {"rules", {{{"type", "scale_loss"}, {"factor", 0.5}}}}}};
  Json params{{"profit_net", profits},
              {"open_hour", hours},
              {"side", sides},
              {"initial_balance", 2000},
              {"transforms", transforms}};
  wi::Request req;
  req.profit_net = profits;
  req.open_hour = std::span<const std::int64_t>(hours);
  req.side = std::span<const std::string>(sides);
  req.initial_balance = 2000;
  req.transforms = transforms;
  // Comparing the dumped text is stricter than comparing Json values, which would accept 0 for
  // 0.0.
  EXPECT_EQ(wi::run(req).value().dump(), run(params).dump());
  // The explained road differs only by the explanations of each scenario.
  Json plain = wi::run_explained(req).value();
  // The three explanation members are checked and then erased, so that what is left can be
  // compared byte for byte with the method's answer.
  for (Json& scenario : plain["scenarios"]) {
    EXPECT_TRUE(scenario.contains("rule_effects") && scenario.contains("affected_trades") &&
                scenario.contains("curve_trades"));
    scenario.erase("rule_effects");
    scenario.erase("affected_trades");
    scenario.erase("curve_trades");
  }
  EXPECT_EQ(plain.dump(), run(params).dump());
}

}  // namespace
}  // namespace kovra::compute
