// The small set of figures shown for any group of trades (a symbol, a magic number, a day).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/trade_frame.hpp"

namespace kovra::engine::analysis {

struct GroupTotals {
  std::size_t count = 0;
  std::size_t wins = 0;
  double gross_profit = 0.0;
  double gross_loss = 0.0;  // positive
  double net_profit = 0.0;
  void add(double profit_net);
};

// {key, label, count, wins, win_rate (percent), net_profit, gross_profit, gross_loss,
//  profit_factor (null when there is no loss), avg_profit}
nlohmann::json group_row(const std::string& key, const std::string& label, const GroupTotals& g);

// Rows per distinct key, ordered by net profit, best first. `group_of(row)` names a row's group
// by a small number, `key_of(group)` gives that group's key.
nlohmann::json group_rows(const store::TradeFrame& trades,
                          const std::function<std::size_t(std::size_t)>& group_of,
                          const std::function<std::string(std::size_t)>& key_of);

}  // namespace kovra::engine::analysis
