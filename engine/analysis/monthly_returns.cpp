/*
 * Builds a table of profit and percentage return by year and month from the closed trades. A first
 * pass sums net profit by the month of each close; a second walks the years in ascending order and
 * carries one running balance through all the months. Each return therefore rests on the results
 * before it. Years without a closed trade do not appear.
 */
#include "analysis/monthly_returns.hpp"

#include <array>
#include <cmath>
#include <map>

#include "common/json_number.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

Json monthly_returns(const AnalysisData& data) {
  Json months = Json::array();
  for (int m = 1; m <= 12; ++m) months.push_back(m);
  std::map<int, std::array<double, 12>> sums;  // year -> month sums, in trade order
  for (const auto& t : data.trades()) {
    const CivilDate c = civil_from_days(epoch_day(t.close_time));
    // A new year starts with twelve zeros, so months without trades still get a cell.
    auto [it, fresh] = sums.try_emplace(c.year);
    if (fresh) it->second.fill(0.0);
    it->second[c.month - 1] += t.profit_net;
  }
  Json matrix = Json::array(), years = Json::array(), ytd = Json::array();
  double balance = data.initial_balance;
  for (const auto& [year, pnl] : sums) {
    const double start = balance;
    Json cells = Json::array();
    double year_pnl = -0.0;
    for (int m = 0; m < 12; ++m) {
      double ret = 0.0;
      // The month's return is taken on the balance at its start. From 10000, +500 is 5 percent,
      // and +525 in the next month is again 5 percent, now on 10500. A negative balance divides by
      // its size, so the sign follows the profit, and a balance of practically zero gives 0.
      if (balance > 0.0) {
        ret = pnl[m] / balance * 100.0;
      } else if (std::fabs(balance) > 1e-9) {
        ret = pnl[m] / std::fabs(balance) * 100.0;
      }
      cells.push_back(
          {{"month", m + 1}, {"pnl", json_number(pnl[m])}, {"return_pct", json_number(ret)}});
      balance += pnl[m];
      year_pnl += pnl[m];
    }
    // Measured on the balance at the start of the year, so monthly returns compound: the two
    // months above make 10.25 percent.
    const double year_ret =
        std::fabs(start) > 1e-9 ? (balance - start) / std::fabs(start) * 100.0 : 0.0;
    matrix.push_back({{"year", year},
                      {"cells", std::move(cells)},
                      {"year_pnl", json_number(year_pnl)},
                      {"year_return_pct", json_number(year_ret)}});
    years.push_back(year);
    ytd.push_back(
        {{"year", year}, {"pnl", json_number(year_pnl)}, {"return_pct", json_number(year_ret)}});
  }
  return Json{{"matrix", std::move(matrix)},
              {"years", std::move(years)},
              {"months", std::move(months)},
              {"ytd", std::move(ytd)}};
}

}  // namespace kovra::engine::analysis
