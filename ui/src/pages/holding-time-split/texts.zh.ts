// 持仓时间页的中文文本。
const texts: Record<string, string> = {
  "daily.holdingTime.avg_hold": "平均持仓",
  "daily.holdingTime.avg_pnl": "平均盈亏",
  "daily.holdingTime.count": "{{n}} 笔",
  "daily.holdingTime.losers_title": "亏损单 — 持仓时间",
  "daily.holdingTime.median": "中位数",
  "daily.holdingTime.min_max": "最短 / 最长",
  "daily.holdingTime.no_sample": "无样本",
  "daily.holdingTime.ratio_high": "亏损单明显拿得更久",
  "daily.holdingTime.ratio_label": "盈利单 vs 亏损单持仓时长",
  "daily.holdingTime.ratio_mid": "略有偏斜",
  "daily.holdingTime.ratio_ok": "比例正常",
  "daily.holdingTime.scatter_note": "{{n}} 笔交易。绿色 = 盈利，红色 = 亏损",
  "daily.holdingTime.scatter_title": "持仓时间 × 盈亏 散点",
  "daily.holdingTime.winners_title": "盈利单 — 持仓时间",
  "daily.holdingTime.x_label": "持仓 (分钟)",
  "daily.holdingTime.y_label": "盈亏 ({{currency}})",
};
export default texts;
