// The count, wins and profit of a group of trades, shared by the behaviour modules.
#pragma once

#include <cstddef>

namespace kovra::compute::behaviour {

// Count, wins (profit above 0) and left-to-right sum of a group's profits, added in trade order.
struct Tally {
  std::size_t count = 0, wins = 0;
  double sum = 0.0;
  void add(double profit) {
    ++count;
    wins += profit > 0 ? 1 : 0;
    sum += profit;
  }
};

}  // namespace kovra::compute::behaviour
