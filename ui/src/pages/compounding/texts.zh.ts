// Simplified Chinese texts of the compounding projection.
const zhCompounding: Record<string, string> = {
  "compounding.assumptions_body":
    "每月 {{trades}} 笔交易（按历史频率）· 典型风险单位 {{unit}}（亏损中位数）· {{rcount}} 个 R 倍数样本 · 每笔按当前余额的 {{risk}}% 承担风险（动态复利）",
  "compounding.assumptions_label": "假设：",
  "compounding.axis_initial": "初始",
  "compounding.chart_title": "历史重抽样余额分位带（按模拟月份）",
  "compounding.empty_no_scope": "请选择账户或分析项目以查看历史重抽样复利结果",
  "compounding.err_horizon": "期限须为 1 到 120 的整数月。",
  "compounding.err_initial": "初始资金须大于 0。",
  "compounding.err_risk": "每笔风险须大于 0 且不超过 100%。",
  "compounding.err_simulations": "模拟次数须为 1 到 10000 的整数。",
  "compounding.fail_title": "历史重抽样复利分析失败",
  "compounding.field_horizon": "期限（月）",
  "compounding.field_initial": "初始资金",
  "compounding.field_risk": "每笔风险 %",
  "compounding.field_simulations": "模拟次数",
  "compounding.insufficient": "数据不足（至少需要 30 笔有效交易）",
  "compounding.insufficient_hint":
    "历史重抽样复利分析至少需要 30 笔有效交易来估计历史 R 倍数分布。",
  "compounding.kpi_expected": "{{months}} 个月历史重抽样终值均值",
  "compounding.kpi_expected_hint": "相对初始：{{pct}}%",
  "compounding.kpi_median": "重抽样终值中位数",
  "compounding.kpi_optimistic": "P95 历史重抽样终值",
  "compounding.kpi_pessimistic": "P5 历史重抽样终值",
  "compounding.legend_common": "P25–P75 分位带",
  "compounding.legend_median": "P50 中位路径",
  "compounding.legend_range": "P5–P95 分位带",
  "compounding.loading": "正在运行蒙特卡洛模拟…",
  "compounding.notice_body":
    "翻倍与触及阈值的频率只是本次重抽样中满足条件的路径占比，并非客观的现实概率。终值均值可能被少数极端右尾路径拉高，请结合中位数和 P5–P95 分位带一起看。",
  "compounding.notice_title": "频率与分位数的含义",
  "compounding.prob_double": "重抽样路径中翻倍的占比",
  "compounding.prob_double_hint": "本次路径中终值不低于 {{value}} 的占比",
  "compounding.prob_ruin": "重抽样路径中触及阈值（< 初始的 1%）的占比",
  "compounding.prob_ruin_hint": "本次路径中跌至 {{value}} 的占比",
  "compounding.quality_detail":
    "对历史 R 倍数做自助重抽样，并按历史月交易频率复利；这不是对未来收益的预测。",
  "compounding.quality_label": "历史重抽样复利",
  "compounding.reason_no_losing_trades": "历史中没有亏损交易，无法得到衡量 R 倍数的典型亏损。",
  "compounding.recalculate": "重新计算",
};

export default zhCompounding;
