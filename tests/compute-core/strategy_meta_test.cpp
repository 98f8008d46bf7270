// The temporal decay proxy: readers, segmentation, grading, the advice text and the typed road.
#include <gtest/gtest.h>

#include "call.hpp"
#include "kovra/strategy_meta_request.hpp"

namespace kovra::compute {
namespace {

using nlohmann::json;
using testing::call_error;
using testing::call_ok;

// The pattern repeats every nine entries, running -3.5, 1.5, -2.5, 2.5 and so on between -3.5 and
// 4.5. Neighbouring values differ, so a segment of two or more trades has a nonzero deviation.
json series(std::size_t n) {
  json out = json::array();
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<double>((i * 5) % 9) - 3.5);
  return out;
}
json pbo(json params) { return call_ok("strategy_meta.pbo", params); }

// Each row breaks one rule and expects the exact message. Whole-number text is read ("16", "+12")
// and so is a whole float (8.0), but "12.0" is refused because text must be written as an integer.
TEST(PboParams, ErrorsAndForms) {
  struct Case {
    json params;
    const char* message;
  } cases[] = {
      {{{"profit_net", nullptr}}, "profit_net 必须为数组"},
      {{{"profit_net", {false}}}, "profit_net[0] 必须是数字"},
      {{{"profit_net", {1, 1e101}}}, "profit_net[1] 必须是有限数字且绝对值不超过 1e100"},
      {{{"profit_net", series(60)}, {"n_partitions", 3}}, "n_partitions 必须在 4 到 128 之间"},
      {{{"profit_net", series(60)}, {"n_partitions", 129}}, "n_partitions 必须在 4 到 128 之间"},
      {{{"profit_net", series(60)}, {"n_partitions", 16.5}}, "n_partitions 必须是整数"},
      {{{"profit_net", series(60)}, {"n_partitions", "12.0"}}, "n_partitions 必须是整数"},
      {{{"profit_net", series(60)}, {"n_partitions", ""}}, "n_partitions 必须是整数"},
      {{{"profit_net", series(60)}, {"n_partitions", "-"}}, "n_partitions 必须是整数"},
      {{{"profit_net", series(60)}, {"n_partitions", nullptr}}, "n_partitions 必须是整数"},
      {{{"profit_net", series(60)}, {"n_partitions", 1e300}}, "n_partitions 必须是整数"},
  };
  for (const auto& c : cases) EXPECT_EQ(call_error("strategy_meta.pbo", c.params), c.message);
  EXPECT_EQ(pbo({{"profit_net", series(200)}, {"n_partitions", "16"}})["n_partitions"], 16);
  EXPECT_EQ(pbo({{"profit_net", series(200)}, {"n_partitions", "+12"}})["n_partitions"], 12);
  EXPECT_EQ(pbo({{"profit_net", series(200)}, {"n_partitions", 8.0}})["n_partitions"], 8);
  // One entry above the cap of 250000, so the limit itself is not tested here.
  json big = json::array();
  for (int i = 0; i < 250001; ++i) big.push_back(1);
  EXPECT_EQ(call_error("strategy_meta.pbo", {{"profit_net", big}}),
            "profit_net 最多允许 250000 项");
}

TEST(PboProxy, SegmentsAndThinData) {
  // 49 trades give the short not-available object and 50 are enough, so 50 is the smallest usable
  // series.
  EXPECT_EQ(pbo({{"profit_net", series(49)}}).dump(),
            R"({"available":false,"reason":"too_few_trades"})");
  json r = pbo({{"profit_net", series(50)}});
  ASSERT_EQ(r["segments"].size(), 8U);
  // 50 trades over the default 8 partitions are 6 each with 2 left over, and the leftovers go one
  // apiece to the earliest segments.
  EXPECT_EQ(r["segments"][0]["n"], 7);
  EXPECT_EQ(r["segments"][1]["n"], 7);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(r["segments"][i]["n"], 6);
  // 50 / 11 leaves some segments with 4 trades, which is refused, while 50 / 10 gives exactly 5
  // and passes.
  EXPECT_EQ(pbo({{"profit_net", series(50)}, {"n_partitions", 11}})["reason"],
            "partitions_too_small");
  EXPECT_TRUE(pbo({{"profit_net", series(50)}, {"n_partitions", 10}})["available"]);
  // The result says of itself that it is no true PBO, yet keeps the older field names. Those must
  // stay equal to the new ones, so change both of a pair together.
  EXPECT_EQ(r["is_true_pbo"], false);
  EXPECT_EQ(r["legacy_pbo_field"], true);
  EXPECT_EQ(r["metric_type"], "temporal_decay_proxy");
  EXPECT_EQ(r["score_basis"], "per_trade_mean_over_std_unannualized");
  EXPECT_EQ(r["pbo_estimate"], r["temporal_decay_fraction"]);
  EXPECT_EQ(r["first_half_avg_sharpe"], r["first_half_avg_score"]);
  EXPECT_EQ(r["sharpe_decay"], r["score_decay"]);
  EXPECT_EQ(r["segments"][3]["sharpe"], r["segments"][3]["score"]);
  EXPECT_EQ(r["method_note"],
            "这是『历史后段衰减代理』：把单条交易序列等分，比较后半段的逐笔均值/"
            "标准差分数是否低于前半段中位数。"
            "它不是 Bailey/López de Prado 的 CSCV PBO；真正 PBO "
            "需要同一数据上的多组参数/模型变体和组合交叉验证。"
            "该比例只描述历史后段走弱频率，不能解释原因为过拟合，也不能预测未来。");
  // Five partitions: two in the first half, three in the second.
  json five = pbo({{"profit_net", series(100)}, {"n_partitions", 5}});
  // Three segments lie in the second half, so the fraction is a multiple of 1/3 and times three it
  // must be whole. A fraction cut to four decimals, such as 0.3333, would fail.
  const double f = five["temporal_decay_fraction"].get<double>() * 3;
  EXPECT_DOUBLE_EQ(f, std::round(f));
}

// Segments of ten trades each with a chosen mean/std score.
json scored(std::initializer_list<double> shifts) {
  // Five +1 and five -1 around the shift make its value the mean and give all segments the same
  // deviation, so scores rank as the shifts do. The segment length of ten holds only while the
  // partition count equals the number of shifts.
  json p = json::array();
  for (double s : shifts)
    for (int i = 0; i < 10; ++i) p.push_back(s + (i % 2 == 0 ? 1.0 : -1.0));
  return p;
}

TEST(PboProxy, GradesAndAdvice) {
  // Scores equal to the shifts scaled by one deviation; constant segments score 0.
  json high = pbo({{"profit_net", scored({1, 1, 1, 1, -1, -1, -1, -1})}});
  // The first-half median is 1 and all four later scores lie below it: 4 / 4.
  EXPECT_EQ(high["temporal_decay_fraction"].dump(), "1.0");
  EXPECT_EQ(high["risk_level"], "high");
  EXPECT_EQ(high["verdict"], "明显时间衰减");
  EXPECT_NE(high["advice"].get<std::string>().find("比例为 100%。"), std::string::npos);
  EXPECT_NE(high["advice"].get<std::string>().find(") 低，差值 -"), std::string::npos);
  json low = pbo({{"profit_net", scored({1, 1, 1, 1, 1, 1, 1, 1})}});
  EXPECT_EQ(low["temporal_decay_fraction"].dump(), "0.0");
  EXPECT_EQ(low["risk_level"], "low");
  EXPECT_EQ(low["verdict"], "时间稳定");
  // Equal scores: decay exactly 0 reads "高"; scores equal to the median are not below it.
  EXPECT_NE(low["advice"].get<std::string>().find(") 高，差值 +0.00；"), std::string::npos);
  // The first-half median is 2.5. Two of the four later scores, the zeros, lie below it, and 0.5
  // already grades high.
  json mid = pbo({{"profit_net", scored({1, 2, 3, 4, 0, 0, 5, 5})}});
  EXPECT_EQ(mid["temporal_decay_fraction"].dump(), "0.5");
  EXPECT_EQ(mid["risk_level"], "high");
  // Only the last segment is below 2.5, so 1 / 4 is still low.
  json med = pbo({{"profit_net", scored({1, 2, 3, 4, 5, 5, 5, 0})}});
  EXPECT_EQ(med["temporal_decay_fraction"].dump(), "0.25");
  EXPECT_EQ(med["risk_level"], "low");
  // Sixteen partitions of ten trades. The first eight shifts have the median 2.5 and three of the
  // last eight are below it: 3 / 8 = 0.375, which the advice prints as a whole percent, 38.
  json m3 = pbo({{"profit_net", scored({1, 2, 3, 4, 5, 5, 0, 0, 5, 5, 5, 5, 5, 0, 0, 0})},
                 {"n_partitions", 16}});
  EXPECT_EQ(m3["temporal_decay_fraction"].dump(), "0.375");
  EXPECT_EQ(m3["risk_level"], "medium");
  EXPECT_EQ(m3["verdict"], "中等时间衰减");
  EXPECT_NE(m3["advice"].get<std::string>().find("比例为 38%。"), std::string::npos);
  // Equal trades have no deviation to divide by, and the score is then 0 instead of infinity.
  json flat = json::array();
  for (int i = 0; i < 80; ++i) flat.push_back(2.0);
  EXPECT_EQ(pbo({{"profit_net", flat}})["segments"][0]["score"].dump(), "0.0");
}

// The typed request must give the same text as the JSON call, key order and number format
// included, and must check the partition range itself. 333 trades do not divide evenly by 12, so
// uneven segments are compared too.
TEST(PboProxy, TypedSameBytes) {
  const std::vector<double> p = series(333).get<std::vector<double>>();
  EXPECT_EQ(strategy_meta::pbo({p, 12}).value().dump(),
            pbo({{"profit_net", p}, {"n_partitions", 12}}).dump());
  EXPECT_EQ(strategy_meta::pbo({p, 2}).error().message, "n_partitions 必须在 4 到 128 之间");
}

}  // namespace
}  // namespace kovra::compute
