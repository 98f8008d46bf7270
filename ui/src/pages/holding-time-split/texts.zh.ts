// 持仓时间页的中文文本。
const texts: Record<string, string> = {
  "holding_time_split.avg_hold": "平均持仓",
  "holding_time_split.avg_pnl": "平均盈亏",
  "holding_time_split.count": "{{n}} 笔",
  "holding_time_split.losers_title": "亏损单 — 持仓时间",
  "holding_time_split.median": "中位数",
  "holding_time_split.min_max": "最短 / 最长",
  "holding_time_split.no_sample": "无样本",
  "holding_time_split.ratio_high": "亏损单明显拿得更久",
  "holding_time_split.ratio_label": "盈利单 vs 亏损单持仓时长",
  "holding_time_split.ratio_mid": "略有偏斜",
  "holding_time_split.ratio_ok": "比例正常",
  "holding_time_split.scatter_note": "{{n}} 笔交易。绿色 = 盈利，红色 = 亏损",
  "holding_time_split.scatter_title": "持仓时间 × 盈亏 散点",
  "holding_time_split.winners_title": "盈利单 — 持仓时间",
  "holding_time_split.x_label": "持仓 (分钟)",
  "holding_time_split.y_label": "盈亏 ({{currency}})",
};
export default texts;
