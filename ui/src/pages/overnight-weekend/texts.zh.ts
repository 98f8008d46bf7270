// 过夜与过周末页的中文文本。
const texts: Record<string, string> = {
  "overnight_weekend.avg_hold": "平均持仓",
  "overnight_weekend.avg_pnl": "平均盈亏",
  "overnight_weekend.count_ratio": "{{n}} 笔 ({{ratio}})",
  "overnight_weekend.hours": "{{n}} 小时",
  "overnight_weekend.intraday": "日内",
  "overnight_weekend.no_sample": "无样本",
  "overnight_weekend.none": "无",
  "overnight_weekend.overnight": "过夜",
  "overnight_weekend.overnight_worst": "过夜 — 最大 5 笔亏损",
  "overnight_weekend.total_pnl": "总盈亏",
  "overnight_weekend.total_swap": "总库存费",
  "overnight_weekend.weekend": "过周末",
  "overnight_weekend.weekend_worst": "过周末 — 最大 5 笔亏损",
  "overnight_weekend.win_rate": "胜率",
};
export default texts;
