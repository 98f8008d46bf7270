// Profit attribution: the net profit split into a size-neutral base edge and the contributions of
// session timing, symbol selection, position sizing and costs, which add up to it exactly.
#include "analysis/attribution.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Indexed by the values of entry_sessions, so the order matters. The last name also takes any
// larger value, through the clamp in attribution.
constexpr std::array<const char*, 5> kSessionNames{"asia", "london", "overlap_lon_ny", "ny",
                                                   "off_hours"};

// Sums for one symbol, session or size group. per_lot adds up gross results per lot while pnl is
// net, so costs stay out of the allocation effects. The size groups leave per_lot at 0.
struct Bucket {
  std::size_t trades = 0;
  double pnl = 0.0;      // net
  double per_lot = 0.0;  // Σ r_i
  double lots = 0.0;
};

// Brinson allocation of the size-neutral result over the groups that were traded.
double allocation(const std::vector<Bucket>& groups, double n, double mean_lots) {
  // Only groups with trades count towards the even share 1/k, so an untraded group does not lower
  // it.
  std::size_t k = 0;
  for (const Bucket& b : groups) k += b.trades > 0;
  if (k == 0) return 0.0;
  double effect = 0.0;
  for (const Bucket& b : groups) {
    if (b.trades == 0) continue;
    const double w = double(b.trades) / n;
    // A group adds its weight above or below the even share, times its mean result per lot. With 3
    // and 1 of 4 trades, means of 10 and 2 and mean lots of 0.5: 0.25 * 10 - 0.25 * 2 = 2, and 4 *
    // 0.5 * 2 = 4. A single group gives 0.
    effect += (w - 1.0 / double(k)) * (b.per_lot / double(b.trades));
  }
  return n * mean_lots * effect;
}

// Dividing by the absolute net keeps the sign of the factor: -50 against a net of -200 gives -25.
// A net of zero has no percentage and gives null.
Json pct_of(double v, double net) {
  return net != 0.0 ? json_number(v / std::fabs(net) * 100.0) : Json(nullptr);
}

// The sign is written apart from the absolute value, so gains and zero carry a plus: 12.5 becomes
// "+12.50".
std::string money_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%.2f", v >= 0 ? "+" : "-", std::fabs(v));
  return buf;
}

}  // namespace

// Works by differences. A first pass finds gross, net and the mean lot size; a second restates
// each trade at that size and fills the groups. Each factor is then a gap between two totals or an
// allocation effect, and the base takes what is left.
Json attribution(const store::TradeFrame& f) {
  const std::size_t n = f.size();
  if (n < kAttributionMinTrades) {
    return {{"available", false},
            {"reason", "insufficient_trades"},
            {"message", "At least " + std::to_string(kAttributionMinTrades) +
                            " trades are needed for an attribution"},
            {"n_trades", n}};
  }
  double lot_sum = 0.0, gross = 0.0, net = 0.0;
  std::size_t positive_lots = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (f.lots[i] > 0) {
      lot_sum += f.lots[i];
      ++positive_lots;
    }
    gross += f.profit[i];
    net += f.profit_net[i];
  }
  // Trades without a positive size stay out of the mean. If no trade has one, the mean is 1 and r
  // below is the plain profit.
  const double mean_lots = positive_lots ? lot_sum / double(positive_lots) : 1.0;
  const auto& sessions = entry_sessions(f);
  std::vector<Bucket> by_symbol(f.symbols.size()), by_session(kSessionNames.size());
  std::vector<double> sorted_lots;
  sorted_lots.reserve(n);
  double size_neutral = 0.0;  // L·Σ r_i
  for (std::size_t i = 0; i < n; ++i) {
    // At mean lots of 0.5, a profit of 100 on 2 lots gives r = 50 and adds 25 to the size-neutral
    // total; the other 75 ends up in sizing. A trade without a positive size adds its own profit,
    // so it does not move sizing.
    const double r = f.lots[i] > 0 ? f.profit[i] / f.lots[i] : f.profit[i] / mean_lots;
    size_neutral += mean_lots * r;
    for (Bucket* b : {&by_symbol[f.symbol[i]],
                      &by_session[std::min<std::size_t>(std::size_t(sessions[i]), 4)]}) {
      ++b->trades;
      b->pnl += f.profit_net[i];
      b->per_lot += r;
      b->lots += f.lots[i];
    }
    sorted_lots.push_back(f.lots[i]);
  }
  const double nd = double(n);
  const double execution = net - gross;
  const double sizing = gross - size_neutral;
  const double selection = allocation(by_symbol, nd, mean_lots);
  const double timing = allocation(by_session, nd, mean_lots);
  // The remainder is what makes the sum exact. With gross 100, net 90, size-neutral 80, selection
  // 5 and timing 3, execution is -10, sizing 20 and base 72, and 72 + 5 + 3 + 20 - 10 = 90.
  const double base = size_neutral - selection - timing;

  Json session_rows = Json::array();
  for (std::size_t g = 0; g < by_session.size(); ++g) {
    const Bucket& b = by_session[g];
    // Skipping an untraded session also keeps the division by its trade count valid.
    if (b.trades == 0) continue;
    session_rows.push_back({{"session", kSessionNames[g]},
                            {"trades", b.trades},
                            {"weight", double(b.trades) / nd},
                            {"pnl", b.pnl},
                            {"pnl_per_trade", b.pnl / double(b.trades)}});
  }
  std::vector<std::size_t> symbols;
  for (std::size_t s = 0; s < by_symbol.size(); ++s)
    if (by_symbol[s].trades) symbols.push_back(s);
  // Best net result first; symbols with equal results keep their index order.
  std::stable_sort(symbols.begin(), symbols.end(), [&](std::size_t a, std::size_t b) {
    return by_symbol[a].pnl > by_symbol[b].pnl;
  });
  Json symbol_rows = Json::array();
  for (std::size_t s : symbols) {
    const Bucket& b = by_symbol[s];
    symbol_rows.push_back({{"symbol", f.symbols.text(std::uint32_t(s))},
                           {"trades", b.trades},
                           {"weight_actual", double(b.trades) / nd},
                           {"pnl", b.pnl},
                           {"pnl_per_trade", b.pnl / double(b.trades)}});
  }

  // Size buckets by the terciles of the lot sizes; one size throughout is all "medium".
  for (double& v : sorted_lots)
    if (!std::isfinite(v)) v = 0.0;
  // Non-finite sizes were set to 0 above because NaN would break the ordering these algorithms
  // need. The extremes must be compared before nth runs, since it reorders the vector under both
  // iterators.
  const auto [lo, hi] = std::minmax_element(sorted_lots.begin(), sorted_lots.end());
  const bool uniform = *lo == *hi;
  auto nth = [&](std::size_t k) {
    std::nth_element(sorted_lots.begin(), sorted_lots.begin() + std::ptrdiff_t(k),
                     sorted_lots.end());
    return sorted_lots[k];
  };
  // For seven trades of 1 to 7 lots the ranks are 2 and 4, so q1 = 3 and q2 = 5: small takes 1 to
  // 3, medium 4 and 5, large 6 and 7.
  const double q1 = nth((n - 1) / 3), q2 = nth(2 * (n - 1) / 3);
  std::array<Bucket, 3> sizes{};
  for (std::size_t i = 0; i < n; ++i) {
    // Without the uniform case, equal sizes would all meet the first test and land in "small".
    // Ties at q1 go to small and ties at q2 above it to medium, so sizes 1, 1, 1, 1, 5 leave
    // medium empty.
    const std::size_t k = uniform ? 1 : f.lots[i] <= q1 ? 0 : f.lots[i] > q2 ? 2 : 1;
    ++sizes[k].trades;
    sizes[k].pnl += f.profit_net[i];
    sizes[k].lots += f.lots[i];
  }
  constexpr std::array<const char*, 3> kSizeNames{"small", "medium", "large"};
  Json size_rows = Json::array();
  for (std::size_t k = 0; k < 3; ++k) {
    if (sizes[k].trades == 0) continue;
    const double t = double(sizes[k].trades);
    size_rows.push_back({{"size_bucket", kSizeNames[k]},
                         {"trades", sizes[k].trades},
                         {"avg_lots", sizes[k].lots / t},
                         {"pnl", sizes[k].pnl},
                         {"pnl_per_trade", sizes[k].pnl / t}});
  }

  struct Named {
    const char* key;
    const char* label;
    double value;
  };
  // The array order is the order of the waterfall's steps. The base is left out, so the narrative
  // cannot name it as the largest factor.
  const std::array<Named, 4> factors{{{"timing", "择时", timing},
                                      {"selection", "品种", selection},
                                      {"sizing", "仓位", sizing},
                                      {"execution", "成本", execution}}};
  Json waterfall = Json::array();
  waterfall.push_back(
      {{"key", "base"}, {"label", "基础优势"}, {"type", "start"}, {"value", json_number(base)}});
  for (const Named& x : factors)
    waterfall.push_back(
        {{"key", x.key}, {"label", x.label}, {"type", "delta"}, {"value", json_number(x.value)}});
  waterfall.push_back(
      {{"key", "net"}, {"label", "净利润"}, {"type", "end"}, {"value", json_number(net)}});

  // Compared by magnitude, so a loss can be the largest factor. On a tie the earlier one stays,
  // and if all are zero that is timing.
  const Named* largest = &factors[0];
  for (const Named& x : factors)
    if (std::fabs(x.value) > std::fabs(largest->value)) largest = &x;
  const Message narrative =
      message(MessageCode::AttributionNarrative,
              std::to_string(n) + " 笔交易净利润 **" + money_text(net) + "**；最大的因子是**" +
                  largest->label + "**（" + money_text(largest->value) + "），基础优势为 " +
                  money_text(base) + "。",
              {{"n", n},
               {"net", json_number(net)},
               {"factor", largest->key},
               {"value", json_number(largest->value)},
               {"base", json_number(base)}});

  // The percentages are shares of the absolute net and can pass 100: a sizing of 300 on a net of
  // 100 gives 300.
  return {{"available", true},
          {"n_trades", n},
          {"net_profit", net},
          {"factors",
           {{"timing_usd", json_number(timing)},
            {"selection_usd", json_number(selection)},
            {"sizing_usd", json_number(sizing)},
            {"execution_usd", json_number(execution)},
            {"base_usd", json_number(base)}}},
          {"factor_pct",
           {{"timing_pct", pct_of(timing, net)},
            {"selection_pct", pct_of(selection, net)},
            {"sizing_pct", pct_of(sizing, net)},
            {"execution_pct", pct_of(execution, net)}}},
          {"narrative", narrative.text},
          {"narrative_code", message_json(narrative)},
          {"waterfall", std::move(waterfall)},
          {"decomposition",
           {{"by_session", std::move(session_rows)},
            {"by_symbol", std::move(symbol_rows)},
            {"by_size_bucket", std::move(size_rows)}}},
          {"method_notes",
           {"Per-lot results at the mean lot size give the size-neutral result; symbol and "
            "session effects are Brinson allocations against an even spread over the groups "
            "traded; costs are commission and swap. The factors and the base add up to the net "
            "profit."}}};
}

KOVRA_ANALYSIS_ROWS(attribution) {
  return {{"attribution.compute",
           methods::over_selection([](const AnalysisData& d, const Json&) -> Result<Json> {
             return attribution(d.frame());
           }),
           linear_bench()}};
}

}  // namespace kovra::engine::analysis
