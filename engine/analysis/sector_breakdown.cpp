// Performance by sector tag over the accounts of a selection, and how the sectors' monthly returns
// move together.
#include "analysis/sector_breakdown.hpp"

#include <cmath>
#include <kovra/numeric.hpp>
#include <kovra/stats.hpp>
#include <set>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/group_stats.hpp"
#include "frame/over_selection.hpp"
#include "frame/trade_series.hpp"
#include "store/insight_records.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis {

namespace {

using Json = nlohmann::json;

// Fewer months give no meaningful correlation.
constexpr std::size_t kMinMonths = 3;
// A longer history is refused rather than building a month series for it.
constexpr std::int64_t kMaxMonths = 1200;

// Running sums of one sector. The account set also holds tagged accounts without trades, since its
// size scales the capital behind the monthly returns.
struct Sector {
  std::string name;
  std::set<std::string> accounts;
  GroupTotals totals;
  double lots = 0.0;
  // One slot per month from the first to the last tagged close. The range is shared by all
  // sectors, so an index means the same month in each of them, and a month without closes stays 0.
  std::vector<double> month_pnl;
};

Json unavailable(std::string reason, Json untagged) {
  return Json{{"available", false},
              {"reason", std::move(reason)},
              {"diversification_score", nullptr},
              {"n_sectors", 0},
              {"by_sector", Json::array()},
              {"sectors", Json::array()},
              {"correlation_matrix", Json::array()},
              {"untagged_accounts", std::move(untagged)}};
}

Json rounded(double v, int digits) { return compute::json_f64(compute::round_away(v, digits)); }

}  // namespace

// Groups the accounts by tag, finds the month range of the tagged trades, then sums the trades per
// sector and month. Only then are the rows, the return series and their correlations built, all in
// the name order of the map.
Json sector_breakdown(const AnalysisData& d, const std::map<std::string, std::string>& sector_of) {
  const store::TradeFrame& f = d.frame();
  std::set<std::string> scope(d.selection.account_ids.begin(), d.selection.account_ids.end());
  // Accounts that own trades join the selected ones, so the second trade pass finds a sector
  // already set up for each tagged trade.
  for (std::size_t i = 0; i < f.size(); ++i) scope.insert(f.account_of(i));

  std::map<std::string, Sector> sectors;
  Json untagged = Json::array();
  for (const std::string& account : scope) {
    const auto tag = sector_of.find(account);
    if (tag == sector_of.end()) {
      untagged.push_back(account);
      continue;
    }
    Sector& s = sectors[tag->second];
    s.name = tag->second;
    s.accounts.insert(account);
  }
  if (sectors.empty()) {
    return unavailable("No account of this selection has a sector tag.", std::move(untagged));
  }

  // last below first marks an empty range. The first tagged trade sets both ends, so month 0 is
  // never taken for a real bound.
  std::int64_t first = 0, last = -1;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto tag = sector_of.find(f.account_of(i));
    if (tag == sector_of.end()) continue;
    const std::int64_t m = month_of(f.close_time[i]);
    if (last < first) first = last = m;
    first = std::min(first, m);
    last = std::max(last, m);
  }
  // Checked before the month vectors are allocated, as their length follows directly from this
  // span.
  if (last - first >= kMaxMonths) {
    return unavailable("The trade history spans more than 100 years.", std::move(untagged));
  }
  const auto months = static_cast<std::size_t>(last >= first ? last - first + 1 : 0);
  for (auto& [name, s] : sectors) s.month_pnl.assign(months, 0.0);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto tag = sector_of.find(f.account_of(i));
    if (tag == sector_of.end()) continue;
    // This lookup creates nothing new: the sector exists and its month_pnl already covers every
    // month of a tagged trade, which keeps the index below in range.
    Sector& s = sectors[tag->second];
    s.totals.add(f.profit_net[i]);
    s.lots += f.lots[i];
    s.month_pnl[static_cast<std::size_t>(month_of(f.close_time[i]) - first)] += f.profit_net[i];
  }

  Json by_sector = Json::array(), names = Json::array();
  std::vector<std::vector<double>> returns;
  bool any_trades = false;
  for (const auto& [name, s] : sectors) {
    const GroupTotals& g = s.totals;
    const double n = static_cast<double>(g.count);
    any_trades = any_trades || g.count > 0;
    by_sector.push_back(Json{
        {"sector", name},
        {"n_accounts", s.accounts.size()},
        {"trades", g.count},
        {"net_profit", rounded(g.net_profit, 2)},
        {"win_rate", g.count > 0 ? rounded(static_cast<double>(g.wins) / n, 4) : Json()},
        {"profit_factor", g.gross_loss > 0.0 ? rounded(g.gross_profit / g.gross_loss, 4) : Json()},
        {"avg_lots", g.count > 0 ? rounded(s.lots / n, 4) : Json()}});
    names.push_back(name);
    // With an initial balance of 10000 and three accounts the sector's returns are measured
    // against 30000, whether or not each account traded.
    const double capital = d.initial_balance * static_cast<double>(s.accounts.size());
    returns.push_back(period_returns(s.month_pnl, capital));
  }
  if (!any_trades) {
    return unavailable("The tagged accounts hold no trades in this selection.",
                       std::move(untagged));
  }

  const std::size_t k = returns.size();
  Json matrix = Json::array();
  double sum = 0.0;
  std::size_t pairs = 0;
  for (std::size_t a = 0; a < k; ++a) {
    Json row = Json::array();
    for (std::size_t b = 0; b < k; ++b) {
      if (a == b) {
        row.push_back(1.0);
        continue;
      }
      const double r =
          months >= kMinMonths ? compute::stats::pearson(returns[a], returns[b]) : std::nan("");
      row.push_back(std::isfinite(r) ? rounded(r, 4) : Json());
      // Only the upper half of the matrix enters the mean, so each pair counts once. A pair
      // without a finite correlation is left out instead of counting as 0.
      if (b > a && std::isfinite(r)) {
        sum += r;
        ++pairs;
      }
    }
    matrix.push_back(std::move(row));
  }
  // Pair correlations of 0.5, -0.2 and 0.3 have the mean 0.2 and score 80. The absolute value is
  // taken after averaging, so opposite signs cancel first. A single sector has no pair and gets
  // null.
  const Json score =
      pairs > 0 ? rounded(100.0 - 100.0 * std::fabs(sum / static_cast<double>(pairs)), 1) : Json();
  return Json{{"available", true},
              {"diversification_score", score},
              {"n_sectors", k},
              {"by_sector", std::move(by_sector)},
              {"sectors", std::move(names)},
              {"correlation_matrix", std::move(matrix)},
              {"n_months", months},
              {"untagged_accounts", std::move(untagged)}};
}

namespace {

Result<Json> sectors_breakdown(MethodContext& ctx, const AnalysisData& data, const Json&) {
  KOVRA_TRY(auto conn, methods::connect(ctx));
  KOVRA_TRY(const Json tags, store::list_sector_tags(conn.db()));
  std::map<std::string, std::string> sector_of;
  // An account listed twice keeps the sector of its last entry. Both fields have to be present,
  // since reading a missing key of a const Json is undefined.
  for (const Json& t : tags["sectors"]) sector_of[t["account_id"]] = t["sector"];
  return sector_breakdown(data, sector_of);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(sector_breakdown) {
  return {{"sectors.breakdown", methods::over_selection(sectors_breakdown), linear_bench()}};
}

}  // namespace kovra::engine::analysis
