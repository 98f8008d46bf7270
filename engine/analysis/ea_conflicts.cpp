// Conflicts between the EAs of a selection (told apart by magic number).
#include "analysis/ea_conflicts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "analysis/magic_groups.hpp"
#include "common/json_number.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

std::int64_t magic_of(const store::TradeFrame& f, std::size_t i) {
  return f.has(i, store::kHasMagic) ? f.magic[i] : 0;
}

// Opposed entries of every ordered pair of the chosen groups (index by slot), by a sweep over each
// symbol's opens and closes.
std::vector<std::vector<std::size_t>> opposed_entries(const store::TradeFrame& f,
                                                      const std::vector<std::size_t>& slot_of_row,
                                                      std::size_t n) {
  struct Event {
    std::int64_t time;
    bool open;  // closes sort first at the same second: a position closed then is not held
    std::size_t row;
  };
  std::vector<std::vector<Event>> by_symbol(f.symbols.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    // A trade closed the second it opened holds nothing.
    if (slot_of_row[i] == SIZE_MAX || f.close_time[i] <= f.open_time[i]) continue;
    by_symbol[f.symbol[i]].push_back({f.open_time[i], true, i});
    by_symbol[f.symbol[i]].push_back({f.close_time[i], false, i});
  }
  std::vector<std::vector<std::size_t>> opposed(n, std::vector<std::size_t>(n, 0));
  std::vector<std::array<std::size_t, 2>> held(n);
  for (auto& events : by_symbol) {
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
        --held[s][side];
        continue;
      }
      for (std::size_t other : holding)
        if (other != s && held[other][1 - side] > 0) ++opposed[s][other];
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

Json ea_conflicts(const store::TradeFrame& f, double initial_balance) {
  bool any_magic = false;
  for (std::size_t i = 0; i < f.size() && !any_magic; ++i) any_magic = f.has(i, store::kHasMagic);
  if (!f.empty() && !any_magic)
    return Json{{"available", false}, {"reason", "missing_column_magic"}};
  std::map<std::int64_t, std::size_t> counts;
  for (std::size_t i = 0; i < f.size(); ++i) ++counts[magic_of(f, i)];
  if (counts.size() < 2)
    return Json{
        {"available", false}, {"reason", "need_at_least_2_magics"}, {"n_magics", counts.size()}};
  std::vector<std::pair<std::int64_t, std::size_t>> busiest(counts.begin(), counts.end());
  std::stable_sort(busiest.begin(), busiest.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (busiest.size() > kConflictMaxMagics) busiest.resize(kConflictMaxMagics);
  std::sort(busiest.begin(), busiest.end());
  std::vector<std::int64_t> chosen;
  for (const auto& [m, _] : busiest) chosen.push_back(m);
  const std::size_t n = chosen.size();

  std::vector<std::size_t> slot_of_row(f.size(), SIZE_MAX);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto it = std::lower_bound(chosen.begin(), chosen.end(), magic_of(f, i));
    if (it != chosen.end() && *it == magic_of(f, i))
      slot_of_row[i] = static_cast<std::size_t>(it - chosen.begin());
  }
  const auto opposed = opposed_entries(f, slot_of_row, n);
  const Json correlation = magic_correlation(f, chosen, initial_balance);
  std::vector<std::vector<double>> rho(n, std::vector<double>(n, NAN));
  for (const Json& cell : correlation["matrix"]) {
    if (!cell["rho"].is_number()) continue;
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
      const bool hedged =
          against >= kConflictMinOpposed && static_cast<double>(against) >= 0.1 * smaller;
      Json kinds = Json::array();
      if (r <= kConflictOffsetting) kinds.push_back("offsetting");
      if (r >= kConflictRedundant) kinds.push_back("redundant");
      if (hedged) kinds.push_back("opposed_positions");
      if (kinds.empty()) continue;
      std::string verdict = r <= kConflictOffsetting
                                ? "Offsetting: daily results move against each other"
                            : r >= kConflictRedundant ? "Redundant: daily results move together"
                                                      : "Opposite positions on the same symbol";
      if (hedged && kinds.size() > 1) verdict += "; opens against the other's positions";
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
  Json out{{"available", true},
           {"n_magics", counts.size()},
           {"n_compared", n},
           {"n_conflicts", conflicts.size()},
           {"conflicts", std::move(conflicts)},
           {"days", correlation.value("days", 0)}};
  if (correlation.contains("message")) out["correlation_note"] = correlation["message"];
  return out;
}

}  // namespace kovra::engine::analysis
