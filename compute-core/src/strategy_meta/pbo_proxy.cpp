// "strategy_meta.pbo": a temporal decay proxy. The trades are cut into consecutive segments,
// each scored by mean over deviation, and the share of later segments scoring below the median
// of the earlier ones is graded. It is not the cross-validated probability of overfitting, and
// the result says so.
#include <cmath>

#include "kovra/numeric.hpp"
#include "kovra/strategy_meta_request.hpp"
#include "method_rows.hpp"
#include "typed_rows.hpp"
#include "walkforward/segment_readers.hpp"

namespace kovra::compute {
namespace sm = strategy_meta;
namespace {

// Cuts the profits into consecutive segments, scores each one and grades how many later scores
// fall below the median of the earlier ones. The analysis itself trusts its arguments, so both
// roads into it check them first: the JSON road while it reads the request, the typed road at its
// entry. Too few trades is an ordinary result marked unavailable, while a bad parameter is an
// error. The table at the end ties the method name to both roads.
constexpr const char* kMethodNote =
    "这是『历史后段衰减代理』：把单条交易序列等分，比较后半段的逐笔均值/"
    "标准差分数是否低于前半段中位数。它不是 Bailey/López de Prado 的 CSCV PBO；真正 PBO "
    "需要同一数据上的多组参数/"
    "模型变体和组合交叉验证。该比例只描述历史后段走弱频率，不能解释原因为过拟合，也不能预测未来。";

Json pbo_unavailable(const char* reason) { return Json{{"available", false}, {"reason", reason}}; }

// Both ends are allowed, and an empty return means the value passed. The lower bound of 4 leaves
// at least two segments in each half.
Check check_partitions(std::int64_t p) {
  if (p >= 4 && p <= 128) return std::nullopt;
  return invalid_params_owned(
      fill_template("{} 必须在 {} 到 {} 之间", {"n_partitions", "4", "128"}));
}

double sum_of(std::span<const double> v) {
  // Negative zero is the neutral start for addition: a sum of nothing but -0.0 stays -0.0, which a
  // start of 0.0 would turn positive.
  double s = -0.0;
  for (const double x : v) s += x;
  return s;
}

Json run_pbo_proxy(std::span<const double> profits, std::int64_t partitions) {
  const std::size_t n = profits.size();
  const auto p = static_cast<std::size_t>(partitions);
  if (n < 50) return pbo_unavailable("too_few_trades");
  const std::size_t q = n / p;
  // Enough trades overall can still be too thin per segment: 50 trades in 12 partitions leave 4
  // each and are refused, in 8 partitions they leave 6 and pass.
  if (q < 5) return pbo_unavailable("partitions_too_small");
  const std::size_t r = n % p;
  std::vector<double> scores;
  Json segments = Json::array();
  std::size_t at = 0;
  for (std::size_t l = 0; l < p; ++l) {
    // The first r segments take one extra trade, so none is dropped: 53 trades in 8 partitions
    // give five segments of 7 and three of 6.
    const std::size_t size = l < r ? q + 1 : q;
    const std::span<const double> seg = profits.subspan(at, size);
    at += size;
    const double mean = sum_of(seg) / static_cast<double>(size);
    const double sd = std_dev(seg, 1);
    // A segment without spread scores 0 whatever its mean, which avoids dividing by zero.
    const double score = sd > 0 ? mean / sd : 0.0;
    scores.push_back(score);
    segments.push_back({{"segment", l},
                        {"mean", json_f64(mean)},
                        {"std", json_f64(sd)},
                        {"score", json_f64(score)},
                        {"sharpe", json_f64(score)},
                        {"n", size}});
  }
  // An odd count gives the later half the extra segment: 5 partitions split into 2 and 3. Both
  // spans point into the scores, so nothing may be appended to that vector from here on.
  const std::size_t half = p / 2;
  const std::span<const double> first(scores.data(), half), second(scores.data() + half, p - half);
  const double first_avg = sum_of(first) / static_cast<double>(half);
  const double second_avg = sum_of(second) / static_cast<double>(p - half);
  // Negative when the later segments score lower: averages of 0.25 and then 0.10 give -0.15.
  const double decay = second_avg - first_avg;
  const double median = percentile(first, 50);
  std::size_t below = 0;
  // The comparison is strict, so a later score equal to the median does not count as decay.
  for (const double s : second)
    if (s < median) ++below;
  const double fraction = static_cast<double>(below) / static_cast<double>(p - half);
  // The bounds belong to the worse grade. With 10 partitions there are 5 later segments: 1 below
  // gives 0.2 and low, 2 give 0.4 and medium, 3 give 0.6 and high.
  const char* risk = fraction < 0.3 ? "low" : fraction < 0.5 ? "medium" : "high";
  const char* verdict = fraction < 0.3   ? "时间稳定"
                        : fraction < 0.5 ? "中等时间衰减"
                                         : "明显时间衰减";
  const std::string advice = fill_template(
      "历史后段低于前段中位分数的比例为 {}。后半段平均分数 ({}) 比前半段 ({}) {}，差值 "
      "{}；结论仅为样本内时间稳定性诊断。",
      {num_text_fixed(fraction * 100.0, 0) + "%", num_text_fixed(second_avg, 2),
       num_text_fixed(first_avg, 2), decay < 0 ? "低" : "高", num_text_signed_fixed(decay, 2)});
  // The sharpe keys and pbo_estimate repeat the score figures and the decay fraction under second
  // names, so each pair has to change together.
  return Json{{"advice", advice},
              {"available", true},
              {"first_half_avg_score", json_f64(first_avg)},
              {"first_half_avg_sharpe", json_f64(first_avg)},
              {"is_true_pbo", false},
              {"legacy_pbo_field", true},
              {"method_note", kMethodNote},
              {"metric_type", "temporal_decay_proxy"},
              {"n_partitions", partitions},
              {"pbo_estimate", json_f64(fraction)},
              {"risk_level", risk},
              {"score_basis", "per_trade_mean_over_std_unannualized"},
              {"score_decay", json_f64(decay)},
              {"second_half_avg_score", json_f64(second_avg)},
              {"second_half_avg_sharpe", json_f64(second_avg)},
              {"segments", std::move(segments)},
              {"sharpe_decay", json_f64(decay)},
              {"temporal_decay_fraction", json_f64(fraction)},
              {"verdict", verdict}};
}

// Holds the profits that the request only views, so it must outlive the request.
struct PboOwned {
  std::vector<double> profits;
};

Check read_pbo(const Json& params, PboOwned& owned, sm::PboRequest& r) {
  KOVRA_TRY(owned.profits, read_bounded_profit(params));
  // The view has to be set before the options are read, since that step checks the profits through
  // it.
  r.profit_net = owned.profits;
  KOVRA_TRY(r, sm::with_options(r, params));
  return std::nullopt;
}

Json pbo_of(const sm::PboRequest& r) { return run_pbo_proxy(r.profit_net, r.n_partitions); }

}  // namespace

// Without an n_partitions member the request keeps the count it came with, and that count goes
// through the same range check.
Result<sm::PboRequest> sm::with_options(PboRequest r, const Json& params) {
  if (auto e = check_bounded_profit(r.profit_net)) return *e;
  if (const Json* v = find_member(params, "n_partitions"); v != nullptr) {
    const auto whole = read_whole_number(*v);
    if (!whole) return invalid_params_owned(fill_template("{} 必须是整数", {"n_partitions"}));
    r.n_partitions = *whole;
  }
  if (auto e = check_partitions(r.n_partitions)) return *e;
  return r;
}

// A typed caller may fill the request by hand, without with_options, so the checks are made here
// as well.
JsonResult sm::pbo(const PboRequest& r) {
  if (auto e = check_bounded_profit(r.profit_net)) return *e;
  if (auto e = check_partitions(r.n_partitions)) return *e;
  return run_pbo_proxy(r.profit_net, r.n_partitions);
}

namespace {

// `read` makes the typed entry's checks, so the JSON road runs the analysis straight after it.
constexpr TypedRow<PboOwned, sm::PboRequest> kStrategyMetaRows[] = {
    {"strategy_meta.pbo",
     "profit_net",
     read_pbo,
     sm::pbo,
     {},
     {.bench = {BenchClass::Capped, R"({"n_partitions": 8})"}},
     run_of<pbo_of>},
};

}  // namespace

std::span<const MethodEntry> strategy_meta_method_rows() {
  // Static storage keeps the entries alive behind the returned span.
  static constexpr auto kEntries = method_entries<kStrategyMetaRows>();
  return kEntries;
}

}  // namespace kovra::compute
