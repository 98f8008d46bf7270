// The engine writes its glossary in Simplified Chinese (with the English name beside it). An
// English reader gets these texts in English, found by the engine's own words; a text not listed
// here is shown as it came. The Traditional page converts the Simplified texts in place.
import type { Term } from "./glossaryModel";

const CATEGORIES: Record<string, string> = {
  交易质量: "Trade quality",
  仓位: "Position sizing",
  执行: "Execution",
  收益与风险: "Return and risk",
  模拟: "Simulation",
  统计: "Statistics",
  风险: "Risk",
  稳健性: "Robustness",
  基准比较: "Benchmark comparison",
};

const BANDS: Record<string, string> = {
  良好: "Good",
  一般: "Fair",
  弱: "Weak",
  差: "Poor",
  优秀: "Excellent",
  勉强: "Marginal",
  亏损: "Losing",
  稳健: "Sound",
  偏高: "High",
  危险: "Dangerous",
  负期望: "Negative edge",
  正期望: "Positive edge",
  随机: "Random",
  可能有规律: "Possibly patterned",
  左偏: "Left-skewed",
  近似对称: "Roughly symmetric",
  右偏: "Right-skewed",
  薄尾: "Thin tails",
  正常: "Normal",
  厚尾: "Fat tails",
  分散: "Spread out",
  偏集中: "Fairly concentrated",
  高度集中: "Highly concentrated",
  低: "Low",
  需注意: "Watch",
  高: "High",
  走弱: "Weakening",
  一致: "Consistent",
  跑输: "Underperforming",
  跑赢: "Outperforming",
};

const NOTES: Record<string, string> = {
  收益不足以补偿波动: "The return does not make up for the volatility",
  "长期保持在 1 以上已属少见": "Staying above 1 for long is already rare",
  多数交易者难以承受: "More than most traders can bear",
  偶发大亏: "Occasional large losses",
  偶发大赚: "Occasional large wins",
  极端值较多: "Many extreme values",
  样本外明显不如样本内: "Clearly worse out of sample than in sample",
  "长期保持在 0.5 以上已属优秀": "Staying above 0.5 for long is already excellent",
};

const EXPLANATIONS: Record<string, string> = {
  "每承担一单位总波动所获得的超额收益。按日收益计算并年化；数值越高，收益越稳定。":
    "The excess return earned per unit of total volatility, from daily returns and annualised; the higher, the steadier the return.",
  "与夏普比率类似，但只把下行波动计为风险，上行波动不受惩罚。":
    "Like the Sharpe ratio, but only downside volatility counts as risk; upside swings are not penalised.",
  "年化复合收益率与最大回撤之比，衡量每承受一单位最深回撤换来的收益。":
    "The compound annual growth rate over the maximum drawdown: the return earned per unit of the deepest drawdown endured.",
  "资金曲线从历史高点到其后最低点的最大跌幅，反映策略最坏时期的损失深度。":
    "The largest fall of the equity curve from a peak to the lowest point after it: how deep the strategy's worst period went.",
  "全部盈利交易的总盈利除以全部亏损交易的总亏损。大于 1 表示整体盈利。":
    "The gross profit of all winning trades divided by the gross loss of all losing trades. Above 1 means a net profit overall.",
  "盈利交易占全部交易的比例。胜率必须与盈亏比一起看：低胜率配合大盈亏比同样可以盈利。":
    "The share of trades that won. Read it with the payoff ratio: a low win rate with a large payoff ratio can still be profitable.",
  "平均每笔交易的预期盈亏。为正说明策略长期有正期望。":
    "The expected profit or loss per trade. A positive value means the strategy has a positive edge over time.",
  "以初始风险（入场到止损的距离）为单位衡量每笔交易的结果；+2R 表示赚到了两倍的初始风险。":
    "Each trade's result measured in units of its initial risk (entry to stop); +2R means it made twice the initial risk.",
  "用 R 倍数的均值与标准差衡量交易系统的质量，N 为交易数（常取不超过 100）。":
    "Rates a trading system by the mean and standard deviation of its R multiples; N is the number of trades (often capped at 100).",
  "观测值偏离均值多少个标准差。用于连胜连亏检验时，|Z| 大于 2 说明输赢序列不太可能是随机的。":
    "How many standard deviations an observation lies from the mean. In a runs test of wins and losses, |Z| above 2 means the sequence is unlikely to be random.",
  "分布的不对称程度：正值右偏（少数大赚），负值左偏（少数大亏）。":
    "How lopsided the distribution is: positive is right-skewed (a few big wins), negative left-skewed (a few big losses).",
  "尾部厚薄程度。超额峰度越高，极端盈亏出现得越频繁。":
    "How heavy the tails are. The higher the excess kurtosis, the more often extreme profits and losses occur.",
  "标准差相对于均值的大小，用来比较不同量级数据的相对波动。":
    "The standard deviation relative to the mean, for comparing the relative volatility of data of different sizes.",
  "第三与第一四分位数之差，对极端值不敏感；常用于识别离群交易。":
    "The difference between the third and first quartiles; insensitive to extremes and often used to spot outlier trades.",
  "衡量收益在交易之间分布的集中程度：0 表示完全均匀，1 表示极端集中在少数交易。":
    "How concentrated the profit is across trades: 0 is perfectly even, 1 means it all comes from very few trades.",
  "同时考虑回撤深度与持续时间的风险指标，值越低，持仓体验越平稳。":
    "A risk measure that weighs both the depth and the duration of drawdowns; the lower, the smoother the ride.",
  "对资金曲线（取对数）做线性回归，斜率除以其标准误，衡量增长的稳定一致性。":
    "A linear regression of the log equity curve, its slope divided by the slope's standard error: how consistent the growth is.",
  "持仓期间出现过的最大浮盈，用于评估止盈是否过早。":
    "The largest open profit reached during the trade, used to judge whether profits are taken too early.",
  "持仓期间出现过的最大浮亏，用于评估止损设置是否合理。":
    "The largest open loss reached during the trade, used to judge whether the stop is placed well.",
  "价格变动的标准单位。多数货币对的一点为 0.0001，日元货币对为 0.01。":
    "The standard unit of a price move: 0.0001 for most currency pairs, 0.01 for yen pairs.",
  "按当前胜率、盈亏比和每笔风险，资金跌破设定底线的概率。":
    "The probability that the capital falls below a set floor, given the current win rate, payoff ratio and risk per trade.",
  "使长期资金增长率最大的下注比例。实际使用常取其一半或更少以降低波动。":
    "The fraction of capital to risk that maximises long-run growth. In practice half of it or less is used to dampen swings.",
  "把历史交易盈亏重排或抽样，生成大量可能的资金路径，以估计回撤与收益的分布。":
    "Reorders or resamples the historical trade results into many possible equity paths, to estimate the spread of drawdowns and returns.",
  "不预测未来，只回答：如果历史交易按某些条件过滤或改写，核心指标会怎样变化。":
    "No forecast: it answers how the key figures would change had the past trades been filtered or rewritten by some rule.",
  "概括策略表现的几项核心数字，如净利润、盈利因子、期望值、最大回撤与交易数。比较不同参数、时段或账户时，应在同一组 KPI 上对照，只看单一指标容易被误导。":
    "The few key figures that sum up a strategy, such as net profit, profit factor, expectancy, maximum drawdown and trade count. Compare parameters, periods or accounts on the same set of KPIs; a single figure alone easily misleads.",
  "成交价与下单时请求的价格之间的差距。行情快速变动、流动性不足或网络延迟时更常见；不利滑点直接吞掉每笔交易的利润，短线和剥头皮策略对它最敏感。":
    "The gap between the fill price and the price requested with the order. It is more common in fast markets, thin liquidity or on a slow connection; adverse slippage eats straight into each trade's profit, and short-term and scalping strategies feel it most.",
  "同一时刻买入价（Ask）与卖出价（Bid）之差，是每笔交易一开仓就要承担的成本。重要数据公布、开收盘和流动性低的时段，点差会明显扩大。":
    "The difference between the buying price (ask) and the selling price (bid) at the same moment: a cost every trade pays as it opens. The spread widens markedly around major news, at the open and close, and when liquidity is thin.",
  "按时间把交易历史切成连续的段，每段先看样本内（IS）部分，再用紧随其后、未参与的样本外（OOS）部分检验。样本外表现接近样本内，说明结果不只在过去的数据上成立。":
    "Cuts the trade history into consecutive segments in time order; each segment's in-sample (IS) part is checked against the out-of-sample (OOS) part that follows it and took no part. An out-of-sample result close to the in-sample one shows the result holds beyond the data it came from.",
  "参数或规则被调得过分贴合历史数据中的噪声：样本内表现出色，换到样本外或实盘就明显变差。参数越多、优化次数越多、交易样本越少，越容易过拟合；样本外检验和参数稳定性是主要的识别手段。":
    "Parameters or rules tuned so closely to the noise in past data that they shine in sample and fall off clearly out of sample or live. The more parameters and optimisation runs and the fewer trades, the likelier it is; out-of-sample checks and parameter stability are the main ways to spot it.",
  "扣除基准可以解释的部分（β 乘以基准收益）之后剩下的年化收益。为正说明在承担同样的基准风险时跑赢了基准。":
    "The annualised return left after the part the benchmark explains (β times the benchmark's return). Positive means beating the benchmark for the same benchmark risk.",
  "日收益随基准日收益变动的强度：β = 1 与基准同涨同跌，接近 0 说明与基准基本无关，负值表示反向变动。":
    "How strongly the daily return moves with the benchmark's daily return: β = 1 rises and falls with the benchmark, near 0 is largely unrelated to it, and a negative value moves against it.",
  "策略与基准日收益之差的年化标准差，衡量收益路径偏离基准的程度。数值越大，结果与基准越不相像。":
    "The annualised standard deviation of the difference between the strategy's and the benchmark's daily returns: how far the return path strays from the benchmark. The larger, the less alike they are.",
  "每承担一单位跟踪误差所获得的年化超额收益，衡量跑赢基准的效率与稳定性。":
    "The annualised excess return earned per unit of tracking error: how efficiently and steadily the benchmark is beaten.",
};

const known = (table: Record<string, string>, text: string): string => table[text] ?? text;

/** A term as an English reader sees it: the English name first, the engine's texts translated. */
export function englishTerm(term: Term): Term {
  return {
    ...term,
    name_zh: term.name_en || term.name_zh,
    name_en: "",
    category: known(CATEGORIES, term.category),
    explanation: known(EXPLANATIONS, term.explanation),
    thresholds: term.thresholds.map((b) => ({
      ...b,
      label: known(BANDS, b.label),
      note: b.note ? known(NOTES, b.note) : b.note,
    })),
  };
}

export const englishCategory = (category: string): string => known(CATEGORIES, category);
