// English texts of the overnight and weekend page.
const texts: Record<string, string> = {
  "overnight_weekend.avg_hold": "Avg holding",
  "overnight_weekend.avg_pnl": "Avg P&L",
  "overnight_weekend.count_ratio": "{{n}} trades ({{ratio}})",
  "overnight_weekend.hours": "{{n}} h",
  "overnight_weekend.intraday": "Intraday",
  "overnight_weekend.no_sample": "No sample",
  "overnight_weekend.none": "None",
  "overnight_weekend.overnight": "Overnight",
  "overnight_weekend.overnight_worst": "Overnight — 5 largest losses",
  "overnight_weekend.total_pnl": "Total P&L",
  "overnight_weekend.total_swap": "Total swap",
  "overnight_weekend.weekend": "Over weekend",
  "overnight_weekend.weekend_worst": "Over weekend — 5 largest losses",
  "overnight_weekend.win_rate": "Win rate",
};
export default texts;
