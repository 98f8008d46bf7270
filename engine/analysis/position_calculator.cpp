// The pre-trade position calculator: lots from balance, risk percent, stop distance and pip value,
// checked against a daily loss limit, with the history of the same symbol and side.
#include "analysis/position_calculator.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "analysis/currency_exposure.hpp"
#include "common/json_number.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/analysis_data.hpp"
#include "frame/instrument.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

Json unavailable(Json out, const char* reason, const std::string& warning) {
  out["available"] = false;
  out["reason"] = reason;
  out["warnings"].push_back(warning);
  return out;
}

Json history_of(const store::TradeFrame& f, const std::string& symbol, bool sell) {
  std::vector<double> results, hours;
  double lots = 0.0;
  std::vector<bool> same(f.symbols.size());
  for (std::size_t s = 0; s < same.size(); ++s)
    same[s] = upper(f.symbols.text(std::uint32_t(s))) == symbol;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (bool(f.sell[i]) != sell || !same[f.symbol[i]]) continue;
    results.push_back(f.profit_net[i]);
    hours.push_back(double(f.close_time[i] - f.open_time[i]) / 3600.0);
    lots += f.lots[i];
  }
  const std::size_t n = results.size();
  if (n == 0) return {{"available", false}, {"n_trades", 0}, {"reason", "no_history"}};
  double wins = 0, win_sum = 0, loss_sum = 0, losses = 0, total = 0;
  for (double r : results) {
    total += r;
    if (r > 0) {
      ++wins;
      win_sum += r;
    } else if (r < 0) {
      ++losses;
      loss_sum += r;
    }
  }
  std::sort(hours.begin(), hours.end());
  const double median = n % 2 ? hours[n / 2] : (hours[n / 2 - 1] + hours[n / 2]) / 2.0;
  const double c = double(n);
  return {{"available", true},
          {"n_trades", n},
          {"win_rate", wins / c},
          {"avg_win", wins ? Json(win_sum / wins) : Json(nullptr)},
          {"avg_loss", losses ? Json(loss_sum / losses) : Json(nullptr)},
          {"expectancy", total / c},
          {"avg_lots", lots / c},
          {"median_duration_h", median}};
}

}  // namespace

std::optional<double> latest_rate(const store::TradeFrame& f, const std::string& from,
                                  const std::string& to) {
  return LatestRates(f, to, true).of(from);
}

Json position_size(const PositionInput& in) {
  Json out{{"symbol", in.symbol}, {"warnings", Json::array()}};
  const std::string symbol = upper(in.symbol);
  if (symbol.empty()) return unavailable(out, "symbol_required", "Enter a symbol");
  if (!(in.entry > 0) || !(in.stop_loss > 0))
    return unavailable(out, "prices_required", "Entry and stop prices must be above 0");
  if (in.entry == in.stop_loss)
    return unavailable(out, "zero_stop_distance", "The stop must differ from the entry");
  if (!(in.account_balance > 0))
    return unavailable(out, "balance_required", "The account balance must be above 0");
  if (in.account_balance > kMaxAccountBalance)
    return unavailable(out, "balance_too_large",
                       "The account balance must be at most 100000000000");
  if (!(in.risk_pct > 0)) return unavailable(out, "risk_required", "Risk % must be above 0");

  const PipSpec pip = pip_spec(symbol, in.entry);
  const double stop_pips = std::fabs(in.entry - in.stop_loss) / pip.pip_size;
  const auto pair = currency_pair(symbol);
  std::optional<double> contract = in.contract_size;
  if (!contract && pair) contract = pair->contract_size;
  std::optional<double> pip_value = in.pip_value_usd;
  if (!pip_value) {
    if (!contract)
      return unavailable(out, "contract_size_unknown",
                         "The contract size of " + symbol + " is not known: give it");
    const double quote_value = pip.pip_size * *contract;  // in the quote currency
    const std::string& account = in.account_currency;
    if (!pair) {
      pip_value = quote_value;
      out["warnings"].push_back("Pip value assumes " + symbol + " is quoted in " + account);
    } else if (const auto own =
                   convert_at_price(quote_value, *pair, in.entry, pair->quote, account)) {
      pip_value = *own;
    } else if (in.quote_rate && *in.quote_rate > 0) {
      pip_value = quote_value * *in.quote_rate;
    } else {
      return unavailable(
          out, "pip_value_unknown",
          "The " + account + " pip value of the cross " + symbol + " needs a rate: give it");
    }
  }
  const double risk_amount = in.account_balance * in.risk_pct / 100.0;
  const double raw = risk_amount / (stop_pips * *pip_value);
  // Rounded down to the lot step, with a small allowance for binary fractions (0.29999…).
  const double lots = std::floor(raw / kLotStep + 1e-9) * kLotStep;
  if (lots < kLotStep)
    out["warnings"].push_back("The risk allows less than the minimum lot of 0.01");
  out["available"] = true;
  out["account_currency"] = in.account_currency;
  out["pip_size"] = pip.pip_size;
  out["pip_size_estimated"] = pip.estimated;
  out["stop_distance_pips"] = json_number(stop_pips);
  out["pip_value_per_lot_usd"] = json_number(*pip_value);
  out["contract_size"] = contract ? json_number(*contract) : Json(nullptr);
  out["risk_amount_usd"] = json_number(risk_amount);
  out["raw_lots"] = json_number(raw);
  out["recommended_lots"] = json_number(lots);
  out["max_loss_usd"] = json_number(lots * stop_pips * *pip_value);
  return out;
}

Json position_calculator(const PositionInput& in, const store::TradeFrame* history,
                         std::int64_t now) {
  Json size = position_size(in);
  Json warnings = size["warnings"];
  std::string verdict = "ok";
  const bool sell = in.side == "sell";
  if (in.side != "buy" && in.side != "sell") {
    verdict = "invalid";
    warnings.push_back("Side must be buy or sell");
  } else if (size["available"] == true &&
             (sell ? in.stop_loss <= in.entry : in.stop_loss >= in.entry)) {
    verdict = "invalid";
    warnings.push_back(sell ? "A sell's stop lies above the entry"
                            : "A buy's stop lies below the entry");
  }
  if (size["available"] != true) verdict = "invalid";

  const double budget = std::max(0.0, in.account_balance * in.daily_loss_limit_pct / 100.0);
  std::size_t traded = 0;
  double today_pnl = 0.0;
  if (history) {
    const std::int64_t today = epoch_day(now);
    for (std::size_t i = 0; i < history->size(); ++i) {
      if (epoch_day(history->close_time[i]) != today) continue;
      ++traded;
      today_pnl += history->profit_net[i];
    }
  }
  // Today's profits do not widen the limit; its losses use it up.
  const double remaining = std::max(0.0, budget + std::min(0.0, today_pnl));
  const double max_loss = size.value("max_loss_usd", Json(nullptr)).is_number()
                              ? size["max_loss_usd"].get<double>()
                              : std::nan("");
  const double uses =
      remaining > 0 && std::isfinite(max_loss) ? max_loss / remaining : std::nan("");

  Json hist = history ? history_of(*history, upper(in.symbol), sell)
                      : Json{{"available", false}, {"n_trades", 0}, {"reason", "no_scope"}};
  if (verdict != "invalid") {
    auto raise = [&](const char* level) {
      if (verdict == "danger") return;
      if (std::string(level) == "danger" || verdict == "ok") verdict = level;
    };
    if (in.risk_pct > 5) {
      raise("danger");
      warnings.push_back("Risk above 5% of the balance on one trade");
    } else if (in.risk_pct > 2) {
      raise("warn");
      warnings.push_back("Risk above 2% of the balance on one trade");
    }
    if (remaining <= 0) {
      raise("danger");
      warnings.push_back("Today's loss limit is used up");
    } else if (std::isfinite(uses) && uses > 1) {
      raise("danger");
      warnings.push_back("This trade's worst case exceeds the remaining daily budget");
    } else if (std::isfinite(uses) && uses > 0.5) {
      raise("warn");
      warnings.push_back("This trade uses more than half of the remaining daily budget");
    }
    if (size.value("recommended_lots", 0.0) < kLotStep) raise("warn");
    if (hist.value("available", false) && hist["expectancy"].get<double>() < 0) {
      raise("warn");
      warnings.push_back("Past trades of this symbol and side lost money on average");
    }
  }
  Json calculations = size;
  calculations.erase("warnings");
  return {{"verdict", verdict},
          {"warnings", std::move(warnings)},
          {"calculations", std::move(calculations)},
          {"today_context",
           {{"already_traded", traded},
            {"already_pnl", today_pnl},
            {"daily_budget_usd", budget},
            {"remaining_budget_usd", remaining},
            {"this_trade_uses_pct_of_budget", json_number(uses)}}},
          {"history_context", std::move(hist)}};
}

namespace {

constexpr std::size_t kMaxTextBytes = 64;
constexpr double kMaxPrice = 1e12;

// A number that may be null (none) but, when given, lies in (0, max].
Result<std::optional<double>> optional_positive(const Json& p, const char* key, double max) {
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::optional<double>();
  if (!it->is_number()) return invalid_params(std::string(key) + " must be a number or null");
  const double v = it->get<double>();
  if (!(v > 0 && v <= max))
    return invalid_params(std::string(key) + " must be above 0 and at most " + std::to_string(max));
  return std::optional<double>(v);
}

Result<PositionInput> position_input(const Json& p, bool with_side) {
  PositionInput in;
  auto symbol = p.find("symbol");
  if (symbol == p.end() || !symbol->is_string()) return invalid_params("symbol must be a string");
  in.symbol = symbol->get<std::string>();
  if (in.symbol.size() > kMaxTextBytes)
    return invalid_params("symbol must be at most " + std::to_string(kMaxTextBytes) + " bytes");
  if (with_side) {
    KOVRA_TRY(auto side, methods::optional_text(p, "side"));
    in.side = side.value_or("buy");
    if (in.side.size() > kMaxTextBytes) return invalid_params("side is too long");
  }
  KOVRA_TRY(in.entry, methods::number(p, "entry", 0.0, -kMaxPrice, kMaxPrice));
  KOVRA_TRY(in.stop_loss, methods::number(p, "stop_loss", 0.0, -kMaxPrice, kMaxPrice));
  KOVRA_TRY(in.account_balance, methods::number(p, "account_balance", 10000.0, -1e15, 1e15));
  KOVRA_TRY(in.risk_pct, methods::number(p, "risk_pct", 1.0, 0.0, 100.0));
  if (with_side) {
    KOVRA_TRY(in.daily_loss_limit_pct, methods::number(p, "daily_loss_limit_pct", 3.0, 0.0, 100.0));
  }
  KOVRA_TRY(in.contract_size, optional_positive(p, "contract_size", 1e9));
  if (with_side) {
    KOVRA_TRY(in.pip_value_usd, optional_positive(p, "pip_value_usd", 1e9));
  }
  return in;
}

bool names_scope(const Json& p) {
  for (const char* key : {"account_id", "project_id"}) {
    auto it = p.find(key);
    if (it != p.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) return true;
  }
  return false;
}

// With a scope the amounts are in its accounts' currency, and a pair of which that currency is
// neither leg is valued at the latest price the scope traded of the pair joining its quote
// currency to the account's.
Result<Json> calculator_position(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(auto in, position_input(p, true));
  if (!names_scope(p)) return position_calculator(in, nullptr, now_unix_seconds());
  KOVRA_TRY(const AnalysisData data, load_analysis_data(ctx, p));
  KOVRA_TRY(in.account_currency, selection_currency(ctx, data, in.account_currency));
  if (const auto pair = currency_pair(in.symbol);
      pair && pair->base != in.account_currency && pair->quote != in.account_currency)
    in.quote_rate = latest_rate(data.frame(), pair->quote, in.account_currency);
  return position_calculator(in, &data.frame(), now_unix_seconds());
}

Result<Json> calculator_simple(MethodContext&, const Json& p) {
  KOVRA_TRY(const auto in, position_input(p, false));
  return position_size(in);
}

}  // namespace

KOVRA_ANALYSIS_ROWS(position_calculator) {
  return {
      {"calculator.position", calculator_position,
       linear_bench(
           R"({"symbol": "EURUSD", "side": "buy", "entry": 1.1, "stop_loss": 1.095, "account_balance": 10000.0, "risk_pct": 1.0, "daily_loss_limit_pct": 3.0})")},
      {"calculator.simple", calculator_simple,
       linear_bench(
           R"({"symbol": "EURUSD", "entry": 1.1, "stop_loss": 1.095, "account_balance": 10000.0, "risk_pct": 1.0})")},
  };
}

}  // namespace kovra::engine::analysis
