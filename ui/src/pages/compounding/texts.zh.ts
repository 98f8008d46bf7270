// Simplified Chinese texts of the compounding projection.
const zhCompounding: Record<string, string> = {
  "retail_compounding.assumptions_body":
    "每月 {{trades}} 笔交易（按历史频率）· 典型风险单位 {{unit}}（亏损中位数）· {{rcount}} 个 R 倍数样本 · 每笔按当前余额的 {{risk}}% 承担风险（动态复利）",
  "retail_compounding.assumptions_label": "假设：",
  "retail_compounding.axis_initial": "初始",
  "retail_compounding.chart_title": "历史重抽样余额分位带（按模拟月份）",
  "retail_compounding.empty_no_scope": "请选择账户或分析项目以查看历史重抽样复利结果",
  "retail_compounding.err_horizon": "期限须为 1 到 120 的整数月。",
  "retail_compounding.err_initial": "初始资金须大于 0。",
  "retail_compounding.err_risk": "每笔风险须大于 0 且不超过 100%。",
  "retail_compounding.err_simulations": "模拟次数须为 1 到 10000 的整数。",
  "retail_compounding.fail_title": "历史重抽样复利分析失败",
  "retail_compounding.field_horizon": "期限（月）",
  "retail_compounding.field_initial": "初始资金",
  "retail_compounding.field_risk": "每笔风险 %",
  "retail_compounding.field_simulations": "模拟次数",
  "retail_compounding.insufficient": "数据不足（至少需要 30 笔有效交易）",
  "retail_compounding.insufficient_hint":
    "历史重抽样复利分析至少需要 30 笔有效交易来估计历史 R 倍数分布。",
  "retail_compounding.kpi_expected": "{{months}} 个月历史重抽样终值均值",
  "retail_compounding.kpi_expected_hint": "相对初始：{{pct}}%",
  "retail_compounding.kpi_median": "重抽样终值中位数",
  "retail_compounding.kpi_optimistic": "P95 历史重抽样终值",
  "retail_compounding.kpi_pessimistic": "P5 历史重抽样终值",
  "retail_compounding.legend_common": "P25–P75 分位带",
  "retail_compounding.legend_median": "P50 中位路径",
  "retail_compounding.legend_range": "P5–P95 分位带",
  "retail_compounding.loading": "正在运行蒙特卡洛模拟…",
  "retail_compounding.notice_body":
    "翻倍与触及阈值的频率只是本次重抽样中满足条件的路径占比，并非客观的现实概率。终值均值可能被少数极端右尾路径拉高，请结合中位数和 P5–P95 分位带一起看。",
  "retail_compounding.notice_title": "频率与分位数的含义",
  "retail_compounding.prob_double": "重抽样路径中翻倍的占比",
  "retail_compounding.prob_double_hint": "本次路径中终值不低于 {{value}} 的占比",
  "retail_compounding.prob_ruin": "重抽样路径中触及阈值（< 初始的 1%）的占比",
  "retail_compounding.prob_ruin_hint": "本次路径中跌至 {{value}} 的占比",
  "retail_compounding.quality_detail":
    "对历史 R 倍数做自助重抽样，并按历史月交易频率复利；这不是对未来收益的预测。",
  "retail_compounding.quality_label": "历史重抽样复利",
  "retail_compounding.reason_no_losing_trades":
    "历史中没有亏损交易，无法得到衡量 R 倍数的典型亏损。",
  "retail_compounding.recalculate": "重新计算",
};

export default zhCompounding;
