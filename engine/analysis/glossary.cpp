// The glossary of trading terms the pages link to by slug: names in Chinese and English, the
// formula, an explanation, benchmark bands and related terms.
#include "analysis/glossary.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "analysis/analysis_rows.hpp"
#include "common/params.hpp"

namespace kovra::engine::analysis {

using Json = nlohmann::json;

namespace {

// One benchmark band of a term, held purely as display text. Bands are sent in the order they are
// written, and no code here checks that they join up or cover every value.
struct Band {
  const char* label;
  // A text such as "< 0.5", not a condition: nothing here parses it or compares a figure with it,
  // so a change alters only what is shown.
  const char* rule;
  // One of good, warn or bad throughout the table. It follows the meaning and not the size of the
  // figure: the lowest band is bad for sharpe but good for max-drawdown.
  const char* tone;
  const char* note;  // may be empty
};

// One row of the glossary. The members are plain pointers to string literals, which live as long
// as the program, so a row must not point into a temporary string. None may be null: term_json
// dereferences formula and builds strings from the others, and the search reads several of them. A
// text that does not apply is written as "".
struct Term {
  // The lookup key. It has to be unique, since glossary_term returns the first match and would
  // hide a second row, and no longer than kMaxSlugBytes, or glossary.get would refuse it.
  const char* slug;
  const char* name_zh;
  const char* name_en;
  const char* abbr;
  // Grouped by exact text in glossary_list, so a category spelled slightly differently would
  // appear as a new one with its own count.
  const char* category;
  const char* formula;  // empty: none
  const char* explanation;
  std::vector<Band> thresholds;
  // Slugs of other rows in this table. Nothing checks them, so renaming or removing a slug means
  // correcting the lists that mention it. Links need not run both ways: gini points to expectancy,
  // which does not point back.
  std::vector<const char*> see_also;
};

// The single source for the list, the search and the lookup. Row order matters: it is the order of
// the terms in the answers, and it decides which category comes first.
const std::vector<Term>& terms() {
  // Built on the first call and then shared by reference; the language makes this initialisation
  // happen once even with several threads. The fields are filled by position, and the first seven
  // are all of one type, so two swapped texts would still compile. Long explanations are split
  // into adjacent literals that the compiler joins; a comma between two pieces would shift every
  // field after it.
  static const std::vector<Term> kTerms = {
      {"sharpe",
       "夏普比率",
       "Sharpe ratio",
       "SR",
       "收益与风险",
       "Sharpe = (mean return − risk-free) / stdev(return) × √252",
       "每承担一单位总波动所获得的超额收益。按日收益计算并年化；数值越高，收益越稳定。",
       {{"弱", "< 0.5", "bad", "收益不足以补偿波动"},
        {"一般", "0.5 – 1", "warn", ""},
        {"良好", "> 1", "good", "长期保持在 1 以上已属少见"}},
       {"sortino", "calmar", "max-drawdown"}},
      {"sortino",
       "索提诺比率",
       "Sortino ratio",
       "",
       "收益与风险",
       "Sortino = mean return / downside deviation × √252",
       "与夏普比率类似，但只把下行波动计为风险，上行波动不受惩罚。",
       {{"弱", "< 1", "bad", ""}, {"一般", "1 – 2", "warn", ""}, {"良好", "> 2", "good", ""}},
       {"sharpe"}},
      {"calmar",
       "卡玛比率",
       "Calmar ratio",
       "",
       "收益与风险",
       "Calmar = CAGR / |max drawdown|",
       "年化复合收益率与最大回撤之比，衡量每承受一单位最深回撤换来的收益。",
       {{"弱", "< 0.5", "bad", ""}, {"一般", "0.5 – 1", "warn", ""}, {"良好", "> 1", "good", ""}},
       {"max-drawdown", "sharpe"}},
      {"max-drawdown",
       "最大回撤",
       "Maximum drawdown",
       "MDD",
       "风险",
       "MDD = max over t of (peak before t − equity t) / peak",
       "资金曲线从历史高点到其后最低点的最大跌幅，反映策略最坏时期的损失深度。",
       {{"稳健", "< 15%", "good", ""},
        {"偏高", "15% – 30%", "warn", ""},
        {"危险", "> 30%", "bad", "多数交易者难以承受"}},
       {"calmar", "ulcer", "risk-of-ruin"}},
      {"profit-factor",
       "盈利因子",
       "Profit factor",
       "PF",
       "交易质量",
       "PF = gross profit / |gross loss|",
       "全部盈利交易的总盈利除以全部亏损交易的总亏损。大于 1 表示整体盈利。",
       {{"亏损", "< 1", "bad", ""}, {"勉强", "1 – 1.5", "warn", ""}, {"良好", "> 1.5", "good", ""}},
       {"expectancy", "win-rate"}},
      {"win-rate",
       "胜率",
       "Win rate",
       "",
       "交易质量",
       "win rate = winning trades / all trades",
       "盈利交易占全部交易的比例。胜率必须与盈亏比一起看：低胜率配合大盈亏比同样可以盈利。",
       {},
       {"expectancy", "profit-factor", "r-multiple"}},
      {"expectancy",
       "期望值",
       "Expectancy",
       "",
       "交易质量",
       "E = win rate × avg win − loss rate × |avg loss|",
       "平均每笔交易的预期盈亏。为正说明策略长期有正期望。",
       {{"负期望", "< 0", "bad", ""}, {"正期望", "> 0", "good", ""}},
       {"win-rate", "profit-factor", "sqn"}},
      {"kpi",
       "关键绩效指标",
       "Key performance indicator",
       "KPI",
       "交易质量",
       "",
       "概括策略表现的几项核心数字，如净利润、盈利因子、期望值、最大回撤与交易数。比较不同参数、时"
       "段或账户时，应在同一组 KPI 上对照，只看单一指标容易被误导。",
       {},
       {"profit-factor", "expectancy", "max-drawdown"}},
      {"r-multiple",
       "R 倍数",
       "R multiple",
       "R",
       "交易质量",
       "R = trade result / initial risk (entry to stop)",
       "以初始风险（入场到止损的距离）为单位衡量每笔交易的结果；+2R 表示赚到了两倍的初始风险。",
       {},
       {"expectancy", "sqn"}},
      {"sqn",
       "系统质量指数",
       "System quality number",
       "SQN",
       "交易质量",
       "SQN = √N × mean(R) / stdev(R)",
       "用 R 倍数的均值与标准差衡量交易系统的质量，N 为交易数（常取不超过 100）。",
       {{"差", "< 1.6", "bad", ""},
        {"一般", "1.6 – 2.5", "warn", ""},
        {"优秀", "> 2.5", "good", ""}},
       {"r-multiple", "expectancy"}},
      {"z-score",
       "Z 分数",
       "Z-score",
       "Z",
       "统计",
       "Z = (x − mean) / stdev",
       "观测值偏离均值多少个标准差。用于连胜连亏检验时，|Z| 大于 2 说明输赢序列不太可能是随机的。",
       {{"随机", "|Z| < 2", "good", ""}, {"可能有规律", "|Z| ≥ 2", "warn", ""}},
       {"iqr", "skewness"}},
      {"skewness",
       "偏度",
       "Skewness",
       "",
       "统计",
       "skew = E[(x − μ)³] / σ³",
       "分布的不对称程度：正值右偏（少数大赚），负值左偏（少数大亏）。",
       {{"左偏", "< −0.5", "bad", "偶发大亏"},
        {"近似对称", "−0.5 – 0.5", "warn", ""},
        {"右偏", "> 0.5", "good", "偶发大赚"}},
       {"kurtosis", "z-score"}},
      {"kurtosis",
       "峰度",
       "Kurtosis",
       "",
       "统计",
       "excess kurtosis = E[(x − μ)⁴] / σ⁴ − 3",
       "尾部厚薄程度。超额峰度越高，极端盈亏出现得越频繁。",
       {{"薄尾", "< 0", "good", ""},
        {"正常", "0 – 3", "warn", ""},
        {"厚尾", "> 3", "bad", "极端值较多"}},
       {"skewness"}},
      {"cv",
       "变异系数",
       "Coefficient of variation",
       "CV",
       "统计",
       "CV = stdev / |mean|",
       "标准差相对于均值的大小，用来比较不同量级数据的相对波动。",
       {},
       {"z-score"}},
      {"iqr",
       "四分位距",
       "Interquartile range",
       "IQR",
       "统计",
       "IQR = Q3 − Q1; outliers beyond Q1 − 1.5·IQR or Q3 + 1.5·IQR",
       "第三与第一四分位数之差，对极端值不敏感；常用于识别离群交易。",
       {},
       {"z-score"}},
      {"gini",
       "基尼系数",
       "Gini coefficient",
       "",
       "统计",
       "G = Σᵢ Σⱼ |xᵢ − xⱼ| / (2 n² mean)",
       "衡量收益在交易之间分布的集中程度：0 表示完全均匀，1 表示极端集中在少数交易。",
       {{"分散", "< 0.4", "good", ""},
        {"偏集中", "0.4 – 0.6", "warn", ""},
        {"高度集中", "> 0.6", "bad", ""}},
       {"expectancy"}},
      {"ulcer",
       "溃疡指数",
       "Ulcer index",
       "UI",
       "风险",
       "UI = √(mean of squared percentage drawdowns)",
       "同时考虑回撤深度与持续时间的风险指标，值越低，持仓体验越平稳。",
       {},
       {"max-drawdown"}},
      {"k-ratio",
       "K 比率",
       "K-ratio",
       "",
       "收益与风险",
       "K = slope of log equity / standard error of the slope",
       "对资金曲线（取对数）做线性回归，斜率除以其标准误，衡量增长的稳定一致性。",
       {},
       {"sharpe"}},
      {"mfe",
       "最大有利偏移",
       "Maximum favourable excursion",
       "MFE",
       "执行",
       "MFE = best open profit during the trade",
       "持仓期间出现过的最大浮盈，用于评估止盈是否过早。",
       {},
       {"mae", "pips"}},
      {"mae",
       "最大不利偏移",
       "Maximum adverse excursion",
       "MAE",
       "执行",
       "MAE = worst open loss during the trade",
       "持仓期间出现过的最大浮亏，用于评估止损设置是否合理。",
       {},
       {"mfe", "pips"}},
      {"pips",
       "点数",
       "Pips",
       "",
       "执行",
       "pips = price move / pip size (0.0001; 0.01 for JPY pairs)",
       "价格变动的标准单位。多数货币对的一点为 0.0001，日元货币对为 0.01。",
       {},
       {"mfe", "mae"}},
      {"slippage",
       "滑点",
       "Slippage",
       "",
       "执行",
       "slippage (pips) = |fill price − requested price| / pip size",
       "成交价与下单时请求的价格之间的差距。行情快速变动、流动性不足或网络延迟时更常见；不利滑点直"
       "接吞掉每笔交易的利润，短线和剥头皮策略对它最敏感。",
       {},
       {"spread", "pips"}},
      {"spread",
       "点差",
       "Spread",
       "",
       "执行",
       "spread = ask − bid",
       "同一时刻买入价（Ask）与卖出价（Bid）之差，是每笔交易一开仓就要承担的成本。重要数据公布、开"
       "收盘和流动性低的时段，点差会明显扩大。",
       {},
       {"slippage", "pips"}},
      {"risk-of-ruin",
       "破产风险",
       "Risk of ruin",
       "RoR",
       "风险",
       "RoR ≈ ((1 − edge) / (1 + edge))^(capital units)",
       "按当前胜率、盈亏比和每笔风险，资金跌破设定底线的概率。",
       {{"低", "< 1%", "good", ""}, {"需注意", "1% – 5%", "warn", ""}, {"高", "> 5%", "bad", ""}},
       {"kelly", "max-drawdown", "monte-carlo"}},
      {"kelly",
       "凯利公式",
       "Kelly criterion",
       "",
       "仓位",
       "f* = W − (1 − W) / R (W win rate, R payoff ratio)",
       "使长期资金增长率最大的下注比例。实际使用常取其一半或更少以降低波动。",
       {},
       {"risk-of-ruin"}},
      {"monte-carlo",
       "蒙特卡洛",
       "Monte Carlo simulation",
       "MC",
       "模拟",
       "paths = resampled or reordered trade results",
       "把历史交易盈亏重排或抽样，生成大量可能的资金路径，以估计回撤与收益的分布。",
       {},
       {"risk-of-ruin", "what-if"}},
      {"what-if",
       "假设分析",
       "What-if analysis",
       "",
       "模拟",
       "metrics recomputed on filtered or rewritten trades",
       "不预测未来，只回答：如果历史交易按某些条件过滤或改写，核心指标会怎样变化。",
       {},
       {"monte-carlo"}},
      {"walk-forward",
       "前后验证",
       "Walk-forward analysis",
       "WFA",
       "稳健性",
       "efficiency = OOS expectancy / IS expectancy, per segment",
       "按时间把交易历史切成连续的段，每段先看样本内（IS）部分，再用紧随其后、未参与的样本外（OOS）"
       "部分检验。样本外表现接近样本内，说明结果不只在过去的数据上成立。",
       {{"走弱", "< 0.4", "bad", "样本外明显不如样本内"},
        {"一般", "0.4 – 0.7", "warn", ""},
        {"一致", "≥ 0.7", "good", ""}},
       {"overfitting", "expectancy"}},
      {"overfitting",
       "过拟合",
       "Overfitting",
       "",
       "稳健性",
       "",
       "参数或规则被调得过分贴合历史数据中的噪声：样本内表现出色，换到样本外或实盘就明显变差。参数"
       "越多、优化次数越多、交易样本越少，越容易过拟合；样本外检验和参数稳定性是主要的识别手段。",
       {},
       {"walk-forward", "kpi"}},
      {"alpha",
       "阿尔法",
       "Alpha",
       "α",
       "基准比较",
       "α = (mean(r) − β × mean(r_b)) × 252, r and r_b daily returns",
       "扣除基准可以解释的部分（β "
       "乘以基准收益）之后剩下的年化收益。为正说明在承担同样的基准风险时跑赢了基准。",
       {{"跑输", "< 0", "bad", ""}, {"跑赢", "> 0", "good", ""}},
       {"beta", "information-ratio"}},
      {"beta",
       "贝塔",
       "Beta",
       "β",
       "基准比较",
       "β = cov(r, r_b) / var(r_b)",
       "日收益随基准日收益变动的强度：β = 1 与基准同涨同跌，接近 0 "
       "说明与基准基本无关，负值表示反向变动。",
       {},
       {"alpha", "tracking-error"}},
      {"tracking-error",
       "跟踪误差",
       "Tracking error",
       "TE",
       "基准比较",
       "TE = stdev(r − r_b) × √252",
       "策略与基准日收益之差的年化标准差，衡量收益路径偏离基准的程度。数值越大，结果与基准越不相像"
       "。",
       {},
       {"information-ratio", "beta"}},
      {"information-ratio",
       "信息比率",
       "Information ratio",
       "IR",
       "基准比较",
       "IR = mean(r − r_b) × 252 / TE",
       "每承担一单位跟踪误差所获得的年化超额收益，衡量跑赢基准的效率与稳定性。",
       {{"跑输", "< 0", "bad", ""},
        {"一般", "0 – 0.5", "warn", ""},
        {"良好", "> 0.5", "good", "长期保持在 0.5 以上已属优秀"}},
       {"tracking-error", "alpha", "sharpe"}},
  };
  return kTerms;
}

// Turns one row into the JSON shape shared by the list, the search and the lookup, so a field
// added here shows up in all three.
Json term_json(const Term& t) {
  Json bands = Json::array();
  for (const Band& b : t.thresholds) {
    Json band{{"label", b.label}, {"rule", b.rule}, {"tone", b.tone}};
    // Tests the first character, so an empty note leaves the key out. For sharpe the middle band
    // has no note key, while the other two carry one.
    if (*b.note) band["note"] = b.note;
    bands.push_back(std::move(band));
  }
  // Unlike note and formula, these keys are present for every term: abbr is "" for sortino, and
  // thresholds is an empty array for win-rate. The bands are moved in, so they cannot be used
  // after this.
  Json term{{"slug", t.slug},
            {"name_zh", t.name_zh},
            {"name_en", t.name_en},
            {"abbr", t.abbr},
            {"category", t.category},
            {"explanation", t.explanation},
            {"thresholds", std::move(bands)},
            {"see_also", t.see_also}};
  // A term that is a notion rather than a figure has no formula.
  if (*t.formula) term["formula"] = t.formula;
  return term;
}

// Folds case byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which the bytes of Chinese text become where char is signed. In the default C
// locale those bytes pass unchanged, so Chinese and Greek text is compared exactly.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Builds the terms and the category counts in one pass over the table, so the two cannot disagree.
Json glossary_list() {
  Json list = Json::array(), categories = Json::array();
  // A vector of pairs instead of a map, because a map would sort the categories and lose their
  // order of first use. The linear search costs little with so few categories.
  std::vector<std::pair<std::string, std::size_t>> counts;
  for (const Term& t : terms()) {
    list.push_back(term_json(t));
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&](const auto& c) { return c.first == t.category; });
    // The first term of a category opens its entry with 1, and later ones raise it wherever they
    // stand. Sharpe, sortino and calmar bring the first category to 3, and k-ratio, much further
    // down, makes it 4.
    if (it == counts.end())
      counts.emplace_back(t.category, 1);
    else
      ++it->second;
  }
  for (const auto& [category, count] : counts)
    categories.push_back({{"category", category}, {"count", count}});
  return {{"terms", std::move(list)}, {"categories", std::move(categories)}};
}

// Compares the slug exactly, with case: "sortino" is found, "Sortino" is not. The caller decides
// what a missing term means; glossary_get_of turns it into a not-found error.
std::optional<Json> glossary_term(std::string_view slug) {
  for (const Term& t : terms())
    if (slug == t.slug) return term_json(t);
  return std::nullopt;
}

// Plain substring search without ranking: hits come in table order. The query is not trimmed or
// split into words, so spaces inside it must match as written.
Json glossary_search(std::string_view query) {
  // Lowered once here, while each field is lowered as it is compared; both sides need the same
  // folding for the match to ignore case.
  const std::string q = lower(query);
  // True for an empty query as well, since all_of holds on an empty range. The test matters for a
  // query of several spaces, which would otherwise be looked up literally and miss the terms.
  const bool blank =
      std::all_of(q.begin(), q.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  Json found = Json::array();
  for (const Term& t : terms()) {
    bool hit = blank;
    // Formula and category are not searched: "cagr" stands only in the formula of calmar and finds
    // nothing. Explanations do count, so "夏普" finds sharpe by its name and sortino by its
    // explanation. Once hit is true the || skips the remaining comparisons, which for a blank
    // query means all of them.
    for (const char* field : {t.slug, t.name_zh, t.name_en, t.abbr, t.explanation})
      hit = hit || lower(field).find(q) != std::string::npos;
    if (hit) found.push_back(term_json(t));
  }
  // Returns the query as it was typed, not the lowered copy.
  return {{"query", std::string(query)}, {"terms", std::move(found)}};
}

namespace {

constexpr std::size_t kMaxSlugBytes = 64;

Result<Json> glossary_search_of(MethodContext&, const Json& p) {
  KOVRA_TRY(const auto query, methods::optional_text(p, "query"));
  // A missing query becomes the empty one, so the call answers with every term instead of an
  // error.
  const std::string q = query.value_or("");
  // The limit is in bytes, as size() counts them. A Chinese character usually takes three bytes in
  // UTF-8, so 200 bytes hold about 66 of them.
  if (q.size() > kGlossaryMaxQuery)
    return invalid_params("query must be at most " + std::to_string(kGlossaryMaxQuery) + " bytes");
  return glossary_search(q);
}

Result<Json> glossary_get_of(MethodContext&, const Json& p) {
  KOVRA_TRY(const auto slug, methods::required_text(p, "slug"));
  // Checked before the lookup because the slug is repeated in the not-found message below, which
  // this keeps short.
  if (slug.size() > kMaxSlugBytes) return invalid_params("slug is too long");
  if (auto term = glossary_term(slug)) return *term;
  return not_found("No glossary term has the slug " + slug);
}

}  // namespace

// Binds the three calls to their handlers. The list takes no parameters, so its lambda ignores
// both arguments and only wraps the JSON in a Result. The sample parameters have to pass the
// handlers' own checks: the empty query returns the whole table, and the slug must remain one that
// exists.
KOVRA_ANALYSIS_ROWS(glossary) {
  return {
      {"glossary.list", [](MethodContext&, const Json&) -> Result<Json> { return glossary_list(); },
       linear_bench()},
      {"glossary.search", glossary_search_of, linear_bench(R"({"query": ""})")},
      {"glossary.get", glossary_get_of, linear_bench(R"({"slug": "sortino"})")},
  };
}

}  // namespace kovra::engine::analysis
