// Simplified Chinese texts of the discipline scorecard.
const zhDiscipline: Record<string, string> = {
  "discipline.allow_weekend": "允许周末持仓",
  "discipline.empty_no_scope": "请选择账户或分析项目以查看纪律评分",
  "discipline.err_params": "初始资金须大于 0，单日亏损上限须大于 0 且不超过 100%。",
  "discipline.fail_title": "纪律评分计算失败",
  "discipline.field_initial": "初始资金",
  "discipline.field_limit": "单日亏损上限（%）",
  "discipline.insufficient": "数据不足",
  "discipline.insufficient_hint": "纪律评分需要足够的已平仓交易、时间字段和盈亏字段。",
  "discipline.item_stop_loss": "止损使用",
  "discipline.item_risk_per_trade": "单笔风险",
  "discipline.item_daily_loss_limit": "单日亏损上限",
  "discipline.item_weekend_holding": "周末持仓",
  "discipline.item_sizing_after_loss": "亏损后的仓位",
  "discipline.items_title": "五项纪律子指标",
  "discipline.loading": "计算中…",
  "discipline.out_of_100": "/ 100",
  "discipline.overall_score": "综合纪律评分",
  "discipline.params_title": "评分参数",
  "discipline.quality_detail": "按 {{balance}} 初始资金和 {{pct}}% 单日亏损上限估算纪律评分。",
  "discipline.quality_label": "日内风控",
  "discipline.recalculate": "重新计算",
  "discipline.weight": "权重 {{pct}}%",
};

export default zhDiscipline;
