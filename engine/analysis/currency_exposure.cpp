#include "analysis/currency_exposure.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "analysis/correlation.hpp"
#include "common/json_number.hpp"
#include "common/message_codes.hpp"
#include "common/time_text.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

constexpr std::string_view kCodes[] = {
    "USD", "EUR", "GBP", "JPY", "AUD", "NZD", "CAD", "CHF", "SGD", "HKD", "NOK", "SEK", "DKK",
    "PLN", "ZAR", "MXN", "TRY", "CNH", "HUF", "CZK", "XAU", "XAG", "RUB", "ILS", "THB", "CNY"};

bool is_code(std::string_view s) {
  return std::find(std::begin(kCodes), std::end(kCodes), s) != std::end(kCodes);
}

// USD per unit of `currency`, from a rate `r` of its pair with USD.
struct UsdRates {
  std::map<std::string, double> per_unit;  // latest by open time
  std::map<std::string, std::int64_t> at;
  void see(const CurrencyPair& p, double price, std::int64_t t) {
    if (!(price > 0)) return;
    if (p.quote == "USD") put(p.base, price, t);
    if (p.base == "USD") put(p.quote, 1.0 / price, t);
  }
  void put(const std::string& c, double v, std::int64_t t) {
    auto it = at.find(c);
    if (it == at.end() || t >= it->second) {
      at[c] = t;
      per_unit[c] = v;
    }
  }
  std::optional<double> of(const std::string& c) const {
    if (c == "USD") return 1.0;
    auto it = per_unit.find(c);
    return it == per_unit.end() ? std::nullopt : std::optional<double>(it->second);
  }
};

struct Exposure {
  double long_usd = 0.0, short_usd = 0.0;
};

// Union-find over symbol indices.
std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

std::optional<CurrencyPair> currency_pair(std::string_view symbol) {
  std::string letters;
  for (char ch : symbol) {
    if (std::isalpha(static_cast<unsigned char>(ch)))
      letters.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    else if (!letters.empty())
      break;  // a suffix such as ".m" or "#" ends the name
  }
  for (std::size_t start = 0; start + 6 <= letters.size(); ++start) {
    const std::string base = letters.substr(start, 3), quote = letters.substr(start + 3, 3);
    if (!is_code(base) || !is_code(quote) || base == quote) continue;
    const double size = base == "XAU" ? 100.0 : base == "XAG" ? 5000.0 : 100000.0;
    return CurrencyPair{base, quote, size};
  }
  return std::nullopt;
}

Json currency_exposure(const store::TradeFrame& f) {
  if (f.empty()) {
    return {{"available", false},
            {"reason", "no_trades"},
            {"message", "The selection holds no trades"},
            {"warnings", Json::array()},
            {"warning_codes", Json::array()}};
  }
  std::vector<std::optional<CurrencyPair>> pairs(f.symbols.size());
  for (std::size_t s = 0; s < f.symbols.size(); ++s)
    pairs[s] = currency_pair(f.symbols.text(std::uint32_t(s)));
  UsdRates rates;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (const auto& p = pairs[f.symbol[i]]; p && f.has(i, store::kHasOpenPrice))
      rates.see(*p, f.open_price[i], f.open_time[i]);
  }
  std::map<std::string, Exposure> by_currency;
  std::set<std::string> not_pairs, no_price, no_rate;
  std::size_t counted = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = pairs[f.symbol[i]];
    if (!p) {
      not_pairs.insert(f.symbol_of(i));
      continue;
    }
    const double price = f.open_price[i];
    if (!f.has(i, store::kHasOpenPrice) || !(price > 0) || !(f.lots[i] > 0)) {
      no_price.insert(f.symbol_of(i));
      continue;
    }
    const double units = f.lots[i] * p->contract_size;
    // USD per base unit: the trade's own price when USD is the quote or the base.
    std::optional<double> base_usd = p->quote == "USD"  ? std::optional<double>(price)
                                     : p->base == "USD" ? std::optional<double>(1.0)
                                                        : rates.of(p->base);
    if (!base_usd) {
      no_rate.insert(f.symbol_of(i));
      continue;
    }
    const double notional = units * *base_usd;  // both legs are worth the same at the open
    Exposure& base = by_currency[p->base];
    Exposure& quote = by_currency[p->quote];
    if (f.sell[i]) {
      base.short_usd += notional;
      quote.long_usd += notional;
    } else {
      base.long_usd += notional;
      quote.short_usd += notional;
    }
    ++counted;
  }
  auto list = [](const std::set<std::string>& s) {
    std::string out;
    std::size_t k = 0;
    for (const auto& x : s) {
      if (k++ == 10) {
        out += ", …";
        break;
      }
      out += (out.empty() ? "" : ", ") + x;
    }
    return out;
  };
  std::vector<Message> notes;
  auto note = [&](MessageCode code, const std::string& lead, const std::set<std::string>& s) {
    if (s.empty()) return;
    const std::string names = list(s);
    notes.push_back(message(code, lead + names, {{"symbols", names}}));
  };
  note(MessageCode::CurrencyNotPairs, "非货币对，未计入敞口：", not_pairs);
  note(MessageCode::CurrencyNoPrice, "缺少开仓价或手数的交易，未计入：", no_price);
  note(MessageCode::CurrencyNoRate, "所选数据中没有可用于折算的美元汇率：", no_rate);

  std::vector<std::pair<std::string, Exposure>> rows(by_currency.begin(), by_currency.end());
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return std::fabs(a.second.long_usd - a.second.short_usd) >
           std::fabs(b.second.long_usd - b.second.short_usd);
  });
  Json net_rows = Json::array(), ls_rows = Json::array();
  for (const auto& [currency, e] : rows) {
    const double net = e.long_usd - e.short_usd;
    net_rows.push_back({{"currency", currency},
                        {"direction", net >= 0 ? "long" : "short"},
                        {"abs_notional", json_number(std::fabs(net))},
                        {"net_notional", json_number(net)}});
    ls_rows.push_back({{"currency", currency},
                       {"long_notional", json_number(e.long_usd)},
                       {"short_notional", json_number(e.short_usd)},
                       {"net_notional", json_number(net)}});
  }

  // Clusters over the symbols with enough trading days, the most traded first.
  std::vector<DailyResults> days(f.symbols.size());
  std::vector<std::size_t> trades(f.symbols.size(), 0);
  for (std::size_t i = 0; i < f.size(); ++i) {
    days[f.symbol[i]][epoch_day(f.close_time[i])] += f.profit_net[i];
    ++trades[f.symbol[i]];
  }
  std::vector<std::size_t> members;
  for (std::size_t s = 0; s < days.size(); ++s)
    if (days[s].size() >= kClusterMinDays) members.push_back(s);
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
    for (std::size_t a = 0; a < members.size(); ++a)
      for (std::size_t b = a + 1; b < members.size(); ++b)
        if (std::fabs(rho[a][b]) > kClusterThreshold) parent[root(parent, a)] = root(parent, b);
    std::map<std::size_t, std::vector<std::string>> groups;
    for (std::size_t a = 0; a < members.size(); ++a)
      groups[root(parent, a)].push_back(f.symbols.text(std::uint32_t(members[a])));
    std::vector<std::vector<std::string>> sorted;
    for (auto& [_, g] : groups) {
      std::sort(g.begin(), g.end());
      sorted.push_back(std::move(g));
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (auto& g : sorted) {
      const std::size_t size = g.size();
      clusters.push_back({{"symbols", std::move(g)}, {"size", size}, {"is_redundant", size >= 2}});
    }
  }

  Json warnings = message_texts(notes), warning_codes = message_codes(notes);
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
          {"units", "USD notional traded, at each trade's open price"}};
}

}  // namespace kovra::engine::analysis
