// The scenario library and the replay of its shocks against the trades' symbols and lots.
#include <cmath>
#include <string_view>
#include <vector>

#include "case_mapping.hpp"
#include "kovra/format.hpp"
#include "kovra/numeric.hpp"
#include "stress_scenarios/stress_analyses.hpp"

namespace kovra::compute::stress_scenarios {
namespace {

// Holds a fixed table of past market shocks and estimates what each would cost the given trades. A
// replay marks the symbols that contain a scenario keyword, averages the lots or notional values
// of the trades in them, and scales the shock by an estimated number of concurrent positions.
// Losses stay negative through the whole calculation. Replaying the full table collects the
// available results and picks the one with the lowest figure.
constexpr std::string_view kChf[] = {"CHF", "EURCHF", "USDCHF", "GBPCHF", "AUDCHF", "CHFJPY"};
// Keywords are searched for inside the upper-cased symbol name, so they must be upper case
// themselves, and a broker suffix such as in "GBPUSD.m" still matches. The first keyword of a list
// is the one quoted in the advice.
constexpr std::string_view kGbp[] = {"GBP", "GBPUSD", "EURGBP", "GBPJPY"};
constexpr std::string_view kIndices[] = {"SPX", "US30", "NAS", "DAX", "OIL", "WTI", "BRENT"};
constexpr std::string_view kJpy[] = {"JPY", "USDJPY", "EURJPY", "GBPJPY", "AUDJPY"};
constexpr std::string_view kCrypto[] = {"BTC",    "ETH",    "BITCOIN", "BITCOINUSD", "BTCUSD",
                                        "ETHUSD", "LTCUSD", "XRPUSD",  "CRYPTO"};

// The replay uses only the size of the shock, not its sign, so the +10 of the yen entry costs as
// much as the -10 of the pound entry. The duration and the side are passed on to the result and do
// not enter the estimate.
constexpr StressScenario kScenarios[] = {
    {"chf_2015", "瑞郎黑天鹅 (2015-01-15)", "2015-01-15", kChf, "buy",
     "瑞士央行突然取消欧元/瑞郎 1.20 下限, EUR/CHF 单日 -30%, 多家经纪商爆仓.", -30.0, 1},
    {"brexit_2016", "英国脱欧 (2016-06-24)", "2016-06-24", kGbp, "buy",
     "英国公投脱欧, GBP 单日跌 10%, 跨周持仓损失放大.", -10.0, 3},
    {"covid_2020", "新冠崩盘 (2020-03-12)", "2020-03-12", kIndices, "buy",
     "WHO 宣布全球大流行, 美股熔断, 原油 -25%, 全球流动性枯竭.", -10.0, 7},
    {"yen_2024", "日元套息平仓 (2024-08-05)", "2024-08-05", kJpy, "buy",
     "日银加息引发全球套息平仓, 日元单日 +10%, USD/JPY 跌穿 142.", 10.0, 3},
    {"crypto_winter_2022", "Crypto 寒冬 (2022-11-08, FTX)", "2022-11-08", kCrypto, "buy",
     "FTX 暴雷, BTC -25%, 加密相关品种全线深跌.", -25.0, 7},
};

Json keywords(const StressScenario& s) {
  Json out = Json::array();
  for (std::string_view k : s.affected_keywords) out.push_back(k);
  return out;
}

Json rounded(double x, int digits) { return json_f64(round_away(x, digits)); }

// Takes the loss as a negative percentage of the balance. The bounds are strict, so exactly -5
// already falls into the second grade.
std::string_view verdict_of(double h) {
  if (h > -5.0) return "可控";
  if (h > -20.0) return "较大冲击";
  if (h > -50.0) return "严重冲击";
  return "可能爆仓";
}

}  // namespace

std::span<const StressScenario> scenario_table() { return kScenarios; }

// The key must match exactly, including case; an unknown key gives null. The pointer refers to the
// static table and stays valid.
const StressScenario* find_scenario(std::string_view key) {
  for (const StressScenario& s : kScenarios) {
    if (s.key == key) return &s;
  }
  return nullptr;
}

Json scenario_library() {
  Json out = Json::array();
  for (const StressScenario& s : kScenarios) {
    out.push_back(
        {{"key", s.key}, {"name", s.name}, {"description", s.description}, {"date", s.date}});
  }
  return out;
}

Json unavailable_result(std::string_view reason) {
  return Json{{"available", false}, {"reason", reason}};
}

Json replay_scenario(std::size_t n, const Positions& positions, const StressScenario& s,
                     double initial) {
  // The names bind by position, so they must follow the order in which Positions declares its
  // fields.
  const auto& [symbol_id, symbol_names, lots, lot_value] = positions;
  if (n == 0) return unavailable_result("no_data");
  if (symbol_id.size() != n) return unavailable_result("missing_symbol_column");
  if (lots.size() != n) return unavailable_result("missing_lots_column");
  // An empty column switches to the fixed value per lot. A filled one is read by trade index and
  // so needs an entry for each trade.
  const bool valued = !lot_value.empty();
  std::size_t k = 0, k_valued = 0;
  double lot_sum = 0.0, notional_sum = 0.0;
  // Whether a symbol is touched depends on its text alone: each distinct one is tested once.
  std::vector<std::uint8_t> touched(symbol_names.size(), 0);
  for (std::size_t k = 0; k < symbol_names.size(); ++k) {
    const std::string upper = unicode_upper(symbol_names[k]);
    for (std::string_view kw : s.affected_keywords)
      touched[k] = touched[k] || upper.find(kw) != upper.npos;
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The id is an index into the symbol names, so it must be below their count.
    if (!touched[symbol_id[i]]) continue;
    ++k;
    // A lot size of zero or less is replaced by a tiny one: the trade still counts as affected but
    // adds almost nothing to the sums.
    const double size = lots[i] > 0.0 ? lots[i] : 0.000001;
    lot_sum += size;
    if (valued && lot_value[i] > 0.0) {
      ++k_valued;
      notional_sum += size * lot_value[i];
    }
  }
  const Json scenario{{"name", s.name},
                      {"date", s.date},
                      {"shock_pct", s.shock_pct},
                      {"duration_days", s.duration_days},
                      {"affected_keywords", keywords(s)},
                      {"side_for_long", s.side_for_long},
                      {"description", s.description}};
  // This comes before the lot value check, so trades outside the scenario give a result with zero
  // loss even when no lot has a value. It also keeps k from being zero in the divisions below.
  if (k == 0) {
    return Json{{"available", true},         {"scenario", scenario},
                {"n_total_trades", n},       {"n_affected_trades", 0},
                {"estimated_loss_usd", 0.0}, {"estimated_loss_pct", 0.0},
                {"verdict", "未受影响"},     {"advice", "您的交易品种与本情景无重叠."}};
  }
  // Without a value of its own, a lot is 100,000 of the account's currency; with them, the
  // average position is that of the affected trades that have one.
  if (valued && k_valued == 0) return unavailable_result("no_lot_value");
  const double t = lot_sum / static_cast<double>(k);
  // Assumes up to three positions open at once, in proportion to the affected share, and never
  // less than one: 40 of 100 trades give 1.2, 10 of 100 give 1.
  const double c = std::max(static_cast<double>(k) / static_cast<double>(n) * 3.0, 1.0);
  const double share = std::fabs(s.shock_pct) / 100.0;
  // Loss of one average position. With a 30% shock, an average of 0.5 lots at the fixed value
  // gives 0.3 * 0.5 * -100000 = -15000.
  const double v =
      valued ? share * -(notional_sum / static_cast<double>(k_valued)) : share * t * (-100000.0);
  const double loss = c * v;
  // The floor of 1 keeps the percentage defined for a zero or negative balance. With 1.2 positions
  // at -15000 each, the loss of -18000 on a balance of 10000 is -180%, the worst grade.
  const double b = std::max(initial, 1.0);
  const double h = loss / b * 100.0;
  const std::string_view verdict = verdict_of(h);
  const std::string advice = fill_template(
      "如{}再次发生, 您 {} 笔涉及 {} 的交易可能在并发约 {} 笔的情况下亏损 ≈ ${} ({}% 账户). {}.",
      {s.name, uint_text(k), s.affected_keywords.front(), num_text_fixed(c, 1),
       num_text_fixed(-loss, 0), num_text_fixed(h, 1), verdict});
  return Json{
      {"available", true},
      {"scenario", scenario},
      {"n_total_trades", n},
      {"n_affected_trades", k},
      {"avg_lots_in_affected", rounded(t, 4)},
      {"avg_concurrent_estimate", rounded(c, 2)},
      {"shock_loss_per_trade_usd", rounded(v, 2)},
      {"estimated_loss_usd", rounded(loss, 2)},
      {"estimated_loss_pct", rounded(h, 2)},
      {"initial_balance", b},
      {"verdict", verdict},
      {"advice", advice},
      {"disclaimer", valued ? "估算按每笔交易 1 标准手折算为账户币种的名义价值, "
                              "仅适用外汇主流品种. 指数/商品/加密误差较大, 仅作量级感知."
                            : "估算假设 1 标准手 = 100,000 USD notional, 仅适用外汇主流品种. "
                              "指数/商品/加密误差较大, 仅作量级感知."}};
}

Json replay_all_scenarios(std::size_t n, const Positions& positions, double initial) {
  Json rows = Json::array();
  for (const StressScenario& s : kScenarios) {
    Json r = replay_scenario(n, positions, s, initial);
    // Unavailable replays are dropped, so if none remains the answer is "no_data" whatever their
    // own reasons were.
    if (r.value("available", false) != true) continue;
    r["key"] = s.key;
    rows.push_back(std::move(r));
  }
  if (rows.empty()) return unavailable_result("no_data");
  Json worst = nullptr;
  double least = 0.0;
  for (const Json& r : rows) {
    const Json& loss = r["estimated_loss_usd"];
    if (!loss.is_number()) continue;
    // The lowest figure is the largest loss, and on a tie the earlier scenario stays. The row is
    // copied, since the list itself is moved into the result afterwards.
    if (worst.is_null() || loss.get<double>() < least) {
      least = loss.get<double>();
      worst = r;
    }
  }
  // Counted before the rows are moved out.
  const std::size_t count = rows.size();
  return Json{{"available", true},
              {"scenarios", std::move(rows)},
              {"worst_scenario", std::move(worst)},
              {"n_scenarios", count}};
}

}  // namespace kovra::compute::stress_scenarios
