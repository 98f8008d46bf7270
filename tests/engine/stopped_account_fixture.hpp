// Accounts of one 0.1-lot EURUSD trade an hour, each with a 100-pip stop (1000 money per lot at
// 10 a pip), so that a trade's R multiple is its profit / 100: the sizing replays' known answers.
#pragma once

#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace kovra::engine::testing {

class StoppedAccounts : public EngineFixture {
 protected:
  static constexpr std::int64_t kStart = 1705276800;  // 2024-01-15T00:00:00Z

  // One 0.1-lot EURUSD buy an hour whose price moved profit / 10000 (10 a pip per lot), its stop
  // at `sl`: 1.09 is 100 pips under the entry (1000 money per lot, so a trade's R multiple is its
  // profit / 100), 1.11 was trailed past the entry, 0 is none.
  std::string account(const std::vector<double>& profits, const std::string& hash = "stopped",
                      double sl = 1.09) {
    importers::ImportedReport r;
    r.source_type = "mt4_html";
    for (std::size_t i = 0; i < profits.size(); ++i) {
      const auto at = kStart + static_cast<std::int64_t>(i) * 3600;
      auto t = trade(std::to_string(i + 1), "EURUSD", "buy", at, at + 600, profits[i]);
      t.close_price = 1.1 + profits[i] / 10000.0;
      if (sl != 0.0) t.sl = sl;
      r.trades.push_back(t);
    }
    auto s = store(r, hash);
    EXPECT_TRUE(s.has_value());
    return s.has_value() ? (*s)["account_id"].get<std::string>() : std::string();
  }
};

}  // namespace kovra::engine::testing
