// Small figures the retail views share: holding times in minutes, their percentile summary and the
// figures of a set of rows.
#include "analysis/retail_figures.hpp"

#include <cmath>
#include <kovra/numeric.hpp>

#include "common/json_number.hpp"

namespace kovra::engine::analysis {

namespace {

// An open time of 0 or less counts as unknown. A close equal to the open is accepted and gives a
// holding time of 0 minutes.
bool has_holding(const store::TradeFrame& f, std::size_t i) {
  return f.open_time[i] > 0 && f.close_time[i] >= f.open_time[i];
}

// Times are in seconds, so an open at 3600 and a close at 9000 give 90 minutes. Call it after
// has_holding, since a missing open time would yield a huge figure.
double minutes(const store::TradeFrame& f, std::size_t i) {
  return static_cast<double>(f.close_time[i] - f.open_time[i]) / 60.0;
}

}  // namespace

// Rows without a usable holding time are left out, so a position in the result is not a row number
// of the frame.
std::vector<double> holding_minutes(const store::TradeFrame& f) {
  std::vector<double> out;
  out.reserve(f.size());
  for (std::size_t i = 0; i < f.size(); ++i)
    if (has_holding(f, i)) out.push_back(minutes(f, i));
  return out;
}

// Follows the order of rows, and an index listed twice counts twice. Each index must be below the
// frame's size, as nothing checks it here.
std::vector<double> holding_minutes(const store::TradeFrame& f, std::span<const std::size_t> rows) {
  std::vector<double> out;
  out.reserve(rows.size());
  for (const std::size_t i : rows)
    if (has_holding(f, i)) out.push_back(minutes(f, i));
  return out;
}

Spread spread_of(std::span<const double> values) {
  const std::vector<double> sorted = compute::sorted_copy(values);
  Spread s;
  s.min = sorted.front();
  s.max = sorted.back();
  // A single value is its own median and quartiles, so no interpolation is needed.
  if (sorted.size() == 1) {
    s.median = s.p25 = s.p75 = sorted.front();
    return s;
  }
  // The percentiles need the sorted copy made above. For 10, 20, 30, 40 the linear method gives a
  // median of 25 and quartiles of 17.5 and 32.5.
  s.median = compute::percentile_of_sorted(sorted, 50.0);
  s.p25 = compute::percentile_of_sorted(sorted, 25.0);
  s.p75 = compute::percentile_of_sorted(sorted, 75.0);
  return s;
}

GroupTotals totals_of_rows(const store::TradeFrame& f, std::span<const std::size_t> rows) {
  GroupTotals g;
  for (const std::size_t i : rows) g.add(f.profit_net[i]);
  return g;
}

// A fraction, not a percentage: 3 wins in 4 trades give 0.75.
double win_share(const GroupTotals& g) {
  return g.count ? static_cast<double>(g.wins) / static_cast<double>(g.count) : 0.0;
}

// Expects the gross loss as a positive amount: 300 won and 120 lost give 2.5.
nlohmann::json profit_factor_of(const GroupTotals& g) {
  return g.gross_loss > 0.0 ? json_number(g.gross_profit / g.gross_loss) : nlohmann::json(nullptr);
}

store::TradeFrame frame_of_rows(const store::TradeFrame& f, std::span<const std::size_t> rows) {
  store::TradeFrame out;
  out.reserve(rows.size());
  for (const std::size_t i : rows) {
    // The values are matched to Row by position, so their order must follow its fields; two
    // swapped numeric columns would still compile.
    out.push(store::TradeFrame::Row{
        f.id[i],    f.open_time[i], f.close_time[i], f.lots[i],       f.commission[i],
        f.swap[i],  f.profit[i],    f.profit_net[i], f.open_price[i], f.close_price[i],
        f.sl[i],    f.tp[i],        f.pips[i],       f.mfe[i],        f.mae[i],
        f.magic[i], f.flags[i],     f.symbol_of(i),  f.account_of(i), f.side_of(i),
        f.ticket(i)});
  }
  return out;
}

}  // namespace kovra::engine::analysis
