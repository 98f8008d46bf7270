// 过夜与过周末页的中文文本。
const texts: Record<string, string> = {
  "daily.overnight.avg_hold": "平均持仓",
  "daily.overnight.avg_pnl": "平均盈亏",
  "daily.overnight.count_ratio": "{{n}} 笔 ({{ratio}})",
  "daily.overnight.hours": "{{n}} 小时",
  "daily.overnight.intraday": "日内",
  "daily.overnight.no_sample": "无样本",
  "daily.overnight.none": "无",
  "daily.overnight.overnight": "过夜",
  "daily.overnight.overnight_worst": "过夜 — 最大 5 笔亏损",
  "daily.overnight.total_pnl": "总盈亏",
  "daily.overnight.total_swap": "总库存费",
  "daily.overnight.weekend": "过周末",
  "daily.overnight.weekend_worst": "过周末 — 最大 5 笔亏损",
  "daily.overnight.win_rate": "胜率",
};
export default texts;
