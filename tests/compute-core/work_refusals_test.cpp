// Each bound on a method's work refuses with its Simplified message and, beside it, a message
// code with the figures the page's wording needs, so a page writes the refusal in its language.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kovra/compute_core.hpp"

namespace kovra::compute {
namespace {

using Json = nlohmann::json;

// Sends requests that exceed a bound on work to dispatch_method and checks the whole refusal: the
// error code, the message text and the structured message code with its figures. The requests come
// from a table in cases(), built with small helpers that make inputs large enough to be refused.
// One test walks through the table, and another confirms that a refusal for a different reason has
// no message code. A new bound is covered by adding a row to the table.
Json repeat(std::size_t n, double v) { return Json(std::vector<double>(n, v)); }

// n accounts of `days` day returns each, every account its own cycle.
Json accounts(std::size_t n, std::size_t days) {
  // ids and rows grow together, so row a holds the returns of account "A" plus a. The factor a + 1
  // gives each account its own frequency, and returns stay within 0.01 either way.
  Json ids = Json::array(), rows = Json::array();
  for (std::size_t a = 0; a < n; ++a) {
    ids.push_back("A" + std::to_string(a));
    Json row = Json::array();
    for (std::size_t t = 0; t < days; ++t)
      row.push_back(0.01 * std::sin(0.3 * static_cast<double>(t * (a + 1))));
    rows.push_back(std::move(row));
  }
  return {{"profit_net", {1.0, -2.0}}, {"account_ids", ids}, {"daily_returns_matrix", rows}};
}

Json with(Json p, const Json& patch) {
  // update replaces whole top-level members, so a patch with constraints sets that object as a
  // unit. The parameters are taken by value, and the caller's copy is untouched.
  p.update(patch);
  return p;
}

// One refusal to provoke: what names the row in failure output, and figures is the exact params
// object expected beside the code.
struct Case {
  const char* what;
  const char* method;
  Json params;
  const char* message;  // the Simplified text, as before
  const char* code;
  Json figures;
};

// Several rows sit just past their limit: 2001 × 10000 = 20010000 against 20000000, 150001 × 200 =
// 30000200 against 30000000, and 21 × 1000000 against 20000000. The correlation row is further
// over, as 128 × 128 × 4000 = 65536000 against 50000000. The risk-parity limit of 10000000000 does
// not fit in 32 bits, hence its ULL suffix.
std::vector<Case> cases() {
  return {
      {"ruin paths",
       "risk_of_ruin.compute_ror_full",
       {{"profit_net", {1, -1, 2}}, {"horizon", 10000}, {"n_simulations", 2001}},
       "n_simulations × horizon 过大；请降低模拟次数或交易步数",
       "core.work.ruin_paths",
       {{"simulations", 2001}, {"horizon", 10000}, {"limit", 20000000}}},
      {"coach curve points",
       "coach.sl_curve",
       {{"profit_net", repeat(150001, 1.0)}, {"n_points", 200}},
       "交易笔数 × n_points 数量过大；请缩小分析范围或减少参数数量",
       "core.work.coach_points",
       {{"trades", 150001}, {"values", 200}, {"limit", 30000000}}},
      {"robustness iterations",
       "robustness.run_suite",
       {{"profit_net", repeat(1000000, 1.0)}, {"n_iterations", 101}},
       "交易笔数 × n_iterations 过大；请缩小分析范围或降低迭代次数",
       "core.work.robustness_iterations",
       {{"trades", 1000000}, {"iterations", 101}, {"limit", 100000000}}},
      {"equity rule windows",
       "equity_control.simulate",
       {{"profit_net", repeat(60000, 1.0)},
        {"rules", {{{"id", "pause_below_ma"}, {"params", {{"window", 1000}}}}}}},
       "规则计算量过大：规则回看窗口之和 × 交易笔数 不能超过 100000000，"
       "请减少规则、缩小窗口或减少交易笔数",
       "core.work.equity_rule_windows",
       {{"limit", 100000000}}},
      {"what-if passes",
       "whatif.run",
       {{"profit_net", repeat(60000, 1.0)},
        {"transforms", std::vector<Json>(1000, Json{{"type", "scale_win"}})}},
       "假设场景计算量过大：场景与规则数 × 交易笔数 不能超过 50000000；请减少场景或交易笔数",
       "core.work.whatif_passes",
       {{"passes", 1000}, {"trades", 60000}, {"limit", 50000000}}},
      {"stop-loss replay",
       "mfe_mae.sl_simulation",
       {{"mfe_pips", nullptr},
        {"mae_pips", repeat(1000000, 1.0)},
        {"sl_pips_test",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}}},
       "交易笔数 × SL 阈值数量过大；请缩小分析范围或减少阈值",
       "core.work.stop_replay",
       {{"trades", 1000000}, {"thresholds", 21}, {"limit", 20000000}}},
      {"portfolio correlation",
       "portfolio_master.search",
       accounts(128, 4000),
       "账户数 × 账户数 × 交易日数量过大；请缩小账户或日期范围",
       "core.work.portfolio_correlation",
       {{"accounts", 128}, {"days", 4000}, {"limit", 50000000}}},
      {"portfolio evaluation",
       "portfolio_master.search",
       with(accounts(40, 30), {{"k", 20}, {"constraints", {{"max_combinations", 10000}}}}),
       "组合数 × 交易日 × 组合维度工作量过大；请缩小范围或减少搜索数量",
       "core.work.portfolio_evaluation",
       {{"combinations", 10000}, {"days", 30}, {"k", 20}, {"limit", 100000000}}},
      {"risk-parity search",
       "portfolio_master.search",
       with(accounts(60, 10),
            {{"k", 30},
             {"constraints", {{"max_combinations", 10000}, {"weight_method", "risk_parity"}}}}),
       "risk_parity 权重搜索工作量过大：组合数 × 18 × K × (K − 1) × K × K 不能超过 "
       "10000000000；请减少搜索数量、缩小 K 或改用其他权重方法",
       "core.work.portfolio_risk_parity",
       {{"combinations", 10000}, {"k", 30}, {"limit", 10000000000ULL}}},
  };
}

TEST(WorkRefusals, EachBoundSendsItsCodeWithItsFigures) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // The result has two layers: the outer one is empty when the method is declined, and the inner
    // one holds either an answer or an error.
    auto out = dispatch_method(c.method, c.params);
    ASSERT_TRUE(out.has_value()) << "declined";
    // The error may only be read once both layers are checked, so these are assertions that end
    // the test. Later rows then do not run, and the trace above tells which row stopped it.
    ASSERT_FALSE(out->has_value()) << "answered";
    const ComputeError& e = out->error();
    EXPECT_EQ(e.code, kInvalidParamsCode);
    EXPECT_EQ(e.message, c.message);
    // Compared as a whole object, so an extra, absent or renamed figure fails as surely as a wrong
    // number.
    EXPECT_EQ(e.message_code, (Json{{"code", c.code}, {"params", c.figures}}));
    EXPECT_EQ(error_detail(e), (Json{{"message_code", e.message_code}}));
  }
}

TEST(WorkRefusals, OtherRefusalsCarryNoCode) {
  // Here risk_pct is refused and not the amount of work, so both the message code and the detail
  // made from it must be null.
  auto out =
      dispatch_method("risk_of_ruin.compute_ror_full", {{"profit_net", {1, -1}}, {"risk_pct", 0}});
  ASSERT_TRUE(out.has_value());
  ASSERT_FALSE(out->has_value());
  EXPECT_TRUE(out->error().message_code.is_null());
  EXPECT_TRUE(error_detail(out->error()).is_null());
}

}  // namespace
}  // namespace kovra::compute
