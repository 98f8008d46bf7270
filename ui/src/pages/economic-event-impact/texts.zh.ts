// 经济事件页的中文文本。
const texts: Record<string, string> = {
  "economic_event_impact.baseline": "无事件时段 (基准)",
  "economic_event_impact.col_after": "事件后 (笔数/胜率/均值)",
  "economic_event_impact.col_before": "事件前 (笔数/胜率/均值)",
  "economic_event_impact.col_currency": "货币 / 影响",
  "economic_event_impact.col_event": "事件",
  "economic_event_impact.detail_title": "事件窗口明细 ({{n}})",
  "economic_event_impact.impact_high": "高影响",
  "economic_event_impact.impact_low": "低影响",
  "economic_event_impact.impact_medium": "中影响",
  "economic_event_impact.impact_window": "{{label}}事件窗口",
  "economic_event_impact.minutes": "{{n}} 分钟",
  "economic_event_impact.no_overlap": "没有与交易重叠的事件窗口",
  "economic_event_impact.no_sample": "无样本",
  "economic_event_impact.none": "无",
  "economic_event_impact.note":
    "经济事件来自「数据 → 经济日历」配置。建议添加 NFP / CPI / Fed / ECB / BOE 等高重要性事件。 统计仅含与交易开仓时间有重叠的事件。",
  "economic_event_impact.sub_hint": "{{n}} 笔，均 {{avg}}",
  "economic_event_impact.window_prefix": "事件 ± 窗口：",
};
export default texts;
