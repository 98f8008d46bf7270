// Conflicts between the EAs of a selection (told apart by magic number):
// "strategy_meta.ea_conflicts".
#include "analysis/ea_conflicts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/magic_groups.hpp"
#include "common/json_number.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Opposed entries of every ordered pair of the chosen groups (index by slot), by a sweep over each
// symbol's opens and closes.
std::vector<std::vector<std::size_t>> opposed_entries(const store::TradeFrame& f,
                                                      const std::vector<std::size_t>& slot_of_row,
                                                      std::size_t n) {
  // An open or a close of one trade; the row leads back to its slot and side.
  struct Event {
    std::int64_t time;
    bool open;  // closes sort first at the same second: a position closed then is not held
    std::size_t row;
  };
  // Each symbol's events side by side in one list, counted first so that nothing grows.
  // A trade closed the second it opened holds nothing.
  const auto holds = [&](std::size_t i) {
    // SIZE_MAX marks trades of magic numbers outside the comparison. The strict time test also
    // puts each open before its own close in the sweep.
    return slot_of_row[i] != SIZE_MAX && f.close_time[i] > f.open_time[i];
  };
  // Counts two events per held trade, stored one place ahead, so that running sums become start
  // offsets. With 3 held trades on the first symbol and 1 on the second, 0, 6, 2 becomes 0, 6, 8.
  std::vector<std::size_t> begin(f.symbols.size() + 1, 0);
  for (std::size_t i = 0; i < f.size(); ++i)
    if (holds(i)) begin[f.symbol[i] + 1] += 2;
  for (std::size_t s = 1; s < begin.size(); ++s) begin[s] += begin[s - 1];
  std::vector<Event> all(begin.back());
  // Write position of each symbol, starting at its offset. Both passes must use the same holds
  // test, or the writes would run into the next symbol's part.
  std::vector<std::size_t> end(begin.begin(), begin.end() - 1);
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!holds(i)) continue;
    all[end[f.symbol[i]]++] = {f.open_time[i], true, i};
    all[end[f.symbol[i]]++] = {f.close_time[i], false, i};
  }
  // opposed[s][other] counts entries of s made against other; the reverse direction has its own
  // cell.
  std::vector<std::vector<std::size_t>> opposed(n, std::vector<std::size_t>(n, 0));
  // Open positions per slot on the current symbol: index 0 for buys, 1 for sells.
  std::vector<std::array<std::size_t, 2>> held(n);
  for (std::size_t sym = 0; sym + 1 < begin.size(); ++sym) {
    const std::span<Event> events(all.data() + begin[sym], all.data() + begin[sym + 1]);
    if (events.empty()) continue;
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return a.time != b.time ? a.time < b.time : a.open < b.open;
    });
    for (auto& h : held) h = {0, 0};
    std::vector<std::size_t> holding;  // slots holding anything on this symbol
    for (const Event& e : events) {
      const std::size_t s = slot_of_row[e.row];
      const std::size_t side = f.sell[e.row] ? 1 : 0;
      if (!e.open) {
        // Cannot go below zero, since the matching open was counted earlier. The slot may stay in
        // holding with nothing open until the next open event clears it out.
        --held[s][side];
        continue;
      }
      // Adds one per opposing EA, however many positions that EA holds: a sell against three open
      // buys of another EA counts once. The check for more than zero also passes over slots that
      // have gone flat but are still listed.
      for (std::size_t other : holding)
        if (other != s && held[other][1 - side] > 0) ++opposed[s][other];
      // Must look at the counts before this trade is added. The search keeps out a duplicate when
      // the slot went flat and is still listed.
      if (held[s][0] + held[s][1] == 0 &&
          std::find(holding.begin(), holding.end(), s) == holding.end())
        holding.push_back(s);
      ++held[s][side];
      std::erase_if(holding, [&](std::size_t x) { return held[x][0] + held[x][1] == 0; });
    }
  }
  return opposed;
}

}  // namespace

// Picks the busiest magic numbers, counts opposed entries and correlates daily results among them,
// then reports each pair that meets at least one criterion.
Json ea_conflicts(const store::TradeFrame& f, double initial_balance) {
  bool any_magic = false;
  for (std::size_t i = 0; i < f.size() && !any_magic; ++i) any_magic = f.has(i, store::kHasMagic);
  // An empty frame is let through here and ends below with "need_at_least_2_magics" instead.
  if (!f.empty() && !any_magic)
    return Json{{"available", false}, {"reason", "missing_column_magic"}};
  const MagicIndex index(f);
  std::vector<std::size_t> per_group(index.magics.size(), 0);
  for (std::uint32_t g : index.group) ++per_group[g];
  std::map<std::int64_t, std::size_t> counts;
  for (std::size_t g = 0; g < per_group.size(); ++g) counts.emplace(index.magics[g], per_group[g]);
  if (counts.size() < 2)
    return Json{
        {"available", false}, {"reason", "need_at_least_2_magics"}, {"n_magics", counts.size()}};
  // Comes out of the map in magic order, so the stable sort settles ties in trade count for the
  // smaller magic number when the list is cut.
  std::vector<std::pair<std::int64_t, std::size_t>> busiest(counts.begin(), counts.end());
  std::stable_sort(busiest.begin(), busiest.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (busiest.size() > kConflictMaxMagics) busiest.resize(kConflictMaxMagics);
  // Back to magic order, which the binary searches in chosen depend on. A magic number's position
  // there is its slot.
  std::sort(busiest.begin(), busiest.end());
  std::vector<std::int64_t> chosen;
  for (const auto& [m, _] : busiest) chosen.push_back(m);
  const std::size_t n = chosen.size();

  // Goes from group to slot once, so that each row needs only a lookup; groups that were cut keep
  // SIZE_MAX.
  std::vector<std::size_t> slot_of_group(index.magics.size(), SIZE_MAX);
  for (std::size_t g = 0; g < index.magics.size(); ++g) {
    const auto it = std::lower_bound(chosen.begin(), chosen.end(), index.magics[g]);
    if (it != chosen.end() && *it == index.magics[g])
      slot_of_group[g] = static_cast<std::size_t>(it - chosen.begin());
  }
  std::vector<std::size_t> slot_of_row(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) slot_of_row[i] = slot_of_group[index.group[i]];
  const auto opposed = opposed_entries(f, slot_of_row, n);
  const Json correlation = magic_correlation(f, chosen, initial_balance);
  // NAN stands for a pair without a correlation. Every comparison with it is false, so such a pair
  // can be reported only for opposed positions.
  std::vector<std::vector<double>> rho(n, std::vector<double>(n, NAN));
  for (const Json& cell : correlation["matrix"]) {
    if (!cell["rho"].is_number()) continue;
    // The search result is used as an index without a check, so the matrix may hold only magic
    // numbers from chosen.
    const auto a =
        std::lower_bound(chosen.begin(), chosen.end(), cell["magic_a"].get<std::int64_t>());
    const auto b =
        std::lower_bound(chosen.begin(), chosen.end(), cell["magic_b"].get<std::int64_t>());
    rho[a - chosen.begin()][b - chosen.begin()] = cell["rho"].get<double>();
  }

  struct Conflict {
    std::size_t a, b;
    double strength;
    Json row;
  };
  std::vector<Conflict> found;
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) {
      const double r = rho[a][b];
      const std::size_t against = opposed[a][b] + opposed[b][a];
      const std::size_t smaller = std::min(counts[chosen[a]], counts[chosen[b]]);
      // Both directions together must reach the fixed minimum and a tenth of the smaller EA's
      // trades. With 40 trades the tenth is 4, so 5 entries are needed; with 120 trades, 11 are
      // too few and 12 are enough.
      const bool hedged =
          against >= kConflictMinOpposed && static_cast<double>(against) >= 0.1 * smaller;
      Json kinds = Json::array();
      if (r <= kConflictOffsetting) kinds.push_back("offsetting");
      if (r >= kConflictRedundant) kinds.push_back("redundant");
      if (hedged) kinds.push_back("opposed_positions");
      if (kinds.empty()) continue;
      // Correlation decides the wording first, and opposed positions lead only when neither
      // threshold is met.
      std::string verdict = r <= kConflictOffsetting
                                ? "Offsetting: daily results move against each other"
                            : r >= kConflictRedundant ? "Redundant: daily results move together"
                                                      : "Opposite positions on the same symbol";
      // The two correlation kinds exclude each other, so more than one kind here means a
      // correlation kind plus opposed positions.
      if (hedged && kinds.size() > 1) verdict += "; opens against the other's positions";
      // Strength ignores the sign, so -0.9 ranks ahead of 0.85; pairs without a correlation get 0
      // and come last.
      found.push_back({a, b, std::isfinite(r) ? std::fabs(r) : 0.0,
                       Json{{"magic_a", chosen[a]},
                            {"magic_b", chosen[b]},
                            {"verdict", verdict},
                            {"correlation", json_number(r)},
                            {"opposed_entries", against},
                            {"kinds", std::move(kinds)}}});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Conflict& x, const Conflict& y) { return x.strength > y.strength; });
  Json conflicts = Json::array();
  for (auto& c : found) conflicts.push_back(std::move(c.row));
  // n_conflicts has to stay ahead of conflicts: the entries are evaluated in order, and the list
  // is moved out by the later one. With 60 magic numbers, n_magics is 60 and n_compared 50.
  Json out{{"available", true},
           {"n_magics", counts.size()},
           {"n_compared", n},
           {"n_conflicts", conflicts.size()},
           {"conflicts", std::move(conflicts)},
           {"days", correlation.value("days", 0)}};
  if (correlation.contains("message")) out["correlation_note"] = correlation["message"];
  return out;
}

KOVRA_ANALYSIS_ROWS_AT(ea_conflicts, strategy_meta, 4) {
  return {
      {"strategy_meta.ea_conflicts",
       methods::over_selection([](const AnalysisData& d, const Json&) -> Result<Json> {
         // Takes nothing from the call's parameters; the thresholds are the constants in the
         // header.
         return analysis::ea_conflicts(d.frame(), d.initial_balance);
       }),
       linear_bench()},
  };
}

}  // namespace kovra::engine::analysis
