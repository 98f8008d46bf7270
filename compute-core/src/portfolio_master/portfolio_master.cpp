// "portfolio_master.search": the best k-account portfolios of a set of accounts, from their
// daily returns. The inputs are checked in a fixed order (the first failure decides), the
// combinations are enumerated or sampled on the caller's thread, evaluated on the pool, then
// filtered, ranked and summarised.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kovra/numeric.hpp"
#include "kovra/portfolio_master_request.hpp"
#include "kovra/readers.hpp"
#include "kovra/text.hpp"
#include "method_rows.hpp"
#include "portfolio_master/evaluation.hpp"
#include "typed_rows.hpp"

namespace kovra::compute {
namespace {

using namespace portfolio_master;

// Checks a portfolio search request, bounds its cost, runs the search and builds the reply. Typed
// requests reach search_with through search; JSON ones are first decoded by read_search into
// JsonInputs, which owns the data that the request's spans view, and pass through
// search_with_faults. Elements the decoder cannot take become DecodeFaults, reported only after
// the elements before them have been checked. Missing or mismatched data gives a reply with
// available set to false, malformed data an error, and the work estimates are compared with their
// limits before any matrix is built or combination evaluated.
constexpr std::uint64_t kDefaultMaxCombinations = 2000, kMaxMaxCombinations = 10000;
constexpr std::uint64_t kDefaultTopN = 20, kMaxTopN = 100;
constexpr double kMaxReturn = 1000000.0, kMaxBalance = 1e15;
// member_weights must handle each name listed here: one it does not know would be weighted equally
// without a warning.
constexpr std::string_view kWeightMethods[] = {"equal",        "inverse_vol", "risk_parity",
                                               "min_drawdown", "max_sharpe",  "return_drawdown"};

// The faults of the JSON form that a typed request cannot carry: each is reported at its
// member's turn, after the checks of the elements read before it.
struct DecodeFaults {
  // Empty for a member that was decoded whole, and for typed requests.
  Check account_ids, matrix, account_balances;
};

// Gives the lists as empty arrays, so a reader can walk them without testing for their presence.
// The message also becomes the sole warning. The count is 0 until the account ids have been
// checked.
Json portfolio_unavailable(std::string_view message, std::size_t count) {
  return Json{{"available", false},
              {"message", message},
              {"n_accounts_total", count},
              {"k", nullptr},
              {"method", "portfolio_search"},
              {"account_stats", Json::array()},
              {"single_account_stats", Json::array()},
              {"top_portfolios", Json::array()},
              {"pareto_frontier", Json::array()},
              {"pareto_frontier_total", 0},
              {"pareto_frontier_sampled", false},
              {"correlation_matrix", Json::array()},
              {"warnings", Json::array({message})}};
}

ComputeError error_at(std::string_view tmpl, std::size_t index) {
  return invalid_params_owned(fill_template(tmpl, {uint_text(index)}));
}

// Counts characters, not bytes: "账户" is 2 although it takes 6 bytes in UTF-8. A position that does
// not decode advances by one byte, so the loop ends on any input.
std::size_t scalar_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    const std::size_t len = decode_at(text, i, c);
    i += len == 0 ? 1 : len;
    ++count;
  }
  return count;
}

ComputeError too_many_profits() {
  return invalid_params_owned(fill_template("profit_net 最多允许 {} 项", {uint_text(kMaxProfits)}));
}

Check check_profits(std::span<const double> profits) {
  if (profits.size() > kMaxProfits) return too_many_profits();
  for (std::size_t i = 0; i < profits.size(); ++i) {
    // Elements the JSON reader could not take arrive as NaN and are reported here by index.
    if (!std::isfinite(profits[i])) return error_at("profit_net[{}] 必须是有限数字", i);
  }
  return std::nullopt;
}

// The fault comes last because decoding stopped at it: with a wrong type at index 3, an empty or
// repeated id among the first three is reported instead.
Check check_account_ids(std::span<const std::string> ids, const Check& fault) {
  if (ids.size() > kMaxAccounts) {
    return invalid_params_owned(
        fill_template("组合搜索最多允许 {} 个账户", {uint_text(kMaxAccounts)}));
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Has to come before the count, which is meaningful for valid text only.
    if (!is_valid_utf8(ids[i])) return error_at("account_ids[{}] 必须是字符串", i);
    const std::size_t chars = scalar_count(ids[i]);
    if (chars < 1 || chars > kMaxIdChars) {
      return invalid_params_owned(fill_template("account_ids[{}] 长度必须在 1..{}",
                                                {uint_text(i), uint_text(kMaxIdChars)}));
    }
    // Compares with the earlier ids only, so the pair is found at its second member; the cost is
    // quadratic but bounded by kMaxAccounts.
    for (std::size_t j = 0; j < i; ++j) {
      if (ids[j] == ids[i]) return invalid_params("account_ids 不允许重复");
    }
  }
  return fault;
}

// The rows' own bounds and their cells' magnitudes, row by row. Rows holding a non-finite cell
// are copied with those cells as 0 into `cleaned`, and `rows` then points at the copy.
Check check_matrix(std::vector<std::span<const double>>& rows,
                   std::vector<std::vector<double>>& cleaned, const Check& fault) {
  if (rows.size() > kMaxAccounts) {
    return invalid_params_owned(
        fill_template("daily_returns_matrix 最多允许 {} 行", {uint_text(kMaxAccounts)}));
  }
  std::size_t cells = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto row = rows[r];
    if (row.size() > kMaxDays) {
      return invalid_params_owned(
          fill_template("daily_returns_matrix 每行最多允许 {} 项", {uint_text(kMaxDays)}));
    }
    // The cell limit covers the whole matrix, so rows within their own limit can still exceed it
    // together.
    cells += row.size();
    if (cells > kMaxCells) {
      return invalid_params_owned(
          fill_template("daily_returns_matrix 最多允许 {} 个单元格", {uint_text(kMaxCells)}));
    }
    bool clean = true;
    for (std::size_t c = 0; c < row.size(); ++c) {
      // A cell that is not finite counts as a day without return, whereas a finite one that is too
      // large is an error.
      if (!std::isfinite(row[c])) {
        clean = false;
      } else if (std::abs(row[c]) > kMaxReturn) {
        return invalid_params_owned(
            fill_template("daily_returns_matrix[{}][{}] 绝对值过大", {uint_text(r), uint_text(c)}));
      }
    }
    if (!clean) {
      // Only rows that need it are copied; the others stay views of the caller's data. `cleaned`
      // must live as long as `rows`.
      std::vector<double>& copy = cleaned.emplace_back(row.begin(), row.end());
      for (double& x : copy) x = std::isfinite(x) ? x : 0.0;
      rows[r] = copy;
    }
  }
  return fault;
}

Check check_balances(std::span<const double> balances, std::size_t n, const Check& fault) {
  // With a fault the decoder stopped early and the list is short for that reason, so the length is
  // left alone and the fault is returned at the end.
  if (balances.size() != n && !fault) {
    return invalid_params("account_balances 长度必须与 account_ids 一致");
  }
  for (std::size_t i = 0; i < balances.size(); ++i) {
    const double b = balances[i];
    // Zero itself is refused, as are NaN and infinities.
    if (!(std::isfinite(b) && b > 0.0 && b <= kMaxBalance)) {
      return invalid_params_owned(fill_template("account_balances[{}] 必须在 0..{}",
                                                {uint_text(i), num_text(kMaxBalance)}));
    }
  }
  return fault;
}

// A JSON integer within the signed 64-bit range; floats, larger integers and the rest: none.
std::optional<std::int64_t> json_integer(const Json* v) {
  if (v == nullptr || !v->is_number_integer()) return std::nullopt;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    // Above this limit the conversion to a signed value would wrap to a negative number.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(u);
  }
  return v->get<std::int64_t>();
}

// A missing value or one that is not an integer takes the default; one out of range is moved to
// the nearest bound without a warning. For max_combinations, 0 becomes 1 and 50000 becomes 10000.
std::uint64_t clamped_count(const Json* v, std::uint64_t def, std::uint64_t max) {
  const auto x = json_integer(v);
  if (!x) return def;
  return static_cast<std::uint64_t>(
      std::clamp<std::int64_t>(*x, 1, static_cast<std::int64_t>(max)));
}

std::optional<double> finite_limit(const Json* v) {
  if (v == nullptr) return std::nullopt;
  const auto x = value_as_f64(*v);
  // An unusable limit counts as no limit and raises no error.
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

struct Settings {
  std::string weight_method = "equal";
  std::uint64_t max_combinations = kDefaultMaxCombinations, top_n = kDefaultTopN;
  Limits limits;
  std::vector<std::string> warnings;
};

// Lenient by design of its fallbacks: a value it cannot use gives way to the default. Only an
// unknown weight method name leaves a warning; a method that is not a string is passed over
// silently.
Settings read_settings(const Json& constraints) {
  Settings s;
  if (!constraints.is_object()) return s;
  if (const Json* m = find_member(constraints, "weight_method"); m != nullptr && m->is_string()) {
    const std::string& name = m->get_ref<const std::string&>();
    if (std::find(std::begin(kWeightMethods), std::end(kWeightMethods), name) !=
        std::end(kWeightMethods)) {
      s.weight_method = name;
    } else {
      s.warnings.push_back(fill_template("未知权重方法 {}，已回退为 equal", {name}));
    }
  }
  s.max_combinations = clamped_count(find_member(constraints, "max_combinations"),
                                     kDefaultMaxCombinations, kMaxMaxCombinations);
  s.top_n = clamped_count(find_member(constraints, "top_n"), kDefaultTopN, kMaxTopN);
  s.limits.min_sharpe = finite_limit(find_member(constraints, "min_sharpe"));
  s.limits.max_dd_pct = finite_limit(find_member(constraints, "max_dd_pct"));
  s.limits.max_correlation = finite_limit(find_member(constraints, "max_correlation"));
  return s;
}

std::uint64_t saturating_product(std::initializer_list<std::uint64_t> factors) {
  std::uint64_t p = 1;
  for (std::uint64_t f : factors) {
    // Dividing first detects the overflow before it happens: 2^40 times 2^30 saturates because
    // 2^40 exceeds max / 2^30. A saturated product is above any limit below the maximum, so an
    // estimate cannot wrap round to a small number. The zero test avoids dividing by 0.
    if (f != 0 && p > std::numeric_limits<std::uint64_t>::max() / f) {
      return std::numeric_limits<std::uint64_t>::max();
    }
    p *= f;
  }
  return p;
}

// Takes the digits from the low end and reverses them: 120 yields "021", then "120". Zero needs
// its own case, as the loop would leave the text empty.
std::string u128_text(u128 v) {
  if (v == 0) return "0";
  std::string digits;
  while (v != 0) {
    digits.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

Json correlation_matrix(const Accounts& a) {
  const std::size_t n = a.ids.size();
  Json out = Json::array();
  for (std::size_t j = 0; j < n; ++j) {
    Json values = Json::array();
    for (std::size_t i = 0; i < n; ++i) {
      // Both triangles and the diagonal are written. A flat account shows 0 even against itself,
      // since pearson_corr returns 0 for it.
      values.push_back(
          {{"account_id", a.ids[i]}, {"rho", json_f64(round_away(a.correlation[j * n + i], 4))}});
    }
    out.push_back({{"account_id", a.ids[j]}, {"values", std::move(values)}});
  }
  return out;
}

// The order of the checks decides which message a request with several faults receives, so moving
// one changes the reply. Later steps also lean on earlier ones: n of at least 2, equal row lengths
// and at least one day are settled before anything is computed. profit_net acts as a gate; its
// values do not enter the figures.
JsonResult search_with(const Request& r, const DecodeFaults& faults) {
  if (!r.profit_net) return portfolio_unavailable("need profit_net", 0);
  if (auto e = check_profits(*r.profit_net)) return *e;
  if (r.profit_net->empty()) return portfolio_unavailable("need profit_net", 0);
  if (!r.account_ids) return portfolio_unavailable("need at least 2 accounts", 0);
  const auto ids = *r.account_ids;
  if (auto e = check_account_ids(ids, faults.account_ids)) return *e;
  const std::size_t n = ids.size();
  if (n < 2) return portfolio_unavailable("need at least 2 accounts", n);
  if (!r.daily_returns_matrix) return portfolio_unavailable("missing daily_returns_matrix", n);
  // A list of views owned by this call, so that check_matrix can point single rows at cleaned
  // copies without touching the request.
  std::vector<std::span<const double>> rows(r.daily_returns_matrix->begin(),
                                            r.daily_returns_matrix->end());
  // Has to live until the reply is built, because the accounts' rows may view it.
  std::vector<std::vector<double>> cleaned;
  cleaned.reserve(rows.size());
  if (auto e = check_matrix(rows, cleaned, faults.matrix)) return *e;
  // Compared after check_matrix, so a decode fault in the matrix is reported rather than the
  // shorter row count it caused.
  if (rows.size() != n) return portfolio_unavailable("daily_returns_matrix size mismatch", n);
  const std::size_t days = rows[0].size();
  if (days == 0) return portfolio_unavailable("need valid daily returns", n);
  for (const auto& row : rows) {
    if (row.size() != days)
      return portfolio_unavailable("daily_returns_matrix row length mismatch", n);
  }
  // An unusable starting balance is replaced by 10000 and not refused. That includes the NaN
  // with_settings stores for a value it could not read.
  const double ib = std::isfinite(r.initial_balance) && r.initial_balance > 0.0 &&
                            r.initial_balance <= kMaxBalance
                        ? r.initial_balance
                        : 10000.0;
  // An even split unless balances are given: 10000 over 4 accounts is 2500 each, so a pair is
  // replayed with 5000.
  std::vector<double> balances(n, ib / static_cast<double>(n));
  if (r.account_balances) {
    if (auto e = check_balances(*r.account_balances, n, faults.account_balances)) return *e;
    balances.assign(r.account_balances->begin(), r.account_balances->end());
  }
  Json stats = Json::array();
  if (r.account_stats) {
    if (!r.account_stats->is_array()) return invalid_params("account_stats 必须是数组");
    if (r.account_stats->size() > kMaxAccounts) {
      return invalid_params_owned(
          fill_template("account_stats 最多允许 {} 项", {uint_text(kMaxAccounts)}));
    }
    // Passed through unread and returned under two keys.
    stats = *r.account_stats;
  }
  if (!r.constraints.is_null() && !r.constraints.is_object()) {
    return invalid_params("constraints 必须是对象");
  }
  const auto max_k = static_cast<std::int64_t>(n);
  // A given k is moved into 2..n; without one it is 3, or 2 when there are just two accounts. The
  // clamp needs n ≥ 2, checked above, for its bounds to be in order.
  const std::uint64_t k = r.k ? static_cast<std::uint64_t>(std::clamp<std::int64_t>(*r.k, 2, max_k))
                              : std::min<std::uint64_t>(n, 3);
  Settings settings = read_settings(r.constraints);
  // A negative seed wraps modulo 2^64, so different seeds stay different.
  const auto seed = static_cast<std::uint64_t>(r.seed);

  // Counted in 128 bits first, so an oversized count is recognised instead of wrapping. Ten
  // accounts taken three at a time make 120.
  const auto total_wide = binomial(n, k);
  if (!total_wide) return invalid_params("组合数量计算溢出");
  // Below 2^63 the count fits a signed 64-bit integer as well, and the conversion that follows
  // loses nothing.
  if (*total_wide >= (u128{1} << 63))
    return invalid_params("组合数量超出安全范围，请缩小账户数或 K");
  const auto total = static_cast<std::uint64_t>(*total_wide);
  // The correlation matrix compares each pair of accounts over all days, so its cost grows with n
  // × n × days. The order of the three estimates decides which refusal is given.
  if (saturating_product({n, n, days}) > kMaxCorrelationWork) {
    return work_refusal("账户数 × 账户数 × 交易日数量过大；请缩小账户或日期范围",
                        "core.work.portfolio_correlation",
                        {{"accounts", n}, {"days", days}, {"limit", kMaxCorrelationWork}});
  }
  // The estimates use what will be evaluated, not the full count, so a large set of accounts can
  // still be sampled.
  const std::uint64_t searched = std::min(total, settings.max_combinations);
  if (saturating_product({searched, days, k, k}) > kMaxEvaluationWork) {
    return work_refusal(
        "组合数 × 交易日 × 组合维度工作量过大；请缩小范围或减少搜索数量",
        "core.work.portfolio_evaluation",
        {{"combinations", searched}, {"days", days}, {"k", k}, {"limit", kMaxEvaluationWork}});
  }
  const bool risk_parity = settings.weight_method == "risk_parity";
  // Per combination the weight search makes up to 18 passes (three steps of six) over k(k − 1)
  // ordered pairs, and each objective reads k × k covariances: for k = 3 that is 18 × 6 × 9 = 972.
  // The 18 must follow the constants of that search.
  if (risk_parity && saturating_product({searched, 18, k, k - 1, k, k}) > kMaxRiskParityWork) {
    return work_refusal(
        fill_template(
            "risk_parity 权重搜索工作量过大：组合数 × 18 × K × (K − 1) × K × K 不能超过 {}；"
            "请减少搜索数量、缩小 K 或改用其他权重方法",
            {uint_text(kMaxRiskParityWork)}),
        "core.work.portfolio_risk_parity",
        {{"combinations", searched}, {"k", k}, {"limit", kMaxRiskParityWork}});
  }

  // Holds views of ids, rows and balances, all of which outlast it here. The covariance is built
  // for risk parity alone.
  const Accounts accounts = describe_accounts(ids, rows, balances, risk_parity);
  Json correlation = correlation_matrix(accounts);
  const auto selection = select_combinations(n, k, total, settings.max_combinations, seed);
  if (!selection) return invalid_params("组合抽样失败");
  // The limits apply before ranking, so the top list and the frontier both consist of portfolios
  // that meet them.
  std::vector<PortfolioCandidate> ranked = apply_portfolio_constraints(
      collect_portfolio_candidates(selection->combinations, accounts, settings.weight_method),
      settings.limits);
  sort_candidates_by_score(ranked);

  std::vector<std::string>& warnings = settings.warnings;
  // The same comparison by which select_combinations samples; at equality all combinations are
  // searched.
  if (settings.max_combinations < total) {
    warnings.push_back(fill_template("组合数量 {} 超过 {}，已用随机抽样搜索替代简单截断",
                                     {uint_text(total), uint_text(settings.max_combinations)}));
  }
  Json frontier = Json::array(), top = Json::array();
  std::size_t frontier_total = 0;
  bool thinned = false;
  if (!ranked.empty()) {
    frontier = build_pareto_frontier(ranked);
    // Taken before thinning, because the reply states the full size beside the points it carries.
    frontier_total = frontier.size();
    if (frontier_total > kMaxFrontierPoints) {
      frontier = downsample_frontier(frontier);
      thinned = true;
      warnings.push_back(fill_template("帕累托前沿共 {} 个非支配点，响应已均匀下采样至 {} 个",
                                       {uint_text(frontier_total), uint_text(kMaxFrontierPoints)}));
    }
    top = build_top_portfolios(ranked, settings.top_n);
  } else {
    // Also reached when no limit was set but every combination was dropped for a figure that is
    // not finite.
    warnings.push_back("没有组合满足当前约束");
  }
  // searched_combinations counts the combinations evaluated, including those dropped or filtered
  // out afterwards. The exact total is sent as text too, since readers that hold JSON numbers as
  // doubles lose digits above 2^53.
  return Json{
      {"available", !ranked.empty()},
      {"message", ranked.empty() ? "no portfolios matched constraints" : "ok"},
      {"n_accounts_total", n},
      {"k", k},
      {"method", selection->sampled ? "sampled_weighted_search" : "exhaustive_weighted_search"},
      {"weight_method", settings.weight_method},
      {"searched_combinations", selection->combinations.size()},
      {"total_combinations", total},
      {"total_combinations_exact", u128_text(*total_wide)},
      {"initial_balance", json_f64(ib)},
      {"account_stats", stats},
      {"single_account_stats", stats},
      {"top_portfolios", std::move(top)},
      {"pareto_frontier", std::move(frontier)},
      {"pareto_frontier_total", frontier_total},
      {"pareto_frontier_sampled", thinned},
      {"correlation_matrix", std::move(correlation)},
      {"warnings", Json(warnings)}};
}

// ---- the JSON form ----

struct JsonInputs {
  // The request's spans view these vectors, so the object must outlive the request and stay
  // unchanged once read_search has filled it.
  std::vector<double> profits;
  std::vector<std::string> ids;
  std::vector<std::vector<double>> cells;
  // Views of the inner vectors of `cells`, made once all of them are in place.
  std::vector<std::span<const double>> rows;
  std::vector<double> balances;
  DecodeFaults faults;
};

// Elements a number reader does not accept count as NaN: the checks then name their index.
std::vector<double> numbers_or_nan(const Json& array) {
  std::vector<double> out;
  out.reserve(array.size());
  // The effect of the NaN depends on the list: in profit_net it is an error, in the matrix it
  // becomes a return of 0.
  for (const Json& e : array) out.push_back(value_as_f64(e).value_or(std::nan("")));
  return out;
}

void decode_ids(const Json& v, JsonInputs& in) {
  // Nothing is decoded in this case. The empty list passes the checks of check_account_ids, which
  // then returns the fault before the account count is tested.
  if (v.size() > kMaxAccounts) {
    in.faults.account_ids = invalid_params_owned(
        fill_template("组合搜索最多允许 {} 个账户", {uint_text(kMaxAccounts)}));
    return;
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_string()) {
      in.faults.account_ids = error_at("account_ids[{}] 必须是字符串", i);
      // Stops here but keeps the ids read so far, since a fault among them takes precedence.
      return;
    }
    in.ids.push_back(v[i].get<std::string>());
  }
}

// Repeats the size limits of check_matrix so that an oversized matrix is not copied first. The
// rows before a fault are kept: when row 0 holds a value that is too large and row 1 is not an
// array, row 0 is reported.
void decode_matrix(const Json& v, JsonInputs& in) {
  if (v.size() > kMaxAccounts) {
    in.faults.matrix = invalid_params_owned(
        fill_template("daily_returns_matrix 最多允许 {} 行", {uint_text(kMaxAccounts)}));
    return;
  }
  in.cells.reserve(v.size());
  std::size_t cells = 0;
  for (std::size_t r = 0; r < v.size(); ++r) {
    if (!v[r].is_array()) {
      in.faults.matrix = error_at("daily_returns_matrix[{}] 必须是数组", r);
      return;
    }
    if (v[r].size() > kMaxDays) {
      in.faults.matrix = invalid_params_owned(
          fill_template("daily_returns_matrix 每行最多允许 {} 项", {uint_text(kMaxDays)}));
      return;
    }
    cells += v[r].size();
    if (cells > kMaxCells) {
      in.faults.matrix = invalid_params_owned(
          fill_template("daily_returns_matrix 最多允许 {} 个单元格", {uint_text(kMaxCells)}));
      return;
    }
    in.cells.push_back(numbers_or_nan(v[r]));
  }
}

// Compares with the decoded ids, so decode_ids has to run first. If the ids were cut short by a
// fault of their own, the search reports that one and never gets to the balances.
void decode_balances(const Json& v, JsonInputs& in) {
  if (!v.is_array()) {
    in.faults.account_balances = invalid_params("account_balances 必须是数组");
    return;
  }
  if (v.size() != in.ids.size()) {
    in.faults.account_balances = invalid_params("account_balances 长度必须与 account_ids 一致");
    return;
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto x = value_as_f64(v[i]);
    if (!x) {
      in.faults.account_balances = error_at("account_balances[{}] 必须是数字", i);
      return;
    }
    in.balances.push_back(*x);
  }
}

// Fills `in` and points `r` at it. A profit_net or account_ids that is not an array is refused at
// once, while faults inside the lists wait for the search.
Check read_search(const Json& params, JsonInputs& in, Request& r) {
  if (!params.is_object()) return invalid_params("params 必须是对象");
  if (const Json* p = find_member(params, "profit_net")) {
    if (!p->is_array()) return invalid_params("profit_net 必须是数组");
    // Tested before the conversion, so an oversized list is not copied.
    if (p->size() > kMaxProfits) return too_many_profits();
    in.profits = numbers_or_nan(*p);
    r.profit_net = std::span<const double>(in.profits);
  }
  if (const Json* p = find_member(params, "account_ids")) {
    if (!p->is_array()) return invalid_params("account_ids 必须是数组");
    decode_ids(*p, in);
    r.account_ids = std::span<const std::string>(in.ids);
  }
  // A matrix that is not an array counts as absent, which leads to the "missing
  // daily_returns_matrix" reply and not to an error.
  if (const Json* p = find_member(params, "daily_returns_matrix"); p != nullptr && p->is_array()) {
    decode_matrix(*p, in);
    in.rows.assign(in.cells.begin(), in.cells.end());
    r.daily_returns_matrix = std::span<const std::span<const double>>(in.rows);
  }
  if (const Json* p = find_member(params, "account_balances")) {
    decode_balances(*p, in);
    // Set even after a fault: the search looks at the balances' fault only when the request has
    // balances.
    r.account_balances = std::span<const double>(in.balances);
  }
  r = with_settings(std::move(r), params);
  return std::nullopt;
}

// The JSON form's values a reader could not take are kept as faults for the search to report.
JsonResult search_with_faults(const JsonInputs& in, const Request& r) {
  return search_with(r, in.faults);
}

}  // namespace

// Overlays the settings on a request. Balance, account_stats and constraints keep their previous
// values when absent; an unreadable balance becomes NaN, which the search replaces by its default.
Request portfolio_master::with_settings(Request r, const Json& settings) {
  if (const Json* p = find_member(settings, "initial_balance")) {
    r.initial_balance = value_as_f64(*p).value_or(std::nan(""));
  }
  if (const Json* p = find_member(settings, "account_stats")) r.account_stats = *p;
  if (const Json* p = find_member(settings, "constraints")) r.constraints = *p;
  // k and seed are overwritten even when the settings lack them: k becomes none, so the search
  // picks its own, and the seed becomes 42. Values the request already held for them are lost.
  r.k = json_integer(find_member(settings, "k"));
  r.seed = json_integer(find_member(settings, "seed")).value_or(42);
  return r;
}

// A typed request has no decoding step, hence the empty faults.
JsonResult portfolio_master::search(const Request& request) { return search_with(request, {}); }

namespace {

// Ties the method name to its JSON reader, its typed entry point and the variant that carries the
// decode faults along; using the plain search for JSON input would lose them.
constexpr TypedRow<JsonInputs, Request> kPortfolioMasterRows[] = {
    {"portfolio_master.search",
     "profit_net",
     read_search,
     portfolio_master::search,
     {},
     {.bench = {BenchClass::Capped, R"({"seed": 42})"}},
     search_with_faults},
};

}  // namespace

std::span<const MethodEntry> portfolio_master_method_rows() {
  // Static, so the returned span stays valid after the call.
  static constexpr auto kEntries = method_entries<kPortfolioMasterRows>();
  return kEntries;
}

}  // namespace kovra::compute
