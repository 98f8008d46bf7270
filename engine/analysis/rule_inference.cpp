// Clues to the rules behind a trade history from its own regularities
// ("strategy_meta.rule_inference").
#include "analysis/rule_inference.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <kovra/numeric.hpp>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/correlation.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Both groups need at least this many lots before their averages are compared; otherwise the ratio
// stays NaN and no martingale clue is given.
constexpr std::size_t kMinEachSide = 10;
using Hints = std::vector<Message>;  // trades after wins and after losses for the sizing clue

// snprintf stops at the buffer's end, so the text holds at most 63 characters.
std::string fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// Takes a fraction, not a percentage: 0.6 gives "60%".
std::string percent(double share) { return fixed(share * 100.0, 0) + "%"; }
// A figure as its text shows it, so the page's wording reads the same number.
double rounded(double v, int digits) { return std::stod(fixed(v, digits)); }
// Goes through the same formatting as percent(), so a share of 0.666 gives the text "67%" and the
// number 67.
double percent_figure(double share) { return rounded(share * 100.0, 0); }

// The unit is chosen from the unrounded minutes: 45 gives "45 min", 90 gives "1.5 h" and 2160
// gives "1.5 d".
std::string duration_text(double minutes) {
  if (minutes < 60) return fixed(minutes, 0) + " min";
  if (minutes < 1440) return fixed(minutes / 60.0, 1) + " h";
  return fixed(minutes / 1440.0, 1) + " d";
}

// "a swing style", "an intraday style".
const char* article_of(std::string_view word) {
  // Only lower-case vowels are matched, which suffices for the words holding_style returns.
  return !word.empty() && std::string_view("aeiou").find(word.front()) != std::string_view::npos
             ? "an"
             : "a";
}

// Upper bounds are exclusive: exactly 5 minutes is intraday, 1440 (one day) is swing and 10080
// (seven days) is position.
const char* holding_style(double minutes) {
  if (minutes < 5) return "scalping";
  if (minutes < 1440) return "intraday";
  if (minutes < 10080) return "swing";
  return "position";
}

// An empty series gives NaN, so callers must either rule that out first or test the result with
// isfinite.
double mean_of(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? NAN : s / static_cast<double>(v.size());
}

// The 25th, 50th and 75th percentiles of a NaN-free series, as read from its sorted copy.
std::array<double, 3> quartiles(std::span<const double> v) {
  // The results are unpacked by position, so this order must match the 25th, 50th, 75th order of
  // the returned array.
  constexpr std::array<double, 3> kQuartiles = {25, 50, 75};
  const std::vector<double> x = compute::percentiles_by_selection(v, kQuartiles);
  return {x[0], x[1], x[2]};
}

void holding_clues(const store::TradeFrame& f, Json& traits, Hints& hints) {
  std::vector<double> minutes;
  minutes.reserve(f.size());
  // Negative durations become zero. With 0.0 as the first argument, std::max also turns a NaN into
  // zero, which keeps the series NaN-free as quartiles() requires.
  for (double s : holding_seconds(f)) minutes.push_back(std::max(0.0, s) / 60.0);
  const auto [q25, median, q75] = quartiles(minutes);
  const double iqr = q75 - q25;
  const char* style = holding_style(median);
  traits["median_holding_minutes"] = json_number(median);
  traits["holding_style"] = style;
  // A median of zero would make the division meaningless, so the trait is null and the
  // fixed-holding clue below is skipped as well.
  traits["holding_iqr_ratio"] = median > 0 ? json_number(iqr / median) : Json(nullptr);
  hints.push_back(message(MessageCode::RuleHoldingStyle,
                          "Median holding time " + duration_text(median) + ": " +
                              article_of(style) + " " + style + " style.",
                          {{"minutes", json_number(median)}, {"style", style}}));
  // The spread is judged relative to the median: quartiles of 57, 60 and 63 minutes give 6 / 60 =
  // 0.1 and raise the clue, while 40, 60 and 80 give 0.67 and do not.
  if (median > 0 && iqr / median < 0.2)
    hints.push_back(message(MessageCode::RuleFixedHolding,
                            "Holding times are nearly fixed around " + duration_text(median) +
                                ": the exit is likely time-based.",
                            {{"minutes", json_number(median)}}));
}

void hour_clues(const store::TradeFrame& f, Json& traits, Hints& hints) {
  std::array<std::size_t, 24> count{};
  // The clamp keeps the index inside the 24 counters whatever hour value arrives.
  for (std::int64_t h : open_hours(f))
    ++count[static_cast<std::size_t>(std::clamp<std::int64_t>(h, 0, 23))];
  std::array<std::size_t, 24> order;
  for (std::size_t h = 0; h < 24; ++h) order[h] = h;
  // Sorts hour numbers by their count, busiest first. Being stable, it leaves tied hours in clock
  // order, so the same trades always give the same list.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return count[a] > count[b]; });
  // The busiest hours, at most three, until they hold 60 % of the entries.
  std::vector<std::size_t> busiest;
  std::size_t held = 0;
  // Hours without entries are never added. With 100 trades and top counts of 35, 20 and 10, the
  // running total goes 35, 55, 65 and ends with a share of 0.65; with 30, 15 and 10 it ends at
  // 0.55 and no session clue follows.
  for (std::size_t k = 0; k < 3 && count[order[k]] > 0; ++k) {
    busiest.push_back(order[k]);
    held += count[order[k]];
    if (static_cast<double>(held) >= 0.6 * static_cast<double>(f.size())) break;
  }
  const double share = static_cast<double>(held) / static_cast<double>(f.size());
  // Stored before the sort below, so the trait lists hours by how busy they are, while the clue
  // lists them in clock order.
  traits["top_hours_utc"] = busiest;
  traits["top_hours_share"] = share;
  if (share >= 0.6) {
    std::sort(busiest.begin(), busiest.end());
    std::string list, figures;
    for (std::size_t k = 0; k < busiest.size(); ++k) {
      // The text joins the last hour with "and", the figures use commas throughout: hours 8, 9 and
      // 14 give "8, 9 and 14" and "8, 9, 14".
      list += (k == 0 ? "" : k + 1 == busiest.size() ? " and " : ", ") + std::to_string(busiest[k]);
      figures += (k == 0 ? "" : ", ") + std::to_string(busiest[k]);
    }
    hints.push_back(message(MessageCode::RuleSessionFilter,
                            percent(share) + " of entries open in the UTC hour" +
                                (busiest.size() > 1 ? "s " : " ") + list +
                                ": likely a session filter.",
                            {{"pct", percent_figure(share)}, {"hours", figures}}));
  }
}

void side_clues(const store::TradeFrame& f, Json& traits, Hints& hints) {
  std::size_t buys = 0;
  // A zero sell flag marks a buy; any other value counts as a sell.
  for (std::uint8_t s : f.sell) buys += s ? 0 : 1;
  const double share = static_cast<double>(buys) / static_cast<double>(f.size());
  traits["buy_share"] = share;
  if (share >= 0.8)
    hints.push_back(message(MessageCode::RuleLongOnly,
                            percent(share) + " of trades are buys: a long-only bias.",
                            {{"pct", percent_figure(share)}}));
  // The clue reports the sell side, so a buy share of 0.15 is worded as 85% sells. Shares strictly
  // between 0.2 and 0.8 raise neither side clue.
  if (share <= 0.2)
    hints.push_back(message(MessageCode::RuleShortOnly,
                            percent(1 - share) + " of trades are sells: a short-only bias.",
                            {{"pct", percent_figure(1 - share)}}));
}

// Tests sizing from the simplest rule onwards: near-constant lots end the function early;
// otherwise lots are compared with the running balance and then with the previous trade's result.
// The last two clues are independent and can both appear.
void sizing_clues(const store::TradeFrame& f, double initial_balance, Json& traits, Hints& hints) {
  const double mean = mean_of(f.lots);
  double var = 0;
  for (double x : f.lots) var += (x - mean) * (x - mean);
  // Sample standard deviation over the mean. The divisor cannot be zero because rule_inference
  // turns away fewer than kRuleMinTrades trades. Lots averaging 0.10 with a deviation of 0.001
  // give 0.01, below the 0.02 limit for fixed size.
  const double cv = mean > 0 ? std::sqrt(var / static_cast<double>(f.size() - 1)) / mean : NAN;
  traits["lots_cv"] = json_number(cv);
  if (std::isfinite(cv) && cv < 0.02) {
    hints.push_back(message(MessageCode::RuleFixedLots,
                            "Fixed lot size of about " + fixed(mean, 2) + " lots.",
                            {{"lots", rounded(mean, 2)}}));
    // The remaining traits are still written, as null, so the same keys exist on either path.
    traits["lots_balance_corr"] = nullptr;
    traits["lots_after_loss_ratio"] = nullptr;
    return;
  }
  // Lots against the balance each trade opened on (closed results before it).
  std::vector<double> balance(f.size());
  double b = initial_balance;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // The balance is recorded before the trade's own result is added: starting at 10000 with
    // results of +100 and -50, the first three entries are 10000, 10100 and 10050. This relies on
    // the frame's order being the order of the results.
    balance[i] = b;
    b += f.profit_net[i];
  }
  const double corr = pearson_correlation(f.lots, balance);
  traits["lots_balance_corr"] = json_number(corr);
  // The finite test keeps an undefined correlation from being compared or worded as a figure.
  if (std::isfinite(corr) && corr >= 0.7)
    hints.push_back(message(MessageCode::RuleCompounding,
                            "Lot size grows with the balance (correlation " + fixed(corr, 2) +
                                "): compounding, risk-based sizing.",
                            {{"corr", rounded(corr, 2)}}));
  std::vector<double> after_loss, after_win;
  // Starts at the second trade because the first has no predecessor. A break-even result is
  // grouped with the wins, since only a negative one counts as a loss.
  for (std::size_t i = 1; i < f.size(); ++i)
    (f.profit_net[i - 1] < 0 ? after_loss : after_win).push_back(f.lots[i]);
  const double ratio = after_loss.size() >= kMinEachSide && after_win.size() >= kMinEachSide
                           ? mean_of(after_loss) / mean_of(after_win)
                           : NAN;
  traits["lots_after_loss_ratio"] = json_number(ratio);
  // An average of 0.30 lots after losses against 0.20 after wins gives 1.5 and raises the clue.
  if (std::isfinite(ratio) && ratio >= 1.3)
    hints.push_back(message(MessageCode::RuleMartingale,
                            "Lots after a loss average " + fixed(ratio, 2) +
                                "x the lots after a win: martingale-like sizing.",
                            {{"ratio", rounded(ratio, 2)}}));
}

void stop_clues(const store::TradeFrame& f, Json& traits, Hints& hints) {
  std::size_t with_sl = 0, with_tp = 0;
  std::vector<double> rr;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // A level counts only if its flag is set and its price is not zero, so a stored zero means no
    // stop. The take-profit below follows the same rule.
    const bool sl = f.has(i, store::kHasSl) && f.sl[i] != 0;
    const bool tp = f.has(i, store::kHasTp) && f.tp[i] != 0;
    with_sl += sl;
    with_tp += tp;
    if (sl && tp && f.has(i, store::kHasOpenPrice)) {
      const double risk = std::fabs(f.open_price[i] - f.sl[i]);
      const double reward = std::fabs(f.tp[i] - f.open_price[i]);
      // Absolute distances let buys and sells share one formula: open 1.1000, stop 1.0950 and
      // target 1.1100 give 0.0100 / 0.0050 = 2. A stop exactly at the open price has no risk to
      // divide by and is left out.
      if (risk > 0 && std::isfinite(reward / risk)) rr.push_back(reward / risk);
    }
  }
  const double n = static_cast<double>(f.size());
  traits["sl_share"] = static_cast<double>(with_sl) / n;
  traits["tp_share"] = static_cast<double>(with_tp) / n;
  // Of 100 trades, 90 or more with a stop raise this clue and 10 or fewer raise the next one;
  // anything between is reported only through sl_share.
  if (with_sl >= 0.9 * n)
    hints.push_back(message(MessageCode::RuleStopsSet,
                            "A stop loss is set on " + percent(with_sl / n) + " of trades.",
                            {{"pct", percent_figure(with_sl / n)}}));
  if (with_sl <= 0.1 * n)
    hints.push_back(message(MessageCode::RuleStopsRare,
                            "A stop loss is set on only " + percent(with_sl / n) + " of trades.",
                            {{"pct", percent_figure(with_sl / n)}}));
  // The minimum applies again to trades that have a stop, a target and an open price, which can be
  // far fewer than the frame holds. The two shares above are already stored by then.
  if (rr.size() < kRuleMinTrades) {
    traits["reward_risk_median"] = nullptr;
    return;
  }
  // percentile_of_sorted needs ascending input, and one sort serves all three percentiles read
  // below.
  std::sort(rr.begin(), rr.end());
  const double rr_median = compute::percentile_of_sorted(rr, 50);
  traits["reward_risk_median"] = json_number(rr_median);
  const double iqr = compute::percentile_of_sorted(rr, 75) - compute::percentile_of_sorted(rr, 25);
  // Quartiles of 1.9, 2.0 and 2.1 give 0.2 / 2.0 = 0.1, under the limit, and are worded as
  // "1:2.00".
  if (std::isfinite(rr_median) && rr_median > 0 && iqr / rr_median < 0.15)
    hints.push_back(message(MessageCode::RuleFixedRewardRisk,
                            "Take-profit and stop-loss keep a fixed reward-to-risk of about 1:" +
                                fixed(rr_median, 2) + ".",
                            {{"ratio", rounded(rr_median, 2)}}));
}

void symbol_clues(const store::TradeFrame& f, Json& traits, Hints& hints) {
  std::vector<std::size_t> count(f.symbols.size(), 0);
  // Each trade's symbol is an index into the frame's symbol table, so it must be smaller than that
  // table's size.
  for (std::uint32_t s : f.symbol) ++count[s];
  // On a tie max_element returns the first, so the symbol with the lowest index is named.
  const auto top = std::max_element(count.begin(), count.end()) - count.begin();
  const double share = static_cast<double>(count[top]) / static_cast<double>(f.size());
  traits["top_symbol"] = f.symbols.text(static_cast<std::uint32_t>(top));
  traits["top_symbol_share"] = share;
  if (share >= 0.9)
    hints.push_back(message(MessageCode::RuleSingleSymbol,
                            percent(share) + " of trades are on " +
                                f.symbols.text(static_cast<std::uint32_t>(top)) +
                                ": a single-symbol strategy.",
                            {{"pct", percent_figure(share)},
                             {"symbol", f.symbols.text(static_cast<std::uint32_t>(top))}}));
}

}  // namespace

// Refuses short histories, then passes one traits object and one hints list through the clue
// functions. Each writes its own trait keys and appends a hint only when its threshold is met, so
// traits describe the history even when few hints appear.
Json rule_inference(const store::TradeFrame& f, double initial_balance) {
  // The clue functions depend on this check: they divide by the trade count, or by one less,
  // without testing it again.
  if (f.size() < kRuleMinTrades)
    return Json{{"available", false},
                {"reason", "too_few_trades"},
                {"n_trades", f.size()},
                {"hints", Json::array()},
                {"hint_codes", Json::array()}};
  Json traits = Json::object();
  Hints hints;
  // The order of these calls is the order in which the hints appear in the answer.
  holding_clues(f, traits, hints);
  hour_clues(f, traits, hints);
  side_clues(f, traits, hints);
  sizing_clues(f, initial_balance, traits, hints);
  stop_clues(f, traits, hints);
  symbol_clues(f, traits, hints);
  // Texts and codes are both made from the same hints list, so a new clue needs only one push_back
  // to appear in each.
  return Json{{"available", true},
              {"n_trades", f.size()},
              {"hints", message_texts(hints)},
              {"hint_codes", message_codes(hints)},
              {"traits", std::move(traits)}};
}

// The handler takes the frame and starting balance from the selected data and ignores the
// request's parameters, so the thresholds above cannot be changed by a caller.
KOVRA_ANALYSIS_ROWS_AT(rule_inference, strategy_meta, 5) {
  return {
      {"strategy_meta.rule_inference",
       methods::over_selection([](const AnalysisData& d, const Json&) -> Result<Json> {
         return analysis::rule_inference(d.frame(), d.initial_balance);
       }),
       linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
