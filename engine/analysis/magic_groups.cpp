// Trades split into virtual sub-accounts by the magic number an EA stamps on them (trades that
// carry none fall under 0).
#include "analysis/magic_groups.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <kovra/equity_floor.hpp>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "analysis/correlation.hpp"
#include "analysis/group_stats.hpp"
#include "common/json_number.hpp"
#include "common/time_text.hpp"
#include "frame/instrument.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::size_t kMaxCorrelated = 100;

// A trade without the magic flag and a trade flagged with the number 0 both yield 0, so they share
// one group.
std::int64_t magic_of(const store::TradeFrame& f, std::size_t i) {
  return f.has(i, store::kHasMagic) ? f.magic[i] : 0;
}

// Floors to the day on both sides of 1970. Plain integer division truncates toward zero and would
// put the last day before the epoch into day 0. Here -1 gives -((1 + 86399) / 86400) = -1, -86400
// still gives -1, and -86401 gives -2.
std::int64_t utc_day(std::int64_t seconds) {
  return seconds >= 0 ? seconds / kSecondsPerDay
                      : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

// The figures the groups list and the comparison share.
Json kpis(std::int64_t magic, const GroupTotals& g) {
  // An empty group has n = 0, so both ratios over n test the count first and report 0. The profit
  // factor is null without a loss, because no finite ratio exists then; a gross profit of 300
  // against a gross loss of 150 gives 2.
  const double n = static_cast<double>(g.count);
  return Json{{"magic", magic},
              {"trade_count", g.count},
              {"net_profit", g.net_profit},
              {"gross_profit", g.gross_profit},
              {"gross_loss", g.gross_loss},
              {"win_rate", g.count ? static_cast<double>(g.wins) / n * 100.0 : 0.0},
              {"profit_factor",
               g.gross_loss > 0.0 ? json_number(g.gross_profit / g.gross_loss) : Json(nullptr)},
              {"expectancy", g.count ? g.net_profit / n : 0.0}};
}

// The index must come from the same frame: row i of the frame is matched with entry i of the group
// column.
std::vector<GroupTotals> totals_by_group(const store::TradeFrame& f, const MagicIndex& index) {
  std::vector<GroupTotals> totals(index.magics.size());
  for (std::size_t i = 0; i < f.size(); ++i) totals[index.group[i]].add(f.profit_net[i]);
  return totals;
}

// A matrix of net profit by magic number and a column key given per row by `column_of` (an
// index into `columns`).
template <class ColumnOf>
Json profit_matrix(const store::TradeFrame& f, const MagicIndex& index,
                   const std::vector<std::string>& columns, const char* column_key,
                   ColumnOf column_of) {
  // Only the pairs that hold trades, so many magic numbers over many symbols stay small.
  std::map<std::pair<std::uint32_t, std::size_t>, GroupTotals> cells;
  // The map sorts its keys by group and then by column, so the matrix comes out in ascending magic
  // number and column order without a separate sort.
  for (std::size_t i = 0; i < f.size(); ++i)
    cells[{index.group[i], column_of(i)}].add(f.profit_net[i]);
  // Columns without a trade are left out of the names list, while each magic number is listed,
  // since a group exists only through its trades.
  std::vector<bool> used(columns.size(), false);
  for (const auto& [key, _] : cells) used[key.second] = true;
  Json magics = Json::array();
  for (std::int64_t m : index.magics) magics.push_back(m);
  Json names = Json::array();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (used[c]) names.push_back(columns[c]);
  Json matrix = Json::array();
  for (const auto& [key, cell] : cells) {
    matrix.push_back(Json{{"magic", index.magics[key.first]},
                          {column_key, columns[key.second]},
                          {"net_profit", cell.net_profit},
                          {"trade_count", cell.count}});
  }
  // The plural of the key names the list, so "symbol" yields "symbols" and "session" yields
  // "sessions".
  return Json{{"magics", std::move(magics)},
              {std::string(column_key) + "s", std::move(names)},
              {"matrix", std::move(matrix)}};
}

// The positions here serve as column indices of the session matrix and fix the order of the
// sessions in the output. "off_hours" has to stay last, because session_index falls back to the
// last entry.
constexpr std::array<std::string_view, 5> kSessions = {"asia", "london", "overlap_lon_ny", "ny",
                                                       "off_hours"};

std::size_t session_index(std::int64_t open_time) {
  const std::string_view s = market_session(open_time);
  for (std::size_t k = 0; k < kSessions.size(); ++k)
    if (kSessions[k] == s) return k;
  // A session name that the table does not hold is counted under the last entry, so the result is
  // always a valid index.
  return kSessions.size() - 1;
}

// The rows of each group, oldest close first (the frame's own order).
std::vector<std::vector<std::size_t>> rows_by_group(const MagicIndex& index) {
  std::vector<std::vector<std::size_t>> rows(index.magics.size());
  for (std::size_t i = 0; i < index.group.size(); ++i) rows[index.group[i]].push_back(i);
  return rows;
}

// The result is a reference into `rows`, so the caller must keep that vector alive while reading
// it. Group -1 gets a static empty list, which outlives the call, and so a magic number without
// trades needs no special case in the callers.
const std::vector<std::size_t>& rows_of(const std::vector<std::vector<std::size_t>>& rows,
                                        std::int64_t group) {
  static const std::vector<std::size_t> kNone;
  return group < 0 ? kNone : rows[static_cast<std::size_t>(group)];
}

// The drawdown and the final balance come from each row, not from the thinned points, so they do
// not depend on max_points.
struct Curve {
  Json points = Json::array();
  double max_drawdown_pct = 0.0;
  double final_balance = 0.0;
};

// The balance after each close, thinned to about max_points by keeping every stride's last
// point (and always the last one).
Curve balance_curve(const store::TradeFrame& f, const std::vector<std::size_t>& rows,
                    double initial_balance, std::size_t max_points) {
  Curve c;
  // Rounds the division up so that the stride points never exceed max_points: 4500 rows at 2000
  // points give 6499 / 2000 = 3, hence 1500 points. The final row can add one more. The lower
  // bound of 1 covers an empty list, whose stride would be 0. max_points itself must be above 0,
  // as it divides.
  const std::size_t stride = std::max<std::size_t>(1, (rows.size() + max_points - 1) / max_points);
  double equity = initial_balance;
  // The peak starts at the initial balance, so a group that loses from its first trade on already
  // shows a drawdown.
  double peak = initial_balance;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::size_t i = rows[k];
    equity += f.profit_net[i];
    peak = std::max(peak, equity);
    // The helper may return no value for a pair of peak and equity; the worst fall so far then
    // stays as it is.
    if (const auto fall = compute::drawdown_fraction(peak, equity))
      c.max_drawdown_pct = std::max(c.max_drawdown_pct, *fall * 100.0);
    if ((k + 1) % stride == 0 || k + 1 == rows.size())
      c.points.push_back(Json{{"time", format_utc(f.close_time[i])}, {"equity", equity}});
  }
  c.final_balance = equity;
  return c;
}

GroupTotals totals_of(const store::TradeFrame& f, const std::vector<std::size_t>& rows) {
  GroupTotals g;
  for (std::size_t i : rows) g.add(f.profit_net[i]);
  return g;
}

// For each chosen group, each day's closed profit over the group's balance at the start of that
// day: a day is a run of the group's rows (in frame order) closing on one UTC day. One walk of
// the frame serves every group, so no group's rows are listed.
std::vector<DaySeries> daily_returns_of(const store::TradeFrame& f, const MagicIndex& index,
                                        const std::vector<std::int64_t>& chosen,
                                        double initial_balance) {
  // Running state of one chosen group. `balance` is the balance at the start of the current day
  // and stays fixed while `pnl` gathers that day's results; `open` says whether a day has begun at
  // all.
  struct Day {
    bool open = false;
    std::int64_t day = 0;
    double pnl = 0.0;
    double balance = 0.0;
  };
  constexpr std::size_t kNotChosen = static_cast<std::size_t>(-1);
  // Maps a group index to its position in `chosen`, so each row finds its state in one lookup.
  // Each chosen number must exist in the index, since a -1 from group_of would become a huge
  // subscript; magic_correlation filters its list for this reason.
  std::vector<std::size_t> slot(index.magics.size(), kNotChosen);
  for (std::size_t s = 0; s < chosen.size(); ++s)
    slot[static_cast<std::size_t>(index.group_of(chosen[s]))] = s;
  std::vector<DaySeries> out(chosen.size());
  std::vector<Day> days(chosen.size(), Day{false, 0, 0.0, initial_balance});
  // The division must come before the balance moves on. From 10000, a day of +100 returns 0.01 and
  // raises the balance to 10100, and a next day of -50.5 then returns -0.005. A balance at or
  // below zero has no meaningful return and yields NaN, but the day's profit is still carried
  // forward.
  const auto close_day = [&](std::size_t s) {
    Day& d = days[s];
    out[s].emplace_back(d.day, d.balance > 0.0 ? d.pnl / d.balance : std::nan(""));
    d.balance += d.pnl;
  };
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::size_t s = slot[index.group[i]];
    if (s == kNotChosen) continue;
    const std::int64_t day = utc_day(f.close_time[i]);
    Day& d = days[s];
    // A change of day closes the running one. The group's first row has no day to close, which is
    // what `open` guards.
    if (!d.open || d.day != day) {
      if (d.open) close_day(s);
      d.open = true;
      d.day = day;
      d.pnl = 0.0;
    }
    d.pnl += f.profit_net[i];
  }
  // A day is closed by the first row of the next one, so the last day of each group is still
  // pending after the walk.
  for (std::size_t s = 0; s < chosen.size(); ++s)
    if (days[s].open) close_day(s);
  // In close order each group's days ascend. A frame out of that order can come back to a day:
  // its latest run stands for the day, as it would in a map keyed by day.
  for (DaySeries& d : out) {
    const bool ascending = std::adjacent_find(d.begin(), d.end(), [](const auto& a, const auto& b) {
                             return a.first >= b.first;
                           }) == d.end();
    if (ascending) continue;
    DailyResults by_day;
    for (const auto& [day, r] : d) by_day[day] = r;
    d.assign(by_day.begin(), by_day.end());
  }
  return out;
}

}  // namespace

namespace {

// Sorting has to precede unique, which drops only adjacent duplicates: 7, 0, 7 becomes 0, 7. The
// ascending order is also what the binary search in group_of relies on. The column stays with the
// frame, so its spare capacity is given back.
const std::vector<std::int64_t>& distinct_magics(const store::TradeFrame& f) {
  return f.derived.get<std::int64_t>("magic.distinct", [&f] {
    std::vector<std::int64_t> out(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) out[i] = magic_of(f, i);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.shrink_to_fit();
    return out;
  });
}

}  // namespace

// The initialiser of `group` calls group_of, which reads `magics`, so `magics` must be declared
// first in the struct; members are initialised in declaration order. Both members are references
// to columns kept with the frame, so an index must not outlive its frame.
MagicIndex::MagicIndex(const store::TradeFrame& f)
    : magics(distinct_magics(f)), group(f.derived.get<std::uint32_t>("magic.group", [&f, this] {
        // Each lookup succeeds, because distinct_magics collected its numbers from these same rows
        // through magic_of; the cast to unsigned never sees -1.
        std::vector<std::uint32_t> out(f.size());
        for (std::size_t i = 0; i < f.size(); ++i)
          out[i] = static_cast<std::uint32_t>(group_of(magic_of(f, i)));
        return out;
      })) {}

std::int64_t MagicIndex::group_of(std::int64_t magic) const {
  // With magics 0, 7, 42, the number 7 gives 1, while 8 stops at 42 and gives -1. A number above
  // 42 reaches the end, which must be tested before the value is read.
  const auto it = std::lower_bound(magics.begin(), magics.end(), magic);
  return it != magics.end() && *it == magic ? it - magics.begin() : -1;
}

Json magic_groups(const store::TradeFrame& f) {
  const MagicIndex index(f);
  const std::vector<GroupTotals> totals = totals_by_group(f, index);
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> symbol_counts;
  // Starts at the far extremes so that the first row of a group replaces them. Each group holds at
  // least one row, so these placeholders do not reach the output.
  std::vector<std::int64_t> first(index.magics.size(), std::numeric_limits<std::int64_t>::max());
  std::vector<std::int64_t> last(index.magics.size(), std::numeric_limits<std::int64_t>::min());
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::uint32_t g = index.group[i];
    ++symbol_counts[{g, f.symbol[i]}];
    // The span of a group runs from its earliest open to its latest close, which need not belong
    // to its first and last rows.
    first[g] = std::min(first[g], f.open_time[i]);
    last[g] = std::max(last[g], f.close_time[i]);
  }
  std::vector<std::vector<std::pair<std::size_t, std::string>>> used(index.magics.size());
  for (const auto& [key, count] : symbol_counts)
    used[key.first].emplace_back(count, f.symbols.text(key.second));
  Json groups = Json::array();
  for (std::size_t g = 0; g < index.magics.size(); ++g) {
    // Symbols with the same trade count are ordered by name, so the list does not depend on the
    // ids of the symbol dictionary.
    std::sort(used[g].begin(), used[g].end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    Json symbols = Json::array();
    for (const auto& [_, name] : used[g]) symbols.push_back(name);
    Json row = kpis(index.magics[g], totals[g]);
    row["symbols"] = std::move(symbols);
    row["first_trade"] = format_utc(first[g]);
    row["last_trade"] = format_utc(last[g]);
    groups.push_back(std::move(row));
  }
  // Being stable, the sort leaves groups with equal net profit in ascending order of magic number.
  std::stable_sort(groups.begin(), groups.end(), [](const Json& a, const Json& b) {
    return a["net_profit"].get<double>() > b["net_profit"].get<double>();
  });
  return Json{{"groups", std::move(groups)}};
}

Json magic_symbol_matrix(const store::TradeFrame& f) {
  const MagicIndex index(f);
  // Columns in name order: a map from the dictionary's ids to their rank.
  std::vector<std::string> names;
  for (std::size_t s = 0; s < f.symbols.size(); ++s) names.push_back(f.symbols.text(s));
  std::vector<std::size_t> order(names.size());
  for (std::size_t s = 0; s < order.size(); ++s) order[s] = s;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  std::vector<std::size_t> rank(names.size());
  std::vector<std::string> columns(names.size());
  // `order` leads from rank to id and `rank` is its inverse. With ids 0 GBPUSD, 1 USDJPY, 2
  // EURUSD, order is 2, 0, 1 and rank is 1, 2, 0, so a GBPUSD trade lands in column 1.
  for (std::size_t r = 0; r < order.size(); ++r) {
    rank[order[r]] = r;
    columns[r] = names[order[r]];
  }
  return profit_matrix(f, index, columns, "symbol",
                       [&](std::size_t i) { return rank[f.symbol[i]]; });
}

Json magic_session_matrix(const store::TradeFrame& f) {
  const MagicIndex index(f);
  // The columns copy the session table in its order, so the result of session_index can be used
  // directly as the column index.
  const std::vector<std::string> columns(kSessions.begin(), kSessions.end());
  return profit_matrix(f, index, columns, "session",
                       [&](std::size_t i) { return session_index(f.open_time[i]); });
}

Json magic_compare(const store::TradeFrame& f, const std::vector<std::int64_t>& magics,
                   double initial_balance, std::size_t max_points) {
  const MagicIndex index(f);
  const auto grouped = rows_by_group(index);
  Json series = Json::array();
  Json table = Json::array();
  for (std::int64_t magic : magics) {
    // A number without trades gets the empty list and so an empty curve, zero totals and a final
    // balance equal to the initial one.
    const std::vector<std::size_t>& rows = rows_of(grouped, index.group_of(magic));
    Curve curve = balance_curve(f, rows, initial_balance, max_points);
    Json row = kpis(magic, totals_of(f, rows));
    row["max_drawdown_pct"] = curve.max_drawdown_pct;
    // A balance that grows from 10000 to 11500 returns 15 percent.
    row["return_pct"] =
        json_number((curve.final_balance - initial_balance) / initial_balance * 100.0);
    series.push_back(Json{{"magic", magic}, {"points", std::move(curve.points)}});
    table.push_back(std::move(row));
  }
  return Json{{"series", std::move(series)}, {"kpis", std::move(table)}};
}

Json magic_detail(const store::TradeFrame& f, std::int64_t magic, double initial_balance) {
  const MagicIndex index(f);
  const std::int64_t group = index.group_of(magic);
  // Tested first, because magic_compare answers an unknown number with a row of zeros, not with an
  // error.
  if (group < 0) {
    return Json{
        {"available", false},
        {"magic", magic},
        {"reason", "no trade of the selection carries magic number " + std::to_string(magic)}};
  }
  // The comparison of a single number supplies the figures and the curve at index 0 of its two
  // lists. The curve keeps up to about 5000 points here, more than the default of the comparison.
  Json out = magic_compare(f, {magic}, initial_balance, 5000);
  Json detail = out["kpis"][0];
  detail["available"] = true;
  detail["equity_curve"] = std::move(out["series"][0]["points"]);
  // Keyed by name, so the symbols come out in name order, whatever their ids.
  std::map<std::string, GroupTotals> by_symbol;
  std::array<GroupTotals, kSessions.size()> by_session{};
  const auto grouped = rows_by_group(index);
  for (std::size_t i : rows_of(grouped, group)) {
    by_symbol[f.symbol_of(i)].add(f.profit_net[i]);
    by_session[session_index(f.open_time[i])].add(f.profit_net[i]);
  }
  Json symbols = Json::array();
  for (const auto& [name, g] : by_symbol) symbols.push_back(group_row(name, name, g));
  Json sessions = Json::array();
  for (std::size_t k = 0; k < kSessions.size(); ++k) {
    // Sessions in which the group opened no trade are left out.
    if (by_session[k].count) {
      const std::string name(kSessions[k]);
      sessions.push_back(group_row(name, name, by_session[k]));
    }
  }
  detail["by_symbol"] = std::move(symbols);
  detail["by_session"] = std::move(sessions);
  return detail;
}

Json magic_correlation(const store::TradeFrame& f, const std::vector<std::int64_t>& wanted,
                       double initial_balance) {
  const MagicIndex index(f);
  std::vector<std::int64_t> chosen;
  // Unknown numbers and repeats are dropped, and the order of the request is kept.
  // daily_returns_of needs both: each number must have a group, and each group has just one slot.
  for (std::int64_t m : wanted.empty() ? index.magics : wanted) {
    if (index.group_of(m) >= 0 && std::find(chosen.begin(), chosen.end(), m) == chosen.end())
      chosen.push_back(m);
  }
  Json out{{"magics", chosen}, {"matrix", Json::array()}};
  if (chosen.size() < 2) {
    out["message"] = "At least two magic numbers with trades are needed for a correlation.";
    out["days"] = 0;
    return out;
  }
  // The matrix grows with the square of the list, 100 numbers already making 10000 cells, so the
  // limit is checked before any daily series is built.
  if (chosen.size() > kMaxCorrelated) {
    out["message"] = "Too many magic numbers (" + std::to_string(chosen.size()) +
                     ") for one correlation matrix; choose at most " +
                     std::to_string(kMaxCorrelated) + ".";
    out["days"] = 0;
    return out;
  }
  const std::vector<DaySeries> days = daily_returns_of(f, index, chosen, initial_balance);
  // Counts the days on which at least one chosen group closed a trade, not the days common to all
  // of them.
  const std::size_t day_count = days_of_any(days).size();
  out["days"] = day_count;
  if (day_count < 3) {
    out["message"] = "At least three trading days are needed for a correlation.";
    return out;
  }
  const auto rho = daily_correlation_matrix(days);
  // Writes the full square, row by row, with both orders of a pair and the diagonal: three numbers
  // give nine cells.
  for (std::size_t a = 0; a < chosen.size(); ++a)
    for (std::size_t b = 0; b < chosen.size(); ++b)
      out["matrix"].push_back(
          Json{{"magic_a", chosen[a]}, {"magic_b", chosen[b]}, {"rho", json_number(rho[a][b])}});
  return out;
}

}  // namespace kovra::engine::analysis
