// 双向亏损页的简体中文文本。
const texts: Record<string, string> = {
  "whipsaw_detect.avg_combined": "平均合计盈亏",
  "whipsaw_detect.col_first": "第 1 笔",
  "whipsaw_detect.col_first_pnl": "第 1 笔盈亏",
  "whipsaw_detect.col_gap": "间隔",
  "whipsaw_detect.col_second": "第 2 笔",
  "whipsaw_detect.col_second_pnl": "第 2 笔盈亏",
  "whipsaw_detect.col_symbol": "品种",
  "whipsaw_detect.col_total": "合计",
  "whipsaw_detect.event_count": "双向次数",
  "whipsaw_detect.list_title": "双向亏损列表 (净亏损最大的 20 组)",
  "whipsaw_detect.loss_events": "净亏损次数",
  "whipsaw_detect.none_detected": "未检测到双向亏损模式",
  "whipsaw_detect.note_body":
    " 同一品种相邻两笔方向相反、间隔 ≤ 60 分钟的交易。常见于止损后立即反手开仓, 结果两边都亏。",
  "whipsaw_detect.note_label": "双向亏损定义:",
  "whipsaw_detect.threshold_hint": "阈值: {{n}} 分钟内反向",
  "whipsaw_detect.total_combined": "合计盈亏总额",
  "whipsaw_detect.trade_cell": "{{side}} · {{lots}} 手",
};

export default texts;
