// English texts of the overnight and weekend page.
const texts: Record<string, string> = {
  "daily.overnight.avg_hold": "Avg holding",
  "daily.overnight.avg_pnl": "Avg P&L",
  "daily.overnight.count_ratio": "{{n}} trades ({{ratio}})",
  "daily.overnight.hours": "{{n}} h",
  "daily.overnight.intraday": "Intraday",
  "daily.overnight.no_sample": "No sample",
  "daily.overnight.none": "None",
  "daily.overnight.overnight": "Overnight",
  "daily.overnight.overnight_worst": "Overnight — 5 largest losses",
  "daily.overnight.total_pnl": "Total P&L",
  "daily.overnight.total_swap": "Total swap",
  "daily.overnight.weekend": "Over weekend",
  "daily.overnight.weekend_worst": "Over weekend — 5 largest losses",
  "daily.overnight.win_rate": "Win rate",
};
export default texts;
