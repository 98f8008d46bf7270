// 双向亏损页的简体中文文本。
const texts: Record<string, string> = {
  "daily.whipsaw.avg_combined": "平均合计盈亏",
  "daily.whipsaw.col_first": "第 1 笔",
  "daily.whipsaw.col_first_pnl": "第 1 笔盈亏",
  "daily.whipsaw.col_gap": "间隔",
  "daily.whipsaw.col_second": "第 2 笔",
  "daily.whipsaw.col_second_pnl": "第 2 笔盈亏",
  "daily.whipsaw.col_symbol": "品种",
  "daily.whipsaw.col_total": "合计",
  "daily.whipsaw.event_count": "双向次数",
  "daily.whipsaw.list_title": "双向亏损列表 (净亏损最大的 20 组)",
  "daily.whipsaw.loss_events": "净亏损次数",
  "daily.whipsaw.none_detected": "未检测到双向亏损模式",
  "daily.whipsaw.note_body":
    " 同一品种相邻两笔方向相反、间隔 ≤ 60 分钟的交易。常见于止损后立即反手开仓, 结果两边都亏。",
  "daily.whipsaw.note_label": "双向亏损定义:",
  "daily.whipsaw.threshold_hint": "阈值: {{n}} 分钟内反向",
  "daily.whipsaw.total_combined": "合计盈亏总额",
  "daily.whipsaw.trade_cell": "{{side}} · {{lots}} 手",
};

export default texts;
