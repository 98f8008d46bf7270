// English texts of the holding-time page.
const texts: Record<string, string> = {
  "daily.holdingTime.avg_hold": "Avg holding",
  "daily.holdingTime.avg_pnl": "Avg P&L",
  "daily.holdingTime.count": "{{n}} trades",
  "daily.holdingTime.count_one": "{{n}} trade",
  "daily.holdingTime.losers_title": "Losers — holding time",
  "daily.holdingTime.median": "Median",
  "daily.holdingTime.min_max": "Min / Max",
  "daily.holdingTime.no_sample": "No sample",
  "daily.holdingTime.ratio_high": "Losers held noticeably longer",
  "daily.holdingTime.ratio_label": "Winner vs loser holding time",
  "daily.holdingTime.ratio_mid": "Slightly skewed",
  "daily.holdingTime.ratio_ok": "Ratio normal",
  "daily.holdingTime.scatter_note": "{{n}} trades. Green = profit, red = loss",
  "daily.holdingTime.scatter_title": "Holding time × P&L scatter",
  "daily.holdingTime.winners_title": "Winners — holding time",
  "daily.holdingTime.x_label": "Holding (min)",
  "daily.holdingTime.y_label": "P&L ({{currency}})",
};
export default texts;
