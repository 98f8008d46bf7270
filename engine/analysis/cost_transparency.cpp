// What trading cost the selection paid: commission and swap charged, rebates and swap earned, set
// against the trades' results before costs, in all and per symbol ("retail.cost_transparency").
#include "analysis/cost_transparency.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Adds up what the trades were charged and credited. Each trade goes into one Costs for the whole
// selection and one for its symbol; the signs of commission and swap decide whether an amount is a
// cost or an income. The symbols with trades are then sorted by cost and written out beside the
// totals and ratios. Charges are stored as positive sums, so total() is never reduced by rebates
// or swap income.
struct Costs {
  std::size_t trades = 0;
  double commission = 0.0, rebates = 0.0, swap = 0.0, swap_income = 0.0;
  double gross_profit = 0.0, gross_loss = 0.0, before_cost = 0.0, net = 0.0;
  double total() const { return commission + swap; }
  void add(double commission_value, double swap_value, double profit, double profit_net) {
    ++trades;
    // Subtracting a negative charge makes it positive: a commission of -7 adds 7 to commission,
    // while +2 adds 2 to rebates and leaves commission alone. A zero amount touches neither.
    if (commission_value < 0.0) commission -= commission_value;
    if (commission_value > 0.0) rebates += commission_value;
    if (swap_value < 0.0) swap -= swap_value;
    if (swap_value > 0.0) swap_income += swap_value;
    if (profit > 0.0) gross_profit += profit;
    if (profit < 0.0) gross_loss -= profit;
    before_cost += profit;
    // Taken from the stored net value instead of being worked out from the sums above.
    net += profit_net;
  }
};

Json share(double part, double whole) {
  // A zero or negative base gives null, so losing trades before costs yield no ratio rather than a
  // negative one.
  return whole > 0.0 ? json_number(part / whole) : Json(nullptr);
}

}  // namespace

Json cost_transparency(const store::TradeFrame& f) {
  Costs all;
  // Indexed by the frame's symbol number, so it has a slot for each name in the symbol table,
  // traded in this selection or not.
  std::vector<Costs> by_symbol(f.symbols.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    all.add(f.commission[i], f.swap[i], f.profit[i], f.profit_net[i]);
    by_symbol[f.symbol[i]].add(f.commission[i], f.swap[i], f.profit[i], f.profit_net[i]);
  }
  // Slots without trades are dropped here, which also keeps the cost_per_trade division below from
  // dividing by zero.
  std::vector<std::uint32_t> order;
  for (std::uint32_t s = 0; s < by_symbol.size(); ++s)
    if (by_symbol[s].trades > 0) order.push_back(s);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const double ca = by_symbol[a].total(), cb = by_symbol[b].total();
    // Equal costs fall through to the name, so symbols that cost nothing come out alphabetically
    // instead of in an unspecified order.
    if (ca != cb) return ca > cb;
    return f.symbols.text(a) < f.symbols.text(b);
  });
  Json rows = Json::array();
  for (const std::uint32_t s : order) {
    const Costs& c = by_symbol[s];
    // Rows keep cost and income apart: a symbol charged 7 and credited 2 shows a total_cost of 7
    // and rebates of 2.
    rows.push_back({{"symbol", f.symbols.text(s)},
                    {"trades", c.trades},
                    {"total_cost", json_number(c.total())},
                    {"cost_per_trade", json_number(c.total() / static_cast<double>(c.trades))},
                    {"commission", json_number(c.commission)},
                    {"rebates", json_number(c.rebates)},
                    {"swap", json_number(c.swap)},
                    {"swap_income", json_number(c.swap_income)},
                    {"profit_net", json_number(c.net)}});
  }
  Json out{{"n_trades", all.trades},
           {"available", all.trades > 0},
           {"totals",
            {{"total_cost", json_number(all.total())},
             {"commission_cost", json_number(all.commission)},
             {"swap_cost", json_number(all.swap)},
             {"swap_income", json_number(all.swap_income)},
             {"rebates", json_number(all.rebates)},
             {"gross_profit", json_number(all.gross_profit)},
             {"gross_loss", json_number(all.gross_loss)},
             {"profit_before_cost", json_number(all.before_cost)},
             {"net_profit", json_number(all.net)},
             {"spread_available", false}}},
           {"ratios",
            {{"cost_to_gross_profit", share(all.total(), all.gross_profit)},
             {"commission_share", share(all.commission, all.total())},
             {"swap_share", share(all.swap, all.total())},
             {"cost_to_profit_before_cost", share(all.total(), all.before_cost)}}},
           {"by_symbol", std::move(rows)}};
  // An empty selection still returns the full shape, with zero totals, null ratios and no symbol
  // rows; only available and reason tell it apart.
  if (all.trades == 0) out["reason"] = "no_trades";
  return out;
}

KOVRA_ANALYSIS_ROWS_AT(cost_transparency, retail, 1) {
  return {{"retail.cost_transparency", methods::over_frame(cost_transparency), linear_bench()}};
}

}  // namespace kovra::engine::analysis
