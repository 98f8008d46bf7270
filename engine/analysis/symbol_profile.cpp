// The traded symbols of a selection and the full profile of one of them ("retail.symbols_list"
// and "retail.symbol_deep_dive").
#include "analysis/symbol_profile.hpp"

#include <algorithm>
#include <array>
#include <kovra/compute_core.hpp>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/report_html.hpp"
#include "analysis/retail_figures.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/params.hpp"
#include "core_bridge/core_requests.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// The index of a session here is the number entry_sessions gives a trade, so this order must
// follow that numbering. kSessionNames runs in parallel, and one index serves both arrays.
constexpr std::array<const char*, 5> kSessions = {"asia", "london", "overlap_lon_ny", "ny",
                                                  "off_hours"};
// The sessions as the insight texts name them for a reader; the rows keep the keys.
constexpr std::array<const char*, 5> kSessionNames = {"Asia", "London", "London-New York overlap",
                                                      "New York", "off hours"};
// A side or session needs this many trades before an insight compares it.
constexpr std::size_t kInsightTrades = 5;

// The shared part of a symbol, side and session row; callers add the key that tells the rows
// apart. They skip groups with a count of zero before calling it.
Json figures(const GroupTotals& g) {
  return {
      {"trades", g.count}, {"win_rate", win_share(g)}, {"net_profit", json_number(g.net_profit)}};
}

// A core figure in percent as a fraction; null when absent or not finite.
Json fraction_of(const Json& metrics, const char* key) {
  const auto it = metrics.find(key);
  if (it == metrics.end() || !it->is_number()) return nullptr;
  return json_number(it->get<double>() / 100.0);
}

// Same lookup as fraction_of but without the division by 100, for figures that are not
// percentages, such as the Sharpe ratio.
Json figure_of(const Json& metrics, const char* key) {
  const auto it = metrics.find(key);
  return it != metrics.end() && it->is_number() ? json_number(it->get<double>()) : Json(nullptr);
}

// `g` must be the totals of exactly these `rows`, and its count must not be zero, because
// expectancy divides by it: a net of 120 over 8 trades gives 15. Net profit, profit factor and win
// rate come from `g`, while the Sharpe ratio and the drawdown come from the core's metrics run
// over the same rows.
Json kpi_of(const AnalysisData& data, std::span<const std::size_t> rows, const GroupTotals& g) {
  const Json m = shown_metrics(metrics_of_rows(data.frame(), rows, data.initial_balance));
  return {{"net_profit", json_number(g.net_profit)},
          {"profit_factor", profit_factor_of(g)},
          {"win_rate", win_share(g)},
          {"expectancy", json_number(g.net_profit / static_cast<double>(g.count))},
          {"sharpe", figure_of(m, "sharpe")},
          {"max_drawdown_pct", fraction_of(m, "max_drawdown_pct")}};
}

// Takes a fraction, not a percentage: 0.4567 becomes "45.7%".
std::string pct_text(double share) { return fixed_text(share * 100.0, 1) + "%"; }
// A figure as its text shows it, so the page's wording reads the same number.
double shown(double v, int digits) { return std::stod(fixed_text(v, digits)); }
// The numeric twin of pct_text: 0.4567 becomes 45.7, rounded through the same text, so a message
// and its parameters cannot disagree in the last digit.
double pct_figure(double share) { return shown(share * 100.0, 1); }

}  // namespace

// Totals are gathered in one pass into a vector indexed by the frame's symbol id. The ids are then
// sorted and cut to `limit`, and names are looked up just for comparing ties and filling rows.
Json symbols_list(const store::TradeFrame& f, std::size_t limit) {
  std::vector<GroupTotals> per(f.symbols.size());
  for (std::size_t i = 0; i < f.size(); ++i) per[f.symbol[i]].add(f.profit_net[i]);
  std::vector<std::uint32_t> order;
  // The symbol table can hold names without a trade in this frame. Dropping them keeps them out of
  // the list and out of total_symbols, and keeps zero counts away from the win rate.
  for (std::uint32_t s = 0; s < per.size(); ++s)
    if (per[s].count > 0) order.push_back(s);
  // std::sort does not keep the order of equal elements, so the comparison by name is what makes
  // symbols with equal counts come out the same way each time.
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (per[a].count != per[b].count) return per[a].count > per[b].count;
    return f.symbols.text(a) < f.symbols.text(b);
  });
  Json rows = Json::array();
  for (std::size_t k = 0; k < order.size() && k < limit; ++k) {
    Json row = figures(per[order[k]]);
    row["symbol"] = f.symbols.text(order[k]);
    rows.push_back(std::move(row));
  }
  // The total is taken before the cut: with 80 traded symbols and a limit of 50, the answer has 50
  // rows and total_symbols 80.
  return {{"symbols", std::move(rows)}, {"total_symbols", order.size()}};
}

// Collects the symbol's row indices first and derives each later figure from them. The totals of
// the whole selection are kept beside them as the yardstick for the first insight.
Json symbol_deep_dive(const AnalysisData& data, const std::string& symbol) {
  const store::TradeFrame& f = data.frame();
  std::vector<std::size_t> rows;
  GroupTotals all;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Added before the symbol test, so `all` covers every trade of the selection, including those
    // of the chosen symbol.
    all.add(f.profit_net[i]);
    if (f.symbol_of(i) == symbol) rows.push_back(i);
  }
  Json out{{"symbol", symbol}, {"n_trades", rows.size()}};
  // The divisions by g.count and all.count further down rely on at least one matching trade. An
  // unknown symbol therefore ends here with a reason and n_trades 0, without kpi, rows or
  // insights.
  if (rows.empty()) {
    out["available"] = false;
    out["reason"] = "no_trades_for_symbol";
    return out;
  }
  const GroupTotals g = totals_of_rows(f, rows);
  std::array<GroupTotals, 2> sides;  // buy, sell
  std::array<GroupTotals, kSessions.size()> sessions;
  const auto& entry = entry_sessions(f);
  for (const std::size_t i : rows) {
    sides[f.sell[i] ? 1 : 0].add(f.profit_net[i]);
    const auto s = static_cast<std::size_t>(entry[i]);
    // A session value outside the five known keys is left out instead of writing past the array.
    // The session counts can then add up to less than n_trades.
    if (s < sessions.size()) sessions[s].add(f.profit_net[i]);
  }
  Json by_side = Json::array(), by_session = Json::array();
  // Index 0 is buy and 1 is sell, as filled above. A side without trades gets no row, so readers
  // must go by the "side" key and not by position.
  for (std::size_t s = 0; s < sides.size(); ++s) {
    if (sides[s].count == 0) continue;
    Json row = figures(sides[s]);
    row["side"] = s == 0 ? "buy" : "sell";
    by_side.push_back(std::move(row));
  }
  for (std::size_t s = 0; s < sessions.size(); ++s) {
    if (sessions[s].count == 0) continue;
    Json row = figures(sessions[s]);
    row["session"] = kSessions[s];
    by_session.push_back(std::move(row));
  }

  std::vector<Message> insights;
  // With 40 of 160 trades the share is 0.25, which the text shows as "25.0%" and the parameters
  // carry as 25.0.
  const double share = static_cast<double>(g.count) / static_cast<double>(all.count);
  insights.push_back(message(MessageCode::SymbolShare,
                             symbol + " holds " + pct_text(share) +
                                 " of the selection's trades and wins " + pct_text(win_share(g)) +
                                 " of them, against " + pct_text(win_share(all)) +
                                 " over all symbols.",
                             {{"symbol", symbol},
                              {"share_pct", pct_figure(share)},
                              {"win_pct", pct_figure(win_share(g))},
                              {"all_win_pct", pct_figure(win_share(all))}}));
  // Both sides must reach the minimum, otherwise one or two lucky trades could decide the
  // comparison. Equal net results count as buy being better.
  if (sides[0].count >= kInsightTrades && sides[1].count >= kInsightTrades) {
    const bool buy_better = sides[0].net_profit >= sides[1].net_profit;
    const GroupTotals& better = sides[buy_better ? 0 : 1];
    insights.push_back(
        message(buy_better ? MessageCode::SymbolBuyBetter : MessageCode::SymbolSellBetter,
                std::string(buy_better ? "Buy" : "Sell") + " trades did better: net " +
                    fixed_text(better.net_profit, 2) + " over " + std::to_string(better.count) +
                    " trades, win rate " + pct_text(win_share(better)) + ".",
                {{"net", shown(better.net_profit, 2)},
                 {"n", better.count},
                 {"win_pct", pct_figure(win_share(better))}}));
  }
  // sessions.size() stands for "none found", as it is one past the last valid index. It must be
  // ruled out before either variable is used to index the array.
  std::size_t best = sessions.size(), worst = sessions.size();
  for (std::size_t s = 0; s < sessions.size(); ++s) {
    if (sessions[s].count < kInsightTrades) continue;
    // The strict comparisons keep the earlier session when two have the same net result.
    if (best == sessions.size() || sessions[s].net_profit > sessions[best].net_profit) best = s;
    if (worst == sessions.size() || sessions[s].net_profit < sessions[worst].net_profit) worst = s;
  }
  // Wording and parameters are built from the same session entry, so both notes have one shape. It
  // reads `sessions` by reference and needs a valid index.
  const auto session_note = [&](MessageCode code, const char* lead, std::size_t s) {
    return message(code,
                   std::string(lead) + kSessionNames[s] + ", net " +
                       fixed_text(sessions[s].net_profit, 2) + " over " +
                       std::to_string(sessions[s].count) + " trades.",
                   {{"session", kSessions[s]},
                    {"net", shown(sessions[s].net_profit, 2)},
                    {"n", sessions[s].count}});
  };
  // Being best is not enough: the session must also have earned money. If the best one has a net
  // of -20, no best session is named.
  if (best < sessions.size() && sessions[best].net_profit > 0.0)
    insights.push_back(session_note(MessageCode::SymbolBestSession, "Best session: ", best));
  // When a single session qualifies, best and worst are the same index, and a losing one gets no
  // note because there is nothing to compare it with.
  if (worst < sessions.size() && worst != best && sessions[worst].net_profit < 0.0)
    insights.push_back(session_note(MessageCode::SymbolWeakestSession, "Weakest session: ", worst));

  out["available"] = true;
  out["kpi"] = kpi_of(data, rows, g);
  out["by_side"] = std::move(by_side);
  out["by_session"] = std::move(by_session);
  const std::vector<double> minutes = holding_minutes(f, rows);
  // Without holding times there is no "duration" key at all, and the median insight is left out
  // too.
  if (!minutes.empty()) {
    const Spread s = spread_of(minutes);
    out["duration"] = {{"median_min", json_number(s.median)},
                       {"p25_min", json_number(s.p25)},
                       {"p75_min", json_number(s.p75)},
                       {"min_min", json_number(s.min)},
                       {"max_min", json_number(s.max)}};
    insights.push_back(message(MessageCode::SymbolMedianHolding,
                               "Median holding time " + fixed_text(s.median, 1) + " minutes.",
                               {{"minutes", shown(s.median, 1)}}));
  }
  // Texts and codes are two views of the same list, so both must be taken after the last insight
  // has been added.
  out["insights"] = message_texts(insights);
  out["insight_codes"] = message_codes(insights);
  return out;
}

namespace {

// Counted in bytes, as std::string::size does, so a name in UTF-8 with non-ASCII letters reaches
// the limit with fewer characters.
constexpr std::size_t kMaxSymbolBytes = 64;

// Checks type and length but not whether the symbol was traded. An unknown name is no parameter
// error; symbol_deep_dive answers it with available = false.
Result<std::string> symbol_setting(const Json& p) {
  const auto it = p.find("symbol");
  if (it == p.end() || !it->is_string()) return invalid_params("symbol must be a string");
  std::string symbol = it->get<std::string>();
  if (symbol.size() > kMaxSymbolBytes) {
    return invalid_params("symbol must be at most " + std::to_string(kMaxSymbolBytes) + " bytes");
  }
  return symbol;
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(symbol_profile, retail, 8) {
  return {
      {"retail.symbols_list",
       methods::over_selection(
           [](const Json& p) { return methods::integer(p, "limit", 50, 1, 1000); },
           [](const AnalysisData& d, std::int64_t limit) -> Result<Json> {
             // The cast to an unsigned type relies on the bounds 1 to 1000 passed with the
             // setting; a negative value would turn into a huge limit.
             return symbols_list(d.frame(), static_cast<std::size_t>(limit));
           }),
       linear_bench(R"({"limit": 50})")},
      {"retail.symbol_deep_dive",
       methods::over_selection(symbol_setting,
                               [](const AnalysisData& d, const std::string& symbol)
                                   -> Result<Json> { return symbol_deep_dive(d, symbol); }),
       linear_bench(R"({"symbol": "EURUSD"})")},
  };
}

}  // namespace kovra::engine::analysis
