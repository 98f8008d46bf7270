// The "compare.*" methods between accounts and periods.
#include <cmath>
#include <set>

#include "analysis/analysis_parts.hpp"
#include "analysis/analysis_rows.hpp"
#include "analysis/correlation.hpp"
#include "common/params.hpp"
#include "common/time_text.hpp"
#include "frame/analysis_data.hpp"
#include "frame/over_selection.hpp"
#include "store/store_access.hpp"

namespace kovra::engine::analysis {

namespace {

// The most accounts one comparison reads; each is one selection of its own.
constexpr std::size_t kMaxCompared = 100;
// The most points one normalised curve carries; longer histories keep evenly spaced trades.
constexpr std::size_t kMaxCurvePoints = 2000;

struct Compared {
  std::string id, name;
  AnalysisData data;
};

Result<std::vector<std::string>> account_ids(const Json& p) {
  const auto it = p.find("account_ids");
  if (it == p.end() || !it->is_array())
    return invalid_params("account_ids must be a list of texts");
  if (it->size() > kMaxCompared)
    return invalid_params("account_ids may hold at most " + std::to_string(kMaxCompared) +
                          " accounts");
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (const Json& e : *it) {
    if (!e.is_string() || e.get_ref<const std::string&>().empty())
      return invalid_params("account_ids must be a list of non-empty texts");
    if (seen.insert(e.get<std::string>()).second) ids.push_back(e.get<std::string>());
  }
  return ids;
}

// An account's starting balance: its entry of `initial_balances` when that is a number in
// (0, 1e15], else `initial_balance`.
Result<double> balance_for(const Json& p, const std::string& id) {
  KOVRA_TRY(const double fallback, methods::number(p, "initial_balance", 10000.0, 1.0, 1e15));
  const auto all = p.find("initial_balances");
  if (all == p.end() || all->is_null()) return fallback;
  if (!all->is_object()) return invalid_params("initial_balances must be an object or null");
  const auto own = all->find(id);
  if (own == all->end() || own->is_null()) return fallback;
  if (!own->is_number() || !(own->get<double>() > 0.0 && own->get<double>() <= 1e15))
    return invalid_params("initial_balances." + id + " must be a number above 0");
  return own->get<double>();
}

// Each listed account as a selection of its own, in the order given (a repeated id once).
Result<std::vector<Compared>> compared_accounts(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const auto ids, account_ids(p));
  std::vector<Compared> out;
  for (const std::string& id : ids) {
    std::string name;
    {
      KOVRA_TRY(auto conn, methods::connect(ctx));
      KOVRA_TRY(auto stmt, conn->prepare("SELECT name FROM accounts WHERE id = ?1"));
      stmt.bind(1, id);
      KOVRA_TRY(auto row, stmt.step());
      if (!row) return not_found("account not found: " + id);
      name = stmt.text(0);
    }
    KOVRA_TRY(const double balance, balance_for(p, id));
    const Json one = {{"account_id", id},
                      {"project_id", nullptr},
                      {"filter", p.value("filter", Json())},
                      {"initial_balance", balance}};
    KOVRA_TRY(AnalysisData data, analysis::load_analysis_data(ctx, one));
    out.push_back({id, std::move(name), std::move(data)});
  }
  return out;
}

// The figures of the matrix: key, label, the metrics' own key.
struct KpiRow {
  const char* key;
  const char* label;
  const char* source;
};
constexpr KpiRow kKpiRows[] = {
    {"net_profit", "净利润", "net_profit"},
    {"trade_count", "交易笔数", "trade_count"},
    {"win_rate", "胜率", "win_rate"},
    {"profit_factor", "盈利因子", "profit_factor"},
    {"expectancy", "期望值", "expectancy"},
    {"avg_win", "平均盈利", "avg_win"},
    {"avg_loss", "平均亏损", "avg_loss"},
    {"max_drawdown_pct", "最大回撤", "max_drawdown_pct"},
    {"sharpe", "夏普比率", "sharpe"},
    {"sortino", "索提诺比率", "sortino"},
    {"cagr", "年化收益率", "cagr"},
    {"recovery_factor", "恢复因子", "recovery_factor"},
    {"max_consecutive_wins", "最大连续盈利", "max_win_streak"},
    {"max_consecutive_losses", "最大连续亏损", "max_loss_streak"},
};

// One figure of one account; null where the history cannot give it.
Json kpi_value(const Json& m, const KpiRow& row) {
  const std::string key = row.key;
  if (key != "trade_count" && m.value("trade_count", 0) == 0) return nullptr;
  if (key == "profit_factor" && m.value("profit_factor_is_infinite", false)) return nullptr;
  if (key == "cagr" && !m.value("annualization_available", false)) return nullptr;
  const Json& v = m.contains(row.source) ? m[row.source] : Json();
  return v.is_number() && std::isfinite(v.get<double>()) ? v : Json();
}

Result<Json> kpi_matrix(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const auto accounts, compared_accounts(ctx, p));
  Json columns = Json::array();
  std::vector<Json> metrics;
  for (const Compared& a : accounts) {
    columns.push_back({{"id", a.id}, {"name", a.name}});
    KOVRA_TRY(Json m, basic_metrics(a.data));
    metrics.push_back(std::move(m));
  }
  Json rows = Json::array();
  for (const KpiRow& row : kKpiRows) {
    Json values = Json::array();
    for (const Json& m : metrics) values.push_back(kpi_value(m, row));
    rows.push_back({{"key", row.key}, {"metric", row.label}, {"values", std::move(values)}});
  }
  return Json{{"accounts", std::move(columns)}, {"rows", std::move(rows)}};
}

// Each account's balance after every trade, rescaled so that every curve starts at `base`.
Result<Json> normalized_curves(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const double base, methods::number(p, "initial_value", 100.0, 0.0, 1e12));
  if (base <= 0.0) return invalid_params("initial_value must be greater than 0");
  KOVRA_TRY(const auto accounts, compared_accounts(ctx, p));
  Json series = Json::array();
  for (const Compared& a : accounts) {
    const store::TradeFrame& f = a.data.frame();
    if (f.empty()) continue;
    const double start = a.data.initial_balance;
    const std::size_t stride = (f.size() + kMaxCurvePoints - 1) / kMaxCurvePoints;
    Json points = Json::array();
    points.push_back({{"time", format_utc(f.open_time[0])}, {"value", base}});
    double equity = start;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (std::isfinite(f.profit_net[i])) equity += f.profit_net[i];
      if ((i + 1) % stride != 0 && i + 1 != f.size()) continue;
      points.push_back({{"time", format_utc(f.close_time[i])}, {"value", base * equity / start}});
    }
    series.push_back({{"account_id", a.id},
                      {"name", a.name},
                      {"initial_balance", start},
                      {"trade_count", f.size()},
                      {"points", std::move(points)}});
  }
  return Json{{"base_value", base}, {"series", std::move(series)}};
}

// The Pearson correlation of the accounts' day results over every day any of them traded.
// Days on which both accounts closed trades before their correlation is given.
constexpr std::size_t kMinCommonDays = 3;
// From this correlation up a pair moves together too much to diversify.
constexpr double kHomogeneousRho = 0.7;

Result<Json> pair_heatmap(MethodContext& ctx, const Json& p) {
  KOVRA_TRY(const auto accounts, compared_accounts(ctx, p));
  Json ids = Json::array();
  std::vector<analysis::DailyResults> days;
  for (const Compared& a : accounts) {
    ids.push_back(a.id);
    analysis::DailyResults d;
    const store::TradeFrame& f = a.data.frame();
    for (std::size_t i = 0; i < f.size(); ++i)
      if (std::isfinite(f.profit_net[i])) d[epoch_day(f.close_time[i])] += f.profit_net[i];
    days.push_back(std::move(d));
  }
  Json out = {{"accounts", ids}, {"matrix", Json::array()}, {"method", "pearson_daily_net_profit"}};
  if (accounts.size() < 2) {
    out["message"] = "至少需要两个账户才能计算相关性";
    return out;
  }
  const auto rho = analysis::daily_correlation_matrix(days);
  // Two accounts that hardly ever traded on the same day have no correlation to speak of: their
  // zero days against each other's trading days would read as one (slightly negative).
  auto computable = [&](std::size_t i, std::size_t j) {
    return std::isfinite(rho[i][j]) &&
           (i == j || analysis::common_days(days[i], days[j]) >= kMinCommonDays);
  };
  // The lowest pair is a mix candidate only below the homogeneous level, the highest pair is
  // homogeneous only at it: one pair is never both.
  Json best, worst;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    for (std::size_t j = 0; j < accounts.size(); ++j) {
      if (!computable(i, j)) continue;
      out["matrix"].push_back(
          {{"account_a", accounts[i].id}, {"account_b", accounts[j].id}, {"rho", rho[i][j]}});
      if (j <= i) continue;
      const Json pair = {{"a", accounts[i].id}, {"b", accounts[j].id}, {"rho", rho[i][j]}};
      if (rho[i][j] < kHomogeneousRho) {
        if (best.is_null() || rho[i][j] < best["rho"].get<double>()) best = pair;
      } else if (worst.is_null() || rho[i][j] > worst["rho"].get<double>()) {
        worst = pair;
      }
    }
  }
  if (best.is_null() && worst.is_null()) {
    out["message"] = "账户的每日盈亏没有足够的共同变化，无法计算相关性";
    return out;
  }
  if (!best.is_null()) out["best_pair"] = best;
  if (!worst.is_null()) out["worst_pair"] = worst;
  return out;
}

// A period narrows the selection's filter by `date_from` and `date_to` ("YYYY-MM-DD"); null is
// the whole selection.
Result<Json> period_filter(const Json& p, const char* key) {
  const Json given = p.value("filter", Json());
  if (!given.is_null() && !given.is_object()) return invalid_params("filter must be an object");
  Json filter = given.is_object() ? given : Json::object();
  const auto it = p.find(key);
  if (it == p.end()) return invalid_params(std::string(key) + " is required");
  if (it->is_null()) return filter;
  if (!it->is_object()) return invalid_params(std::string(key) + " must be an object or null");
  for (const auto& [k, v] : it->items()) {
    if (k != "date_from" && k != "date_to")
      return invalid_params(std::string(key) + " may hold only date_from and date_to");
    if (!v.is_null() && !(v.is_string() && parse_date_start(v.get<std::string>())))
      return invalid_params(std::string(key) + "." + k + " must be a date YYYY-MM-DD or null");
    filter[k] = v;
  }
  return filter;
}

constexpr const char* kPeriodFigures[] = {"net_profit",    "trade_count",      "win_rate",
                                          "profit_factor", "expectancy",       "avg_win",
                                          "avg_loss",      "max_drawdown_pct", "sharpe"};

Result<Json> compare_period(MethodContext& ctx, const Json& p) {
  Json out = Json::object();
  std::vector<Json> figures;
  for (const char* key : {"period_a", "period_b"}) {
    KOVRA_TRY(Json filter, period_filter(p, key));
    Json one = p;
    one["filter"] = std::move(filter);
    KOVRA_TRY(const AnalysisData data, analysis::load_analysis_data(ctx, one));
    KOVRA_TRY(const Json m, basic_metrics(data));
    Json part = {{"period", p[key]}};
    for (const char* f : kPeriodFigures) {
      const KpiRow row{f, f, f};
      part[f] = kpi_value(m, row);
    }
    figures.push_back(part);
    out[key] = std::move(part);
  }
  Json diff = Json::object();
  for (const char* f : kPeriodFigures) {
    const Json &a = figures[0][f], &b = figures[1][f];
    diff[f] = a.is_number() && b.is_number() ? Json(b.get<double>() - a.get<double>()) : Json();
  }
  out["difference_b_minus_a"] = std::move(diff);
  return out;
}

}  // namespace

KOVRA_ANALYSIS_ROWS(compare) {
  return {
      {"compare.kpi_matrix", kpi_matrix,
       linear_bench(R"({"account_ids": ["$ACCOUNT", "$ACCOUNT"], "initial_balances": null})")},
      {"compare.normalized_curves", normalized_curves,
       linear_bench(
           R"({"account_ids": ["$ACCOUNT", "$ACCOUNT"], "initial_value": 100.0, "initial_balances": null})")},
      {"compare.pair_heatmap", pair_heatmap,
       linear_bench(R"({"account_ids": ["$ACCOUNT", "$ACCOUNT"]})")},
      {"compare.period", compare_period,
       linear_bench(
           R"({"period_a": {"date_from": "2010-01-01", "date_to": "2013-12-31"}, "period_b": {"date_from": "2014-01-01", "date_to": null}})")},
  };
}

}  // namespace kovra::engine::analysis
