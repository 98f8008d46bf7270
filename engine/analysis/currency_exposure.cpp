// Currency exposure: each traded pair split into its base and quote currencies, the traded notional
// summed per currency and direction in the account's currency, and the symbols whose daily.
#include "analysis/currency_exposure.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/correlation.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/time_text.hpp"
#include "frame/over_selection.hpp"
#include "store/imports.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// Splits traded pairs into currencies and sums what was bought and sold of each in a single money
// unit. Symbol names are parsed into base, quote and contract size; LatestRates gathers conversion
// rates from the same trades, and value_in uses them to book each trade on both legs.
// currency_exposure tries the account's currency first, falls back to dollars when that values
// more symbols, and adds clusters of symbols whose daily results correlate. No outside rates are
// used, so what can be valued depends on which pairs the selection holds.
constexpr std::string_view kCodes[] = {
    "USD", "EUR", "GBP", "JPY", "AUD", "NZD", "CAD", "CHF", "SGD", "HKD", "NOK", "SEK", "DKK",
    "PLN", "ZAR", "MXN", "TRY", "CNH", "HUF", "CZK", "XAU", "XAG", "RUB", "ILS", "THB", "CNY"};

bool is_code(std::string_view s) {
  return std::find(std::begin(kCodes), std::end(kCodes), s) != std::end(kCodes);
}

struct Exposure {
  double long_notional = 0.0, short_notional = 0.0;
};

// Union-find over symbol indices.
std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  // The root is the index that is its own parent. The loop above also points each visited index at
  // its grandparent, which shortens later walks.
  return i;
}

}  // namespace

// Reads the first run of letters in upper case, then looks for two different known codes side by
// side. EURUSD.m is cut to EURUSD, and in mEURUSD the match is found one letter in. Names without
// such a pair give nullopt.
std::optional<CurrencyPair> currency_pair(std::string_view symbol) {
  std::string letters;
  for (char ch : symbol) {
    if (std::isalpha(static_cast<unsigned char>(ch)))
      letters.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    else if (!letters.empty())
      break;  // a suffix such as ".m" or "#" ends the name
  }
  // Written as start + 6 because size() - 6 would wrap around for names shorter than six letters.
  for (std::size_t start = 0; start + 6 <= letters.size(); ++start) {
    const std::string base = letters.substr(start, 3), quote = letters.substr(start + 3, 3);
    if (!is_code(base) || !is_code(quote) || base == quote) continue;
    const double size = base == "XAU" ? 100.0 : base == "XAG" ? 5000.0 : 100000.0;
    return CurrencyPair{base, quote, size};
  }
  return std::nullopt;
}

// The price is the amount of quote currency per unit of base. For EUR/USD at 1.10, 100000 EUR
// become 110000 USD, and 110000 USD become 100000 EUR. Equal currencies need no price, so that
// test comes first; a pair that does not join the two currencies gives nullopt.
std::optional<double> convert_at_price(double amount, const CurrencyPair& pair, double price,
                                       std::string_view from, std::string_view to) {
  if (from == to) return amount;
  if (!(price > 0)) return std::nullopt;
  if (pair.base == from && pair.quote == to) return amount * price;
  if (pair.quote == from && pair.base == to) return amount / price;
  return std::nullopt;
}

namespace {

// Each symbol of the frame read as a currency pair, by symbol index.
std::vector<std::optional<CurrencyPair>> pairs_of(const store::TradeFrame& f) {
  std::vector<std::optional<CurrencyPair>> pairs(f.symbols.size());
  for (std::size_t s = 0; s < pairs.size(); ++s)
    pairs[s] = currency_pair(f.symbols.text(std::uint32_t(s)));
  return pairs;
}

}  // namespace

// Collects the value of one unit of each currency in the target currency. Pairs with the target as
// a leg give direct rates. When the profits are known to be in the target currency, results_in_to
// allows further rates to be inferred from them.
LatestRates::LatestRates(const store::TradeFrame& f, std::string to, bool results_in_to)
    : to_(std::move(to)) {
  const std::vector<std::optional<CurrencyPair>> pairs = pairs_of(f);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = pairs[f.symbol[i]];
    if (!p || !f.has(i, store::kHasOpenPrice)) continue;
    // The leg that is not the target currency, valued in it.
    const std::string& other = p->quote == to_ ? p->base : p->quote;
    // For a pair with the target on neither side this is nullopt, so crosses add nothing to the
    // direct rates.
    const auto v = convert_at_price(1.0, *p, f.open_price[i], other, to_);
    if (!v) continue;
    auto [it, added] = rates_.try_emplace(other, f.open_time[i], *v);
    // The latest open time wins whatever the order of the frame, and on equal times the later row
    // does.
    if (!added && f.open_time[i] >= it->second.first) it->second = {f.open_time[i], *v};
  }
  if (!results_in_to) return;
  std::map<std::string, std::vector<double>, std::less<>> implied;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = pairs[f.symbol[i]];
    // Only crosses whose quote currency has no direct rate are used, so an inferred rate never
    // competes with a traded one.
    if (!p || p->base == to_ || p->quote == to_ || rates_.count(p->quote) != 0) continue;
    if (!f.has(i, store::kHasOpenPrice) || !f.has(i, store::kHasClosePrice)) continue;
    const double move = (f.close_price[i] - f.open_price[i]) * (f.sell[i] ? -1.0 : 1.0);
    // Profit in the target divided by profit in the quote currency. One lot of EURGBP moving
    // 0.0050 earns 500 GBP; a booked 625 USD makes that 1.25 USD per GBP.
    const double rate = f.profit[i] / (move * f.lots[i] * p->contract_size);
    // A zero move or size makes the division infinite or NaN, and a profit whose sign contradicts
    // the price move gives a negative rate; neither is kept.
    if (std::isfinite(rate) && rate > 0) implied[p->quote].push_back(rate);
  }
  for (auto& [currency, rates] : implied) {
    const std::size_t mid = rates.size() / 2;
    // After nth_element the lower half lies before mid, so an even count averages its maximum with
    // the middle value: 1.2 and 1.3 give 1.25. The median keeps a few odd trades from setting the
    // rate.
    std::nth_element(rates.begin(), rates.begin() + mid, rates.end());
    double median = rates[mid];
    if (rates.size() % 2 == 0)
      median = (*std::max_element(rates.begin(), rates.begin() + mid) + median) / 2.0;
    rates_.emplace(currency, std::pair{std::numeric_limits<std::int64_t>::min(), median});
  }
}

std::optional<double> LatestRates::of(const std::string& from) const {
  if (from == to_) return 1.0;
  const auto it = rates_.find(from);
  return it == rates_.end() ? std::nullopt : std::optional<double>(it->second.second);
}

// Tries the trade's own price first, then a rate for the base, then the price combined with a rate
// for the quote. With no EUR rate and 1.25 USD per GBP, 100000 units of EURGBP at 0.85 are worth
// 100000 x 0.85 x 1.25 = 106250 USD.
std::optional<double> notional_in(double units, const CurrencyPair& pair, double price,
                                  const LatestRates& rates, const std::string& account) {
  if (auto notional = convert_at_price(units, pair, price, pair.base, account)) return notional;
  if (const auto rate = rates.of(pair.base)) return units * *rate;
  if (const auto rate = rates.of(pair.quote); rate && price > 0) return units * price * *rate;
  return std::nullopt;
}

// Gives the value of one lot for each trade, not multiplied by its size. A symbol that is not a
// pair counts as 100000 dollars a lot, and 0 means no value could be found.
std::vector<double> lot_values(const store::TradeFrame& f, const std::string& account) {
  const std::vector<std::optional<CurrencyPair>> pairs = pairs_of(f);
  const LatestRates rates(f, account, true);
  const std::optional<double> dollar = rates.of("USD");
  std::vector<double> out(f.size(), 0.0);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = pairs[f.symbol[i]];
    // A missing open price becomes 0, which the conversions refuse; the trade can then be valued
    // only if its base is the account currency or has a rate.
    const double price = f.has(i, store::kHasOpenPrice) ? f.open_price[i] : 0.0;
    const std::optional<double> value =
        p ? notional_in(p->contract_size, *p, price, rates, account)
          : (dollar ? std::optional<double>(100000.0 * *dollar) : std::nullopt);
    if (value && std::isfinite(*value)) out[i] = *value;
  }
  return out;
}

namespace {

constexpr const char* kDollar = "USD";

// The notionals of every currency pair traded, valued in one currency.
struct Valuation {
  std::string currency;
  std::map<std::string, Exposure> by_currency;
  // These sets hold symbols, not trades: a symbol can appear here because of one trade while its
  // other trades are counted.
  std::set<std::string> not_pairs, no_price, no_rate;
  std::size_t counted = 0;
};

// account tells whether the frame's profits are in the target currency, which is what permits
// inferred rates.
Valuation value_in(const store::TradeFrame& f,
                   const std::vector<std::optional<CurrencyPair>>& pairs, const std::string& target,
                   bool account) {
  Valuation v;
  v.currency = target;
  const LatestRates rates(f, target, account);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = pairs[f.symbol[i]];
    if (!p) {
      v.not_pairs.insert(f.symbol_of(i));
      continue;
    }
    const double price = f.open_price[i];
    // Checked before the rate, so a trade lacking both a price and a rate is reported under
    // no_price only.
    if (!f.has(i, store::kHasOpenPrice) || !(price > 0) || !(f.lots[i] > 0)) {
      v.no_price.insert(f.symbol_of(i));
      continue;
    }
    const double units = f.lots[i] * p->contract_size;
    // Valued at the trade's own price when the target is a leg of the pair; both legs are worth
    // the same at the open.
    const std::optional<double> notional = notional_in(units, *p, price, rates, target);
    if (!notional) {
      v.no_rate.insert(f.symbol_of(i));
      continue;
    }
    Exposure& base = v.by_currency[p->base];
    Exposure& quote = v.by_currency[p->quote];
    // A buy is long the base and short the quote by the same amount, a sell the reverse. One lot
    // bought of EURUSD at 1.10 in USD books 110000 long EUR and 110000 short USD, so longs and
    // shorts summed over all currencies are equal.
    if (f.sell[i]) {
      base.short_notional += *notional;
      quote.long_notional += *notional;
    } else {
      base.long_notional += *notional;
      quote.short_notional += *notional;
    }
    ++v.counted;
  }
  return v;
}

}  // namespace

Json currency_exposure(const store::TradeFrame& f, const std::string& account) {
  if (f.empty()) {
    return {{"available", false},
            {"reason", "no_trades"},
            {"message", "The selection holds no trades"},
            {"warnings", Json::array()},
            {"warning_codes", Json::array()}};
  }
  const std::vector<std::optional<CurrencyPair>> pairs = pairs_of(f);
  Valuation v = value_in(f, pairs, account, true);
  // Without a price joining a pair to the account's currency, the notionals stay in dollars (every
  // major pair has a dollar leg or a dollar cross traded beside it), labelled as such, rather than
  // leaving those trades out; the note still names what could not be valued in the account's own.
  std::vector<std::pair<std::string, std::set<std::string>>> unvalued;
  if (!v.no_rate.empty() && account != kDollar) {
    // Passes false because the profits are in the account's currency and would imply wrong dollar
    // rates.
    Valuation dollars = value_in(f, pairs, kDollar, false);
    // Dollars replace the first valuation only if they leave fewer symbols without a rate; on a
    // tie the account's currency stays.
    if (dollars.no_rate.size() < v.no_rate.size()) {
      // The unvalued names must be taken before v is overwritten, or the note about the account's
      // currency would be lost.
      unvalued.emplace_back(account, std::move(v.no_rate));
      v = std::move(dollars);
    }
  }
  // After a switch to dollars this adds a second entry for symbols that dollars could not value
  // either, so both notes can appear.
  if (!v.no_rate.empty()) unvalued.emplace_back(v.currency, v.no_rate);
  const std::string& valued_in = v.currency;
  const std::map<std::string, Exposure>& by_currency = v.by_currency;
  const std::set<std::string>& not_pairs = v.not_pairs;
  const std::set<std::string>& no_price = v.no_price;
  const std::size_t counted = v.counted;
  auto list = [](const std::set<std::string>& s) {
    std::string out;
    std::size_t k = 0;
    for (const auto& x : s) {
      // The eleventh name is replaced by an ellipsis, so a message lists at most ten symbols.
      if (k++ == 10) {
        out += ", …";
        break;
      }
      out += (out.empty() ? "" : ", ") + x;
    }
    return out;
  };
  std::vector<Message> notes;
  auto note = [&](MessageCode code, const std::string& lead, const std::set<std::string>& s,
                  Json params = Json::object()) {
    if (s.empty()) return;
    const std::string names = list(s);
    params["symbols"] = names;
    notes.push_back(message(code, lead + names, std::move(params)));
  };
  note(MessageCode::CurrencyNotPairs, "非货币对，未计入敞口：", not_pairs);
  note(MessageCode::CurrencyNoPrice, "缺少开仓价或手数的交易，未计入：", no_price);
  for (const auto& [currency, symbols] : unvalued)
    note(MessageCode::CurrencyNoRate, "所选数据中没有可用于折算为 " + currency + " 的汇率：",
         symbols, {{"currency", currency}});

  std::vector<std::pair<std::string, Exposure>> rows(by_currency.begin(), by_currency.end());
  // Largest net position first, in either direction. The map delivers currencies alphabetically,
  // and the stable sort keeps that order for ties.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::fabs(a.second.long_notional - a.second.short_notional) >
           std::fabs(b.second.long_notional - b.second.short_notional);
  });
  Json net_rows = Json::array(), ls_rows = Json::array();
  for (const auto& [currency, e] : rows) {
    const double net = e.long_notional - e.short_notional;
    net_rows.push_back({{"currency", currency},
                        {"direction", net >= 0 ? "long" : "short"},
                        {"abs_notional", json_number(std::fabs(net))},
                        {"net_notional", json_number(net)}});
    ls_rows.push_back({{"currency", currency},
                       {"long_notional", json_number(e.long_notional)},
                       {"short_notional", json_number(e.short_notional)},
                       {"net_notional", json_number(net)}});
  }

  // Clusters over the symbols with enough trading days, the most traded first.
  std::vector<DailyResults> days(f.symbols.size());
  std::vector<std::size_t> trades(f.symbols.size(), 0);
  for (std::size_t i = 0; i < f.size(); ++i) {
    // Results are grouped by the day of closing and include costs. All symbols take part, also
    // those not read as currency pairs.
    days[f.symbol[i]][epoch_day(f.close_time[i])] += f.profit_net[i];
    ++trades[f.symbol[i]];
  }
  std::vector<std::size_t> members;
  for (std::size_t s = 0; s < days.size(); ++s)
    if (days[s].size() >= kClusterMinDays) members.push_back(s);
  // Sorted before the cap below so that the cut removes the least traded symbols.
  std::stable_sort(members.begin(), members.end(),
                   [&](std::size_t a, std::size_t b) { return trades[a] > trades[b]; });
  if (members.size() > kClusterMaxSymbols) {
    notes.push_back(
        message(MessageCode::CurrencyClusterCap,
                "相关性聚类只涵盖交易最多的 " + std::to_string(kClusterMaxSymbols) + " 个品种",
                {{"n", kClusterMaxSymbols}}));
    members.resize(kClusterMaxSymbols);
  }
  Json clusters = Json::array();
  if (!members.empty()) {
    std::vector<DailyResults> series;
    for (std::size_t s : members) series.push_back(days[s]);
    const auto rho = daily_correlation_matrix(series);
    std::vector<std::size_t> parent(members.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    // The absolute value links symbols that move in opposite directions too, while a NaN
    // correlation fails the comparison and links nothing. Links are transitive: if A joins B and B
    // joins C, all three share a cluster even when A and C correlate weakly.
    for (std::size_t a = 0; a < members.size(); ++a)
      for (std::size_t b = a + 1; b < members.size(); ++b)
        if (std::fabs(rho[a][b]) > kClusterThreshold) parent[root(parent, a)] = root(parent, b);
    std::map<std::size_t, std::vector<std::string>> groups;
    for (std::size_t a = 0; a < members.size(); ++a)
      groups[root(parent, a)].push_back(f.symbols.text(std::uint32_t(members[a])));
    std::vector<std::vector<std::string>> sorted;
    for (auto& [_, g] : groups) {
      // Names are sorted within each group, then groups by size, largest first. Symbols linked to
      // nothing stay as clusters of one, not marked redundant.
      std::sort(g.begin(), g.end());
      sorted.push_back(std::move(g));
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (auto& g : sorted) {
      // Read before the names are moved into the row, since a moved-from vector no longer has a
      // dependable size.
      const std::size_t size = g.size();
      clusters.push_back({{"symbols", std::move(g)}, {"size", size}, {"is_redundant", size >= 2}});
    }
  }

  Json warnings = message_texts(notes), warning_codes = message_codes(notes);
  // Clusters are still returned here because they rest on daily results and need no price or rate.
  if (counted == 0) {
    return {{"available", false},
            {"reason", "no_currency_pairs"},
            {"message", "No trade of the selection is a currency pair with a known value"},
            {"warnings", std::move(warnings)},
            {"warning_codes", std::move(warning_codes)},
            {"correlation_clusters", clusters}};
  }
  return {{"available", true},
          {"warnings", std::move(warnings)},
          {"warning_codes", std::move(warning_codes)},
          {"n_trades", f.size()},
          {"n_trades_counted", counted},
          {"currency_net_exposure", std::move(net_rows)},
          {"currency_long_short", std::move(ls_rows)},
          {"correlation_clusters", std::move(clusters)},
          {"notional_currency", valued_in},
          {"units", valued_in + " notional traded, at each trade's open price"}};
}

// Gives the currency in which a selection is valued. Without account ids it returns the fallback
// before any store connection is made, and it does the same when the store has no currency for
// them. Otherwise the first currency returned is used.
Result<std::string> selection_currency(MethodContext& ctx, const AnalysisData& data,
                                       std::string fallback) {
  if (data.selection.account_ids.empty()) return fallback;
  KOVRA_TRY(auto conn, methods::connect(ctx));
  KOVRA_TRY(const auto currencies,
            store::account_currencies(conn.db(), data.selection.account_ids));
  return currencies.empty() ? fallback : currencies.front();
}

KOVRA_ANALYSIS_ROWS(currency_exposure) {
  return {{"currency_exposure.compute",
           methods::over_selection(
               [](MethodContext& ctx, const AnalysisData& d, const Json&) -> Result<Json> {
                 // The currency is settled before the calculation, which itself works on the frame
                 // alone and does not touch the store.
                 KOVRA_TRY(const std::string currency, selection_currency(ctx, d, "USD"));
                 return currency_exposure(d.frame(), currency);
               }),
           linear_bench()}};
}

}  // namespace kovra::engine::analysis
