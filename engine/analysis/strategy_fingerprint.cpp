// How alike the trading of strategy groups is ("strategy_meta.fingerprint").
#include "analysis/strategy_fingerprint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/json_number.hpp"
#include "frame/frame_work_columns.hpp"
#include "frame/over_selection.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Holding-time bands in seconds: under 5 min, 1 h, 4 h, 1 day, 1 week, and longer.
constexpr std::array<double, 5> kHoldBands = {300.0, 3600.0, 14400.0, 86400.0, 604800.0};
// Widths of the blocks that make up a profile, in the order profiles() lays them out. kHolds is
// one more than the number of band edges because the last band is open-ended. Together they take
// 24 + 7 + 2 + 6 = 39 bins before any symbol bins.
constexpr std::size_t kHours = 24, kWeekdays = 7, kSides = 2, kHolds = kHoldBands.size() + 1;

// Counts the edges at or below the duration, so an edge belongs to the band above it: 299 s falls
// in band 0, 300 s in band 1, and 604800 s or more in band 5.
std::size_t hold_band(double seconds) {
  std::size_t b = 0;
  while (b < kHoldBands.size() && seconds >= kHoldBands[b]) ++b;
  return b;
}

// keys and count are indexed by group number and must grow together; of_row is indexed by trade
// and holds group numbers.
struct Groups {
  std::vector<Json> keys;           // per group
  std::vector<std::size_t> of_row;  // group of each row
  std::vector<std::size_t> count;   // trades per group
};

// Numbers the groups in order of first appearance in the frame, in one pass. Both branches fill
// the same structure and differ only in how a key finds its group number.
Groups group_rows_by(const store::TradeFrame& f, bool by_symbol) {
  Groups g;
  g.of_row.resize(f.size());
  if (by_symbol) {
    // SIZE_MAX marks a symbol that has not occurred yet, so a symbol in the frame's table without
    // a trade here gets no group.
    std::vector<std::size_t> slot(f.symbols.size(), SIZE_MAX);
    for (std::size_t i = 0; i < f.size(); ++i) {
      auto& s = slot[f.symbol[i]];
      if (s == SIZE_MAX) {
        s = g.keys.size();
        g.keys.emplace_back(f.symbol_of(i));
        g.count.push_back(0);
      }
      g.of_row[i] = s;
      ++g.count[s];
    }
    return g;
  }
  std::map<std::int64_t, std::size_t> slot;
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Trades without a magic number share group 0 with trades whose magic number really is 0.
    const std::int64_t m = f.has(i, store::kHasMagic) ? f.magic[i] : 0;
    // keys.size() is the number the next new group will get, and it is stored only if the key is
    // new. The key must therefore be appended before the next row is read.
    auto [it, added] = slot.try_emplace(m, g.keys.size());
    if (added) {
      g.keys.emplace_back(m);
      g.count.push_back(0);
    }
    g.of_row[i] = it->second;
    ++g.count[it->second];
  }
  return g;
}

// Each block of a profile is the group's share of trades in each of its bins, so every block
// weighs the same in the cosine.
std::vector<std::vector<double>> profiles(const store::TradeFrame& f, const Groups& g,
                                          const std::vector<std::size_t>& chosen_slot,
                                          std::size_t chosen, bool with_symbols) {
  const std::size_t symbols = with_symbols ? f.symbols.size() : 0;
  const std::size_t width = kHours + kWeekdays + kSides + kHolds + symbols;
  std::vector<std::vector<double>> out(chosen, std::vector<double>(width, 0.0));
  const auto& hours = open_hours(f);
  const auto& weekdays = open_weekdays(f);
  const auto& holds = holding_seconds(f);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::size_t c = chosen_slot[g.of_row[i]];
    // SIZE_MAX marks a group that was not chosen for comparison; its trades are skipped.
    if (c == SIZE_MAX) continue;
    auto& v = out[c];
    std::size_t at = 0;
    // The clamp keeps an out-of-range hour inside its own block; without it the count would land
    // in another block or outside the vector.
    v[at + static_cast<std::size_t>(std::clamp<std::int64_t>(hours[i], 0, 23))] += 1;
    at += kHours;
    v[at + static_cast<std::size_t>(std::clamp<std::int64_t>(weekdays[i], 0, 6))] += 1;
    at += kWeekdays;
    v[at + (f.sell[i] ? 1 : 0)] += 1;
    at += kSides;
    v[at + hold_band(holds[i])] += 1;
    at += kHolds;
    if (with_symbols) v[at + f.symbol[i]] += 1;
  }
  // The bins hold plain counts. Each trade adds one to every block, so a count is the group's
  // share times its size, and the cosine cancels that common factor.
  return out;
}

double cosine(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    ab += a[k] * b[k];
    aa += a[k] * a[k];
    bb += b[k] * b[k];
  }
  // A vector of zeros gives 0 instead of 0 / 0, and the clamp removes rounding just above 1.
  // Vectors (3, 1) and (6, 2) give 20 / sqrt(10 * 40) = 1, so group size does not matter.
  return aa > 0 && bb > 0 ? std::clamp(ab / std::sqrt(aa * bb), 0.0, 1.0) : 0.0;
}

Json unavailable(const char* reason, const std::string& by) {
  return Json{{"available", false}, {"reason", reason}, {"by", by}};
}

}  // namespace

bool is_fingerprint_grouping(const std::string& by) { return by == "magic" || by == "symbol"; }

Json strategy_fingerprint(const store::TradeFrame& f, const std::string& by) {
  const bool by_symbol = by == "symbol";
  if (f.empty()) return unavailable("no_data", by);
  if (!by_symbol) {
    bool any = false;
    // One trade with a magic number is enough to go on; the rest then fall under 0.
    for (std::size_t i = 0; i < f.size() && !any; ++i) any = f.has(i, store::kHasMagic);
    if (!any) return unavailable("missing_column_magic", by);
  }
  const Groups g = group_rows_by(f, by_symbol);
  // The largest groups with enough trades, then in key order.
  std::vector<std::size_t> eligible;
  for (std::size_t s = 0; s < g.keys.size(); ++s)
    if (g.count[s] >= kFingerprintMinTrades) eligible.push_back(s);
  // The sort by size must come before the cut so that the largest groups survive. Being stable, it
  // keeps groups of equal size in order of first appearance, which decides ties at the limit.
  std::stable_sort(eligible.begin(), eligible.end(),
                   [&](std::size_t a, std::size_t b) { return g.count[a] > g.count[b]; });
  if (eligible.size() > kFingerprintMaxGroups) eligible.resize(kFingerprintMaxGroups);
  // Sorting again by key fixes the order of the rows and columns of the matrix.
  std::sort(eligible.begin(), eligible.end(),
            [&](std::size_t a, std::size_t b) { return g.keys[a] < g.keys[b]; });
  if (eligible.size() < 2) {
    Json out = unavailable("need_at_least_2_groups", by);
    out["groups_with_enough_trades"] = eligible.size();
    out["min_trades_per_group"] = kFingerprintMinTrades;
    return out;
  }
  // Maps a group number to its row in the matrix, the reverse of eligible; groups not compared
  // keep SIZE_MAX.
  std::vector<std::size_t> chosen_slot(g.keys.size(), SIZE_MAX);
  for (std::size_t c = 0; c < eligible.size(); ++c) chosen_slot[eligible[c]] = c;
  // The symbol block is left out when grouping by symbol: each group would fill one bin that no
  // other group shares, which could only lower the similarity.
  const auto vectors = profiles(f, g, chosen_slot, eligible.size(), !by_symbol);

  const std::size_t n = eligible.size();
  Json keys = Json::array(), groups = Json::array(), matrix = Json::array();
  struct Pair {
    std::size_t a, b;
    double similarity;
  };
  std::vector<Pair> suspicious;
  for (std::size_t a = 0; a < n; ++a) {
    keys.push_back(g.keys[eligible[a]]);
    groups.push_back(Json{{"key", g.keys[eligible[a]]}, {"trade_count", g.count[eligible[a]]}});
    Json row = Json::array();
    for (std::size_t b = 0; b < n; ++b) {
      // The diagonal is set to exactly 1 so that rounding cannot show there.
      const double s = a == b ? 1.0 : cosine(vectors[a], vectors[b]);
      row.push_back(json_number(s));
      // The matrix is symmetric, so taking only b > a lists a pair once and never pairs a group
      // with itself.
      if (b > a && s >= kFingerprintSuspicious) suspicious.push_back({a, b, s});
    }
    matrix.push_back(std::move(row));
  }
  // Equally similar pairs stay in key order.
  std::stable_sort(suspicious.begin(), suspicious.end(),
                   [](const Pair& x, const Pair& y) { return x.similarity > y.similarity; });
  Json pairs = Json::array();
  for (const Pair& p : suspicious) {
    pairs.push_back(Json{{"key_a", g.keys[eligible[p.a]]},
                         {"key_b", g.keys[eligible[p.b]]},
                         {"similarity", json_number(p.similarity)},
                         {"verdict", p.similarity >= 0.97 ? "near-identical trading pattern"
                                                          : "highly similar trading pattern"}});
  }
  Json features = {"open_hour_utc", "open_weekday_utc", "side", "holding_time_band"};
  if (!by_symbol) features.push_back("symbol");
  // excluded_groups counts both the groups with too few trades and those cut by the limit. With 50
  // groups, 45 of them large enough and 40 compared, it is 10.
  return Json{{"available", true},
              {"by", by},
              {"keys", std::move(keys)},
              {"similarity_matrix", std::move(matrix)},
              {"suspicious_pairs", std::move(pairs)},
              {"groups", std::move(groups)},
              {"excluded_groups", g.keys.size() - n},
              {"min_trades_per_group", kFingerprintMinTrades},
              {"features", std::move(features)},
              {"method_note",
               "Each group's profile is its share of trades per UTC open hour, UTC weekday, side, "
               "holding-time band (5 min, 1 h, 4 h, 1 day, 1 week)" +
                   std::string(by_symbol ? "" : " and symbol") +
                   "; similarity is the cosine of two profiles (0 = nothing shared, 1 = the same "
                   "mix). Similar behaviour does not prove the same rules."}};
}

namespace {

Result<std::string> fingerprint_grouping(const Json& p) {
  const auto it = p.find("by");
  // A missing or null parameter means "magic"; any other value must be one of the two accepted
  // strings.
  if (it == p.end() || it->is_null()) return std::string("magic");
  if (!it->is_string() || !analysis::is_fingerprint_grouping(it->get<std::string>()))
    return invalid_params("by must be \"magic\" or \"symbol\"");
  return it->get<std::string>();
}

}  // namespace

KOVRA_ANALYSIS_ROWS_AT(strategy_fingerprint, strategy_meta, 2) {
  return {
      {"strategy_meta.fingerprint",
       methods::over_selection(fingerprint_grouping,
                               [](const AnalysisData& d, const std::string& by) -> Result<Json> {
                                 return analysis::strategy_fingerprint(d.frame(), by);
                               }),
       linear_bench(R"({"by": "magic"})")},
  };
}

}  // namespace kovra::engine::analysis
