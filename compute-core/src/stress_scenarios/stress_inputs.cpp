// The stress-scenario inputs as the analyses take them, and their readers from the JSON parameters
// and from a typed request.
#include "stress_scenarios/stress_inputs.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "kovra/format.hpp"
#include "series_readers.hpp"

namespace kovra::compute::stress_scenarios {
namespace {

// Bounds each JSON series and the symbol array, and also the sum of all the per-symbol daily
// series taken together. The typed source does not apply it.
constexpr std::size_t kMaxSeriesItems = 1000000;
constexpr std::size_t kMaxSymbols = 10000;
constexpr std::size_t kMaxSymbolChars = 128;
constexpr std::size_t kMaxScenarioChars = 64;

constexpr FiniteArrayRule kJsonRule{.max_items = kMaxSeriesItems, .not_array = "{} 必须是数组"};
// SIZE_MAX leaves the length of a typed column open, while its values still go through the same
// finite check as the JSON ones.
constexpr FiniteArrayRule kTypedRule{.max_items = SIZE_MAX, .not_array = "{} 必须是数组"};

// Counts the UTF-8 bytes that do not have the continuation form 10xxxxxx, so each character counts
// once: "黄金" is 6 bytes but 2 characters. The limits here are in characters for this reason.
std::size_t char_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

Check check_symbol(std::string_view text, std::size_t i) {
  if (char_count(text) <= kMaxSymbolChars) return std::nullopt;
  return invalid_params_owned(fill_template("{}[{}] 最多允许 {} 个字符",
                                            {"symbol", uint_text(i), uint_text(kMaxSymbolChars)}));
}

Check check_symbol_name(std::string_view symbol) {
  if (char_count(symbol) <= kMaxSymbolChars) return std::nullopt;
  return invalid_params_owned(fill_template("daily_pnl_by_symbol 的品种名最多允许 {} 个字符",
                                            {uint_text(kMaxSymbolChars)}));
}

std::string series_name(std::string_view symbol) {
  return "daily_pnl_by_symbol." + std::string(symbol);
}

// The finite test has to come first: both comparisons below are false for a NaN, which would
// otherwise pass as in range. Both ends of the range are allowed.
Result<double> bounded(std::string_view key, double x, double min, double max) {
  if (!std::isfinite(x)) return invalid_params_owned(fill_template("{} 必须是有限数字", {key}));
  if (x < min || x > max) {
    return invalid_params_owned(
        fill_template("{} 必须在 {}..{}", {key, num_text(min), num_text(max)}));
  }
  return x;
}

}  // namespace

// A null pointer stands for a key that is absent or, on the JSON road, not a string. The message
// below spells out 64, so a change of kMaxScenarioChars must change that text too.
Result<std::string> check_scenario_key(const std::string* text) {
  if (text == nullptr) return invalid_params("scenario 必须是非空字符串");
  const std::size_t chars = char_count(*text);
  if (chars == 0 || chars > kMaxScenarioChars) {
    return invalid_params("scenario 必须是 1..64 个字符的字符串");
  }
  return *text;
}

Result<Series> JsonSource::series(std::string_view key) const {
  // An absent member gives none, which callers can tell from a present but empty array.
  if (find_member(params_, key) == nullptr) return Series{};
  KOVRA_TRY(std::vector<double> values, read_finite_array(params_, key, kJsonRule));
  // The vector moves into held_ and the result only views it, so the span is good for as long as
  // this source lives and no longer.
  return Series(held_.emplace_back(std::move(values)));
}

// Replaces the repeated texts by ids in order of first appearance: EURUSD, XAUUSD, EURUSD gives
// the names EURUSD, XAUUSD and the ids 0, 1, 0.
Result<std::optional<SymbolColumn>> JsonSource::symbols() const {
  const Json* v = find_member(params_, "symbol");
  if (v == nullptr) return std::optional<SymbolColumn>{};
  if (!v->is_array()) return invalid_params("symbol 必须是数组");
  if (auto e = check_max_items("symbol", v->size(), kMaxSeriesItems)) return *e;
  // The storage lives in the source because the returned column views it. A fault further down
  // leaves a partly filled entry that nothing refers to.
  auto& [id, names] = symbols_.emplace_back();
  id.reserve(v->size());
  std::unordered_map<std::string, std::uint32_t> ids;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& e = (*v)[i];
    if (!e.is_string()) {
      return invalid_params_owned(fill_template("{}[{}] 必须是字符串", {"symbol", uint_text(i)}));
    }
    const std::string& text = e.get_ref<const std::string&>();
    if (auto fault = check_symbol(text, i)) return *fault;
    // names.size() is the id a new text would get, so the insertion must come before the
    // push_back. For a text seen before, the map keeps its first id and the offered one is
    // dropped.
    const auto [at, added] = ids.try_emplace(text, static_cast<std::uint32_t>(names.size()));
    if (added) names.push_back(text);
    id.push_back(at->second);
  }
  return std::optional<SymbolColumn>(SymbolColumn{id, names});
}

Result<std::optional<DailyBySymbol>> JsonSource::daily_by_symbol() const {
  const Json* v = find_member(params_, "daily_pnl_by_symbol");
  if (v == nullptr) return std::optional<DailyBySymbol>{};
  if (!v->is_object()) return invalid_params("daily_pnl_by_symbol 必须是对象");
  if (v->size() > kMaxSymbols) {
    return invalid_params_owned(
        fill_template("daily_pnl_by_symbol 最多允许 {} 个品种", {uint_text(kMaxSymbols)}));
  }
  DailyBySymbol out;
  std::size_t total = 0;
  // The object keeps its keys in ascending byte order.
  for (const auto& [symbol, values] : v->items()) {
    if (auto e = check_symbol_name(symbol)) return *e;
    const std::string name = series_name(symbol);
    // The reader looks a member up by name, so the values are wrapped in a one-member object under
    // the dotted name, such as daily_pnl_by_symbol.EURUSD, which then stands in the fault's text.
    KOVRA_TRY(std::vector<double> series, read_finite_array(Json{{name, values}}, name, kJsonRule));
    total += series.size();
    // The rule above limits one series only; this limits the sum. Two series of 600000 values each
    // pass alone, and the second is refused here at 1200000.
    if (total > kMaxSeriesItems) {
      return invalid_params_owned(fill_template("daily_pnl_by_symbol 合计最多允许 {} 个日收益值",
                                                {uint_text(kMaxSeriesItems)}));
    }
    out.emplace_back(symbol, std::move(series));
  }
  return std::optional<DailyBySymbol>(std::move(out));
}

Result<double> JsonSource::number(std::string_view key, double def, double min, double max) const {
  return param_f64_bounded(params_, key, def, min, max);
}

Result<std::string> JsonSource::scenario_key() const {
  const Json* v = find_member(params_, "scenario");
  return check_scenario_key(v != nullptr && v->is_string() ? &v->get_ref<const std::string&>()
                                                           : nullptr);
}

// Picks the column by name. profit_net is not optional in the request, so a null pointer marks it,
// and it comes back as present even when empty. A name that is not listed falls through to
// daily_pnl, so a new series needs its own branch.
Result<Series> TypedSource::series(std::string_view key) const {
  const std::optional<std::span<const double>>* column = key == "profit_net"   ? nullptr
                                                         : key == "lots"       ? &r_.lots
                                                         : key == "lot_value"  ? &r_.lot_value
                                                         : key == "commission" ? &r_.commission
                                                                               : &r_.daily_pnl;
  const std::span<const double> values =
      column == nullptr ? r_.profit_net
                        : (column->has_value() ? **column : std::span<const double>());
  if (column != nullptr && !column->has_value()) return Series{};
  if (auto e = check_finite_array(key, values, kTypedRule)) return *e;
  return Series(values);
}

Result<std::optional<SymbolColumn>> TypedSource::symbols() const {
  // Ids take precedence: when the request has them, its symbol texts are not read.
  if (r_.symbol_id) {
    // A text's check does not depend on the trade: each distinct one is checked once, and a
    // fault names the first trade that holds it, as a check of every trade would.
    std::vector<std::uint8_t> checked(r_.symbol_names.size(), 0);
    const std::span<const std::uint32_t> id = *r_.symbol_id;
    for (std::size_t i = 0; i < id.size(); ++i) {
      // This must precede the next two lines, which use the id as an index into checked and
      // symbol_names.
      if (id[i] >= r_.symbol_names.size()) return invalid_params("symbol 的编号超出品种表");
      if (checked[id[i]]) continue;
      if (auto e = check_symbol(r_.symbol_names[id[i]], i)) return *e;
      checked[id[i]] = 1;
    }
    return std::optional<SymbolColumn>(SymbolColumn{id, r_.symbol_names});
  }
  if (!r_.symbol) return std::optional<SymbolColumn>{};
  auto& [id, names] = symbols_.emplace_back();
  id.reserve(r_.symbol->size());
  // The keys view the request's own strings, so looking up a repeated symbol allocates nothing.
  std::unordered_map<std::string_view, std::uint32_t> ids;
  for (std::size_t i = 0; i < r_.symbol->size(); ++i) {
    const std::string& text = (*r_.symbol)[i];
    if (auto e = check_symbol(text, i)) return *e;
    const auto [at, added] = ids.try_emplace(text, static_cast<std::uint32_t>(names.size()));
    if (added) names.push_back(text);
    id.push_back(at->second);
  }
  return std::optional<SymbolColumn>(SymbolColumn{id, names});
}

Result<std::optional<DailyBySymbol>> TypedSource::daily_by_symbol() const {
  if (!r_.daily_pnl_by_symbol) return std::optional<DailyBySymbol>{};
  std::vector<const SymbolDays*> order;
  for (const SymbolDays& s : *r_.daily_pnl_by_symbol) order.push_back(&s);
  // Sorting pointers by symbol gives the byte order in which the JSON object hands out its keys,
  // without moving the series. Entries with an equal symbol stay separate and keep the request's
  // order.
  std::stable_sort(order.begin(), order.end(),
                   [](const SymbolDays* a, const SymbolDays* b) { return a->symbol < b->symbol; });
  DailyBySymbol out;
  for (const SymbolDays* s : order) {
    if (auto e = check_symbol_name(s->symbol)) return *e;
    if (auto e = check_finite_array(series_name(s->symbol), s->values, kTypedRule)) return *e;
    out.emplace_back(s->symbol, std::vector<double>(s->values.begin(), s->values.end()));
  }
  return std::optional<DailyBySymbol>(std::move(out));
}

// The default goes unused, since the request's fields already hold a value; only the caller's
// range applies. A key that is not listed reads slippage_pct_per_trade.
Result<double> TypedSource::number(std::string_view key, double, double min, double max) const {
  const double x = key == "initial_balance"         ? r_.initial_balance
                   : key == "leverage"              ? r_.leverage
                   : key == "margin_call_level_pct" ? r_.margin_call_level_pct
                   : key == "crisis_factor"         ? r_.crisis_factor
                   : key == "spread_multiplier"     ? r_.spread_multiplier
                                                    : r_.slippage_pct_per_trade;
  return bounded(key, x, min, max);
}

Result<std::string> TypedSource::scenario_key() const {
  return check_scenario_key(r_.scenario ? &*r_.scenario : nullptr);
}

}  // namespace kovra::compute::stress_scenarios
