// Texts of the performance attribution page.
const texts: Record<string, string> = {
  "insights_plus.attribution.bucket_large": "大仓",
  "insights_plus.attribution.bucket_medium": "中仓",
  "insights_plus.attribution.bucket_small": "小仓",
  "insights_plus.attribution.col_avg_lots": "平均手数",
  "insights_plus.attribution.col_avg_per_trade": "每笔均值",
  "insights_plus.attribution.col_bucket": "分档",
  "insights_plus.attribution.col_session": "时段",
  "insights_plus.attribution.col_share": "占比",
  "insights_plus.attribution.col_symbol": "品种",
  "insights_plus.attribution.col_total_pnl": "总盈亏",
  "insights_plus.attribution.col_trades": "交易数",
  "insights_plus.attribution.cumulative": "（累计 {{v}}）",
  "insights_plus.attribution.empty_insufficient": "样本不足",
  "insights_plus.attribution.empty_no_scope": "请选择账户或分析项目",
  "insights_plus.attribution.factor_execution": "成本",
  "insights_plus.attribution.factor_execution_desc": "点差 / 佣金 / 隔夜利息拖累",
  "insights_plus.attribution.factor_selection": "品种",
  "insights_plus.attribution.factor_selection_desc": "品种选择带来的超额",
  "insights_plus.attribution.factor_sizing": "仓位",
  "insights_plus.attribution.factor_sizing_desc": "仓位大小带来的超额",
  "insights_plus.attribution.factor_timing": "择时",
  "insights_plus.attribution.factor_timing_desc": "时段偏好带来的超额",
  "insights_plus.attribution.kpi_net_profit": "净利润",
  "insights_plus.attribution.lots": "{{v}} 手",
  "insights_plus.attribution.quality_detail":
    "各因子以平均手数、各时段与品种均匀分布为基准估算，描述的是历史表现，而非因果关系。",
  "insights_plus.attribution.quality_label": "归因拆解",
  "insights_plus.attribution.session_title": "时段贡献",
  "insights_plus.attribution.size_title": "仓位分档",
  "insights_plus.attribution.step_base": "基础优势",
  "insights_plus.attribution.symbol_title": "贡献最大的品种",
  "insights_plus.attribution.waterfall_empty": "暂无归因拆解",
  "insights_plus.attribution.waterfall_title": "瀑布图：净利润拆解",
  // The engine's notes, by their codes.
  "messages.attribution.narrative":
    "{{n}} 笔交易净利润 **{{net}}**；最大的因子是**{{factor}}**（{{value}}），基础优势为 {{base}}。",
};

export default texts;
