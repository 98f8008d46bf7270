// The small set of figures shown for any group of trades (a symbol, a magic number, a day).
#include "analysis/group_stats.hpp"

#include <algorithm>
#include <map>

#include "common/json_number.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

// A trade of exactly zero raises count but neither wins nor a gross sum, so it lowers the win
// rate.
void GroupTotals::add(double p) {
  ++count;
  net_profit += p;
  if (p > 0.0) {
    ++wins;
    gross_profit += p;
  } else if (p < 0.0) {
    // Subtracting a negative result keeps gross_loss positive, as the division in group_row
    // expects.
    gross_loss -= p;
  }
}

// An empty group gives 0 for the rate and the average instead of dividing by zero.
Json group_row(const std::string& key, const std::string& label, const GroupTotals& g) {
  const double n = static_cast<double>(g.count);
  return Json{{"key", key},
              {"label", label},
              {"count", g.count},
              {"wins", g.wins},
              {"win_rate", g.count ? static_cast<double>(g.wins) / n * 100.0 : 0.0},
              {"net_profit", g.net_profit},
              {"gross_profit", g.gross_profit},
              {"gross_loss", g.gross_loss},
              {"profit_factor",
               g.gross_loss > 0.0 ? json_number(g.gross_profit / g.gross_loss) : Json(nullptr)},
              {"avg_profit", g.count ? g.net_profit / n : 0.0}};
}

// Totals are kept by group number, so key_of runs once per group and not per trade. Numbers should
// be small and dense, because the vector grows to the largest one.
Json group_rows(const store::TradeFrame& trades,
                const std::function<std::size_t(std::size_t)>& group_of,
                const std::function<std::string(std::size_t)>& key_of) {
  std::vector<GroupTotals> totals;
  for (std::size_t i = 0; i < trades.size(); ++i) {
    const std::size_t g = group_of(i);
    if (g >= totals.size()) totals.resize(g + 1);
    totals[g].add(trades.profit_net[i]);
  }
  // Groups in key order first, as the stable sort below has always seen them.
  std::map<std::string, GroupTotals> groups;
  for (std::size_t g = 0; g < totals.size(); ++g) {
    // Numbers no trade used are skipped. Keys must be distinct: emplace keeps the first and drops
    // a repeat.
    if (totals[g].count > 0) groups.emplace(key_of(g), totals[g]);
  }
  std::vector<std::pair<std::string, GroupTotals>> ordered(groups.begin(), groups.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    // Equal profits stay in key order.
    return a.second.net_profit > b.second.net_profit;
  });
  Json rows = Json::array();
  for (const auto& [key, g] : ordered) rows.push_back(group_row(key, key, g));
  return rows;
}

}  // namespace kovra::engine::analysis
