// Simplified Chinese texts of the profit concentration page.
const zhPareto: Record<string, string> = {
  "pareto.bar_top10": "前 10%",
  "pareto.bar_top20": "前 20%",
  "pareto.bar_top5": "前 5%",
  "pareto.bar_top50": "前 50%",
  "pareto.ci_dispersed": "分散",
  "pareto.ci_extreme": "极度集中",
  "pareto.ci_high": "高度集中",
  "pareto.ci_medium": "中度集中",
  "pareto.empty_no_scope": "请选择账户或分析项目以查看帕累托分析",
  "pareto.fail_title": "帕累托分析失败",
  "pareto.kpi_ci": "集中度指数",
  "pareto.kpi_losers": "亏损交易 / 占比",
  "pareto.kpi_sample": "样本交易",
  "pareto.kpi_share_hint": "占全部交易 {{pct}}%",
  "pareto.kpi_winners": "盈利交易 / 占比",
  "pareto.loading": "计算中…",
  "pareto.losers_insight": "亏损最大的前 20% 交易承担了 {{pct}}% 的总亏损",
  "pareto.losers_insight_concentrated":
    "亏损最大的前 20% 交易承担了 {{pct}}% 的总亏损——少数大额亏损十分突出",
  "pareto.losers_title": "亏损贡献集中度",
  "pareto.n_eq": "N = {{n}}",
  "pareto.no_data_hint": "收益集中度至少需要一批已平仓交易。",
  "pareto.no_data_title": "暂无可分析的交易记录",
  "pareto.quality_estimated": "交易少于 100 笔，极端值会被放大，请谨慎解读。",
  "pareto.quality_label": "极端交易识别",
  "pareto.quality_ok": "样本量较为充足，收益集中度具有参考价值。",
  "pareto.removed_note":
    "如果去掉最好的 N 笔交易后利润大幅下降，说明你高度依赖少数大赚的交易——系统稳健性较弱。",
  "pareto.removed_title": "剔除极端值后的净利润",
  "pareto.th_change": "变化",
  "pareto.th_remove_n": "剔除前 N 笔",
  "pareto.th_without_best": "剔除最好 N 笔后",
  "pareto.th_without_worst": "剔除最差 N 笔后",
  "pareto.winners_insight": "盈利最大的前 20% 交易贡献了 {{pct}}% 的利润",
  "pareto.winners_insight_concentrated":
    "盈利最大的前 20% 交易贡献了 {{pct}}% 的利润——收益高度集中",
  "pareto.winners_title": "利润贡献集中度",
};

export default zhPareto;
