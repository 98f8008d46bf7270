// The insight tools over the selection (cohorts, attribution, currency exposure, lifecycle,
// regimes and the win/loss classifier), the position calculators and the glossary. Settings are
// checked before any trade is read. The parameter stress test, "stress_test.run", is the compute
// core's method of that name, answered over the selection by the compute group.
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <set>

#include "analysis/analysis_data.hpp"
#include "analysis/attribution.hpp"
#include "analysis/cohorts.hpp"
#include "analysis/currency_exposure.hpp"
#include "analysis/glossary.hpp"
#include "analysis/lifecycle.hpp"
#include "analysis/position_calculator.hpp"
#include "analysis/regimes.hpp"
#include "analysis/win_loss_classifier.hpp"
#include "common/time_text.hpp"
#include "methods/method_groups.hpp"
#include "methods/over_selection.hpp"
#include "methods/params.hpp"
#include "methods/store_access.hpp"

namespace kovra::engine::methods {

namespace {

// Limits the symbol, the side and the glossary slug, counted in bytes, not characters.
constexpr std::size_t kMaxTextBytes = 64;
constexpr std::int64_t kMaxLifecycleWindow = 10000;
// The refusal in lifecycle_settings spells this limit out as "1 to 5", so the two must change
// together.
constexpr std::size_t kMaxLifecycleWindows = 5;
// Bounds entry and stop_loss in both directions, from -1e12 to 1e12.
constexpr double kMaxPrice = 1e12;

// One of the offered texts, the default when absent or null; the empty text is no choice.
Result<std::string> choice(const Json& p, const char* key, const char* fallback,
                           std::initializer_list<const char*> allowed) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::string(fallback);
  if (!it->is_string()) return invalid_params(std::string(key) + " must be a string");
  const auto& v = it->get_ref<const std::string&>();
  // The match is exact and case-sensitive: for "by", "symbol" passes and "Symbol" is refused.
  for (const char* a : allowed)
    if (v == a) return v;
  // Built only on refusal, giving for example "by must be one of symbol, magic, account".
  std::string list;
  for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
  return invalid_params(std::string(key) + " must be one of " + list);
}

// A number that may be null (none) but, when given, lies in (0, max].
Result<std::optional<double>> optional_positive(const Json& p, const char* key, double max) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::optional<double>();
  if (!it->is_number()) return invalid_params(std::string(key) + " must be a number or null");
  const double v = it->get<double>();
  // Written as a negated range so that NaN, which fails every comparison, is refused as well. Zero
  // is refused and `max` itself is accepted.
  if (!(v > 0 && v <= max))
    return invalid_params(std::string(key) + " must be above 0 and at most " + std::to_string(max));
  return std::optional<double>(v);
}

// The first bad setting ends the reading and its error is returned; absent ones take the defaults
// given here.
Result<analysis::CohortSettings> cohort_settings(const Json& p) {
  analysis::CohortSettings s;
  KOVRA_TRY(s.by, choice(p, "by", "symbol", {"symbol", "magic", "account"}));
  KOVRA_TRY(s.metric, choice(p, "metric", "cumulative_pnl",
                             {"cumulative_pnl", "monthly_pnl", "win_rate", "trade_count"}));
  KOVRA_TRY(const auto months, integer(p, "max_months_since_birth", 24, 0, 120));
  // The range ends at 120, so narrowing to int loses nothing.
  s.max_months_since_birth = int(months);
  return s;
}

Result<analysis::LifecycleSettings> lifecycle_settings(const Json& p) {
  analysis::LifecycleSettings s;
  auto it = p.find("windows");
  // Absent or null keeps the windows that LifecycleSettings starts with. An empty list is an
  // error, not a request for those defaults.
  if (it == p.end() || it->is_null()) return s;
  // The limit counts entries as sent, so six are refused even when some repeat.
  if (!it->is_array() || it->empty() || it->size() > kMaxLifecycleWindows)
    return invalid_params("windows must be a list of 1 to 5 integers, or null");
  // The set sorts the windows and drops repeats: [50, 20, 50] becomes 20, 50.
  std::set<std::size_t> windows;
  for (const Json& w : *it) {
    // The type test must come first, since get() throws on a string. A number written as 20.0 is a
    // float to the JSON library and is refused too.
    if (!w.is_number_integer() || w.get<std::int64_t>() < 2 ||
        w.get<std::int64_t>() > kMaxLifecycleWindow)
      return invalid_params("windows must hold integers from 2 to " +
                            std::to_string(kMaxLifecycleWindow));
    windows.insert(std::size_t(w.get<std::int64_t>()));
  }
  s.windows.assign(windows.begin(), windows.end());
  return s;
}

// The lower bound of 2 also keeps the conversion to an unsigned size from ever seeing a negative
// number.
Result<std::size_t> regime_window(const Json& p) {
  KOVRA_TRY(const auto w, integer(p, "window", 20, 2, 1000));
  return std::size_t(w);
}

// The upper bound comes from the classifier itself, so raising it there widens what is accepted
// here.
Result<int> classifier_folds(const Json& p) {
  KOVRA_TRY(const auto folds, integer(p, "cv_folds", 5, 2, analysis::kClassifierMaxFolds));
  return int(folds);
}

// Shared by both calculators. With `with_side` false, side, daily_loss_limit_pct and pip_value_usd
// are not looked at: they keep the defaults of PositionInput, and even a malformed value for them
// raises no error.
Result<analysis::PositionInput> position_input(const Json& p, bool with_side) {
  analysis::PositionInput in;
  auto symbol = p.find("symbol");
  // The symbol is the one required field; the others fall back to a default or stay empty.
  if (symbol == p.end() || !symbol->is_string()) return invalid_params("symbol must be a string");
  in.symbol = symbol->get<std::string>();
  if (in.symbol.size() > kMaxTextBytes)
    return invalid_params("symbol must be at most " + std::to_string(kMaxTextBytes) + " bytes");
  if (with_side) {
    KOVRA_TRY(auto side, optional_text(p, "side"));
    in.side = side.value_or("buy");
    if (in.side.size() > kMaxTextBytes) return invalid_params("side is too long");
  }
  KOVRA_TRY(in.entry, number(p, "entry", 0.0, -kMaxPrice, kMaxPrice));
  KOVRA_TRY(in.stop_loss, number(p, "stop_loss", 0.0, -kMaxPrice, kMaxPrice));
  KOVRA_TRY(in.account_balance, number(p, "account_balance", 10000.0, -1e15, 1e15));
  KOVRA_TRY(in.risk_pct, number(p, "risk_pct", 1.0, 0.0, 100.0));
  if (with_side) {
    KOVRA_TRY(in.daily_loss_limit_pct, number(p, "daily_loss_limit_pct", 3.0, 0.0, 100.0));
  }
  // Left empty when not given, so the calculator can tell "not supplied" from a real figure, which
  // a numeric default would hide.
  KOVRA_TRY(in.contract_size, optional_positive(p, "contract_size", 1e9));
  if (with_side) {
    KOVRA_TRY(in.pip_value_usd, optional_positive(p, "pip_value_usd", 1e9));
  }
  return in;
}

// Tells whether the request asks for an account or a project. An absent, null, non-text or empty
// value does not count, so {"account_id": ""} has no scope.
bool names_scope(const Json& p) {
  for (const char* key : {"account_id", "project_id"}) {
    auto it = p.find(key);
    if (it != p.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) return true;
  }
  return false;
}

// The currency of the selection's accounts (one: a mixed selection is refused when loaded), or
// `fallback` when it names no account.
Result<std::string> selection_currency(MethodContext& ctx, const analysis::AnalysisData& data,
                                       std::string fallback) {
  // Answered without opening a connection.
  if (data.selection.account_ids.empty()) return fallback;
  KOVRA_TRY(auto conn, connect(ctx));
  KOVRA_TRY(const auto currencies,
            store::account_currencies(conn.db(), data.selection.account_ids));
  // An empty answer from the store also leads to the fallback; otherwise the first entry stands
  // for the whole selection.
  return currencies.empty() ? fallback : currencies.front();
}

// With a scope the amounts are in its accounts' currency, and a pair of which that currency is
// neither leg is valued at the latest price the scope traded of the pair joining its quote
// currency to the account's.
Result<Json> calculator_position(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto in, position_input(p, true));
  // With no scope no trades are loaded: the calculator gets a null frame, and the account currency
  // stays at its default.
  if (!names_scope(p)) return analysis::position_calculator(in, nullptr, now_unix_seconds());
  KOVRA_TRY(const analysis::AnalysisData data, analysis::load_analysis_data(ctx, p));
  // The present default is passed as the fallback, so it survives when the scope yields no
  // currency.
  KOVRA_TRY(in.account_currency, selection_currency(ctx, data, in.account_currency));
  // On a USD account EURGBP has USD on neither side, so the latest GBP to USD rate is looked up.
  // EURUSD and USDJPY skip this, as does a symbol that is not recognised as a pair.
  if (const auto pair = analysis::currency_pair(in.symbol);
      pair && pair->base != in.account_currency && pair->quote != in.account_currency)
    in.quote_rate = analysis::latest_rate(data.frame(), pair->quote, in.account_currency);
  return analysis::position_calculator(in, &data.frame(), now_unix_seconds());
}

// Works from the parameters alone, with neither trades nor the store, so it takes no context.
Result<Json> calculator_simple(MethodContext&, const Json& p) {
  KOVRA_TRY(const auto in, position_input(p, false));
  return analysis::position_size(in);
}

Result<Json> glossary_list(MethodContext&, const Json&) { return analysis::glossary_list(); }

// An absent query is searched as the empty text and is not refused.
Result<Json> glossary_search(MethodContext&, const Json& p) {
  KOVRA_TRY(const auto query, optional_text(p, "query"));
  const std::string q = query.value_or("");
  if (q.size() > analysis::kGlossaryMaxQuery)
    return invalid_params("query must be at most " + std::to_string(analysis::kGlossaryMaxQuery) +
                          " bytes");
  return analysis::glossary_search(q);
}

Result<Json> glossary_get(MethodContext&, const Json& p) {
  KOVRA_TRY(const auto slug, required_text(p, "slug"));
  // Checked before the lookup, which also bounds how much of the caller's text the message below
  // repeats.
  if (slug.size() > kMaxTextBytes) return invalid_params("slug is too long");
  if (auto term = analysis::glossary_term(slug)) return *term;
  // An unknown slug is a not-found failure, distinct from the parameter errors above, so a caller
  // can tell a missing term from a malformed request.
  return not_found("No glossary term has the slug " + slug);
}

}  // namespace

// The analyses go through over_selection, with a settings reader first where they have settings.
// The calculators and the glossary are plain handlers: the glossary needs no trades, and
// calculator_position decides for itself whether to load them.
MethodRows insight_tools_method_rows() {
  using analysis::AnalysisData;
  return {
      {"cohort.compute",
       over_selection(cohort_settings,
                      [](const AnalysisData& d, const analysis::CohortSettings& s) -> Result<Json> {
                        return analysis::cohort_analysis(d.frame(), s);
                      })},
      {"attribution.compute",
       over_selection([](const AnalysisData& d, const Json&) -> Result<Json> {
         return analysis::attribution(d.frame());
       })},
      {"currency_exposure.compute",
       over_selection([](MethodContext& ctx, const AnalysisData& d, const Json&) -> Result<Json> {
         // Needs the context because the account currency is read from the store; "USD" applies
         // only when no account or no currency is found.
         KOVRA_TRY(const std::string currency, selection_currency(ctx, d, "USD"));
         return analysis::currency_exposure(d.frame(), currency);
       })},
      {"lifecycle.compute",
       over_selection(lifecycle_settings,
                      [](const AnalysisData& d, const analysis::LifecycleSettings& s)
                          -> Result<Json> { return analysis::lifecycle(d.frame(), s); })},
      {"regime.compute", over_selection(regime_window,
                                        [](const AnalysisData& d, std::size_t w) -> Result<Json> {
                                          return analysis::regimes(d.frame(), w);
                                        })},
      {"ml_predictor.compute", over_selection(classifier_folds,
                                              [](const AnalysisData& d, int folds) -> Result<Json> {
                                                return analysis::win_loss_classifier(d.frame(),
                                                                                     folds);
                                              })},
      {"calculator.position", calculator_position},
      {"calculator.simple", calculator_simple},
      {"glossary.list", glossary_list},
      {"glossary.search", glossary_search},
      {"glossary.get", glossary_get},
  };
}

}  // namespace kovra::engine::methods
