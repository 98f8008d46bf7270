// English texts of the holding-time page.
const texts: Record<string, string> = {
  "holding_time_split.avg_hold": "Avg holding",
  "holding_time_split.avg_pnl": "Avg P&L",
  "holding_time_split.count": "{{n}} trades",
  "holding_time_split.count_one": "{{n}} trade",
  "holding_time_split.losers_title": "Losers — holding time",
  "holding_time_split.median": "Median",
  "holding_time_split.min_max": "Min / Max",
  "holding_time_split.no_sample": "No sample",
  "holding_time_split.ratio_high": "Losers held noticeably longer",
  "holding_time_split.ratio_label": "Winner vs loser holding time",
  "holding_time_split.ratio_mid": "Slightly skewed",
  "holding_time_split.ratio_ok": "Ratio normal",
  "holding_time_split.scatter_note": "{{n}} trades. Green = profit, red = loss",
  "holding_time_split.scatter_title": "Holding time × P&L scatter",
  "holding_time_split.winners_title": "Winners — holding time",
  "holding_time_split.x_label": "Holding (min)",
  "holding_time_split.y_label": "P&L ({{currency}})",
};
export default texts;
