// 经济事件页的中文文本。
const texts: Record<string, string> = {
  "daily.economicEvent.baseline": "无事件时段 (基准)",
  "daily.economicEvent.col_after": "事件后 (笔数/胜率/均值)",
  "daily.economicEvent.col_before": "事件前 (笔数/胜率/均值)",
  "daily.economicEvent.col_currency": "货币 / 影响",
  "daily.economicEvent.col_event": "事件",
  "daily.economicEvent.detail_title": "事件窗口明细 ({{n}})",
  "daily.economicEvent.impact_high": "高影响",
  "daily.economicEvent.impact_low": "低影响",
  "daily.economicEvent.impact_medium": "中影响",
  "daily.economicEvent.impact_window": "{{label}}事件窗口",
  "daily.economicEvent.minutes": "{{n}} 分钟",
  "daily.economicEvent.no_overlap": "没有与交易重叠的事件窗口",
  "daily.economicEvent.no_sample": "无样本",
  "daily.economicEvent.none": "无",
  "daily.economicEvent.note":
    "经济事件来自「数据 → 经济日历」配置。建议添加 NFP / CPI / Fed / ECB / BOE 等高重要性事件。 统计仅含与交易开仓时间有重叠的事件。",
  "daily.economicEvent.sub_hint": "{{n}} 笔，均 {{avg}}",
  "daily.economicEvent.window_prefix": "事件 ± 窗口：",
};
export default texts;
