// English texts of the lot-size page.
const texts: Record<string, string> = {
  "lot_pnl_scatter.bucket_title": "Lot-size bucket analysis",
  "lot_pnl_scatter.col_avg": "Avg P&L",
  "lot_pnl_scatter.col_count": "Trades",
  "lot_pnl_scatter.col_range": "Lot range",
  "lot_pnl_scatter.col_total": "Total P&L",
  "lot_pnl_scatter.col_winrate": "Win rate",
  "lot_pnl_scatter.heavy": "Heavy (≥{{n}} lots)",
  "lot_pnl_scatter.light": "Light (<{{n}} lots)",
  "lot_pnl_scatter.regression": "Slope {{slope}} · R² {{r2}}",
  "lot_pnl_scatter.scatter_title": "Lots × P&L scatter",
  "lot_pnl_scatter.sub_hint": "{{n}} trades, win {{wr}}",
  "lot_pnl_scatter.x_label": "Lots",
  "lot_pnl_scatter.y_label": "P&L ({{currency}})",
};
export default texts;
