// English texts of the lot-size page.
const texts: Record<string, string> = {
  "daily.lotPnl.bucket_title": "Lot-size bucket analysis",
  "daily.lotPnl.col_avg": "Avg P&L",
  "daily.lotPnl.col_count": "Trades",
  "daily.lotPnl.col_range": "Lot range",
  "daily.lotPnl.col_total": "Total P&L",
  "daily.lotPnl.col_winrate": "Win rate",
  "daily.lotPnl.heavy": "Heavy (≥{{n}} lots)",
  "daily.lotPnl.light": "Light (<{{n}} lots)",
  "daily.lotPnl.regression": "Slope {{slope}} · R² {{r2}}",
  "daily.lotPnl.scatter_title": "Lots × P&L scatter",
  "daily.lotPnl.sub_hint": "{{n}} trades, win {{wr}}",
  "daily.lotPnl.x_label": "Lots",
  "daily.lotPnl.y_label": "P&L ({{currency}})",
};
export default texts;
