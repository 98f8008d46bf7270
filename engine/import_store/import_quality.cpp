// The quality and duplicate-trade reports shown after an import.
#include "import_store/import_quality.hpp"

#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/message_codes.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::imports {

using Json = nlohmann::json;

namespace {

// Builds two JSON reports from a list of trades, through templates that serve both stored and
// freshly imported ones. The quality report counts gaps and oddities in one pass, turns the counts
// into shares and compares them with fixed limits; each limit crossed adds an issue and takes
// points off a score that starts at 100 and decides the level. The duplicate report identifies a
// trade by ticket and close time, counts repeats within the list, then looks up the distinct keys
// among the stored trades to find the imports they came from.
double rate(std::size_t part, std::size_t whole) {
  // An empty list gives 0 instead of a division by zero, so none of the share limits is crossed.
  return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// The message text and its `pct` parameter both use this rounding, so they show the same number: 2
// of 3 trades gives 67 in both.
int percent_of(double r) { return static_cast<int>(std::lround(r * 100.0)); }
std::string percent_text(double r) { return std::to_string(percent_of(r)) + "%"; }

// Both reports read the same fields of stored records and of freshly imported trades.
template <typename Trade>
Json quality_of(const std::vector<Trade>& trades) {
  std::set<std::int64_t> days;
  std::set<std::string> symbols;
  std::set<std::int64_t> magics;
  std::size_t no_sl = 0, no_tp = 0, no_magic = 0, zero_cost = 0, bad_times = 0;
  for (const auto& t : trades) {
    days.insert(epoch_day(t.close_time));
    symbols.insert(t.symbol);
    // A magic number that is present but 0 counts as a magic of its own, unlike a stop or target
    // of 0 below.
    if (t.magic) {
      magics.insert(*t.magic);
    } else {
      ++no_magic;
    }
    // A stop of 0 means no stop, the same as an absent one.
    if (!t.sl || *t.sl == 0.0) ++no_sl;
    if (!t.tp || *t.tp == 0.0) ++no_tp;
    // Both must be zero: a trade with swap but no commission still shows a cost.
    if (t.commission == 0.0 && t.swap == 0.0) ++zero_cost;
    if (t.close_time < t.open_time) ++bad_times;
  }
  const std::size_t n = trades.size();
  const double sl_rate = rate(no_sl, n), tp_rate = rate(no_tp, n);
  const double magic_rate = rate(no_magic, n), cost_rate = rate(zero_cost, n);

  Json issues = Json::array();
  double score = 100.0;
  // The impact has its own text; the page reads both from the issue's one code.
  auto issue = [&](const char* severity, const Message& m, std::string impact, double cost) {
    Json entry = message_json(m);
    entry["severity"] = severity;
    entry["message"] = m.text;
    entry["impact"] = std::move(impact);
    issues.push_back(std::move(entry));
    // Issues appear in the order they are raised, and their costs add up independently of each
    // other.
    score -= cost;
  };
  const auto count = [](std::size_t v) { return Json{{"n", v}}; };
  const auto pct = [](double r) { return Json{{"pct", percent_of(r)}}; };
  // The two size issues exclude each other: 29 trades cost 30 points, 99 cost 10 and 100 cost
  // none. An empty list gets only this first issue and ends at 70, "review".
  if (n < 30) {
    issue("danger",
          message(MessageCode::QualityUnder30Trades,
                  "交易笔数少于 30 笔（" + std::to_string(n) + " 笔）", count(n)),
          "样本太少，统计指标波动很大，结论仅供参考", 30.0);
  } else if (n < 100) {
    issue("warn",
          message(MessageCode::QualityUnder100Trades,
                  "交易笔数少于 100 笔（" + std::to_string(n) + " 笔）", count(n)),
          "样本偏少，风险与分布类指标的置信度有限", 10.0);
  }
  // The cost grows with the share: 60% without a stop takes 9 points, 100% takes 15.
  if (sl_rate > 0.5) {
    issue("warn",
          message(MessageCode::QualityMissingStopLoss, "缺少止损的交易占 " + percent_text(sl_rate),
                  pct(sl_rate)),
          "无法按止损计算 R 倍数，止损诊断不可用", 15.0 * sl_rate);
  }
  if (tp_rate > 0.8) {
    issue("warn",
          message(MessageCode::QualityMissingTakeProfit,
                  "缺少止盈的交易占 " + percent_text(tp_rate), pct(tp_rate)),
          "止盈诊断不可用", 5.0);
  }
  if (magic_rate > 0.5) {
    issue("info",
          message(MessageCode::QualityMissingMagic,
                  "缺少 EA 魔术号的交易占 " + percent_text(magic_rate), pct(magic_rate)),
          "无法按 EA（魔术号）拆分分析", 5.0);
  }
  if (cost_rate > 0.9 && n > 0) {
    issue("warn",
          message(MessageCode::QualityNoCosts,
                  "几乎所有交易都没有手续费和隔夜利息（" + percent_text(cost_rate) + "）",
                  pct(cost_rate)),
          "报告可能未包含交易成本，净利润可能被高估", 10.0);
  }
  if (bad_times > 0) {
    issue("danger",
          message(MessageCode::QualityCloseBeforeOpen,
                  std::to_string(bad_times) + " 笔交易的平仓时间早于开仓时间", count(bad_times)),
          "持仓时长与时段统计会失真", 20.0);
  }
  // Without `n > 0` an empty list, having no days, would be charged here as well.
  if (days.size() < 20 && n > 0) {
    issue("warn",
          message(MessageCode::QualityFewTradingDays,
                  "交易日少于 20 天（" + std::to_string(days.size()) + " 天）", count(days.size())),
          "年化与日度指标不可靠", 10.0);
  }
  // The highest costs sum to 30 + 15 + 5 + 5 + 10 + 20 + 10 = 95, so the lower bound matters only
  // if costs are raised or issues added.
  score = std::fmax(0.0, std::fmin(100.0, score));
  // The level is chosen from the rounded score so that it matches the number shown: 79.6 becomes
  // 80 and "good".
  const int rounded = static_cast<int>(std::lround(score));
  return Json{{"score", rounded},
              {"level", rounded >= 80 ? "good" : (rounded >= 60 ? "review" : "weak")},
              {"issues", issues},
              {"stats",
               {{"trade_count", n},
                {"trading_days", days.size()},
                {"symbol_count", symbols.size()},
                {"magic_count", magics.size()},
                {"missing_sl_rate", sl_rate},
                {"missing_tp_rate", tp_rate},
                {"missing_magic_rate", magic_rate},
                {"zero_cost_rate", cost_rate}}}};
}

// A trade is the same trade when its ticket and close time agree; partial closes of one position
// have different close times or tickets and do not count.
struct TradeKey {
  // A view, not a copy: the trades and stored owners that the keys point into must outlive the
  // sets and stay unchanged.
  std::string_view ticket;
  std::int64_t close_time;
  bool operator==(const TradeKey&) const = default;
};
// Multiplying by a large odd constant spreads close times over the high bits before they are mixed
// with the ticket's hash; equal keys still hash equally.
struct TradeKeyHash {
  std::size_t operator()(const TradeKey& k) const {
    return std::hash<std::string_view>()(k.ticket) ^
           (std::hash<std::int64_t>()(k.close_time) * 0x9E3779B97F4A7C15ull);
  }
};

template <typename Trade>
Json duplicates_of(const std::vector<Trade>& trades,
                   const std::vector<store::TicketOwner>& existing) {
  std::unordered_set<TradeKey, TradeKeyHash> seen;
  seen.reserve(trades.size());
  std::size_t internal = 0;
  for (const auto& t : trades) {
    // Without a ticket, unrelated trades closing in the same second would look alike, so these are
    // left out of both counts.
    if (t.ticket.empty()) continue;
    // The first occurrence is not a duplicate: three copies of a trade count as two.
    if (!seen.insert(TradeKey{t.ticket, t.close_time}).second) ++internal;
  }
  std::unordered_map<TradeKey, const std::string*, TradeKeyHash> stored;
  // emplace keeps the first owner of a key, so a trade stored under several imports is credited to
  // one of them.
  for (const auto& e : existing) stored.emplace(TradeKey{e.ticket, e.close_time}, &e.import_id);
  std::size_t cross = 0;
  std::set<std::string> imports;
  if (!stored.empty()) {
    // Goes through the distinct keys, so a trade repeated within the list counts once here.
    for (const auto& key : seen) {
      if (auto it = stored.find(key); it != stored.end()) {
        ++cross;
        // A stored trade with no import id still counts as a match but has no id to list. The set
        // keeps the ids unique and sorted.
        if (!it->second->empty()) imports.insert(*it->second);
      }
    }
  }
  return Json{
      {"has_risk", internal > 0 || cross > 0},
      {"internal", {{"duplicate_trade_count", internal}}},
      {"cross_import",
       {{"duplicate_trade_count", cross},
        {"matching_import_ids", Json(std::vector<std::string>(imports.begin(), imports.end()))}}}};
}

}  // namespace

Json quality_report(const std::vector<store::TradeRecord>& trades) { return quality_of(trades); }
Json quality_report(const std::vector<importers::ImportedTrade>& trades) {
  return quality_of(trades);
}

Json duplicate_trade_report(const std::vector<store::TradeRecord>& trades,
                            const std::vector<store::TicketOwner>& existing) {
  return duplicates_of(trades, existing);
}
Json duplicate_trade_report(const std::vector<importers::ImportedTrade>& trades,
                            const std::vector<store::TicketOwner>& existing) {
  return duplicates_of(trades, existing);
}

}  // namespace kovra::engine::imports
